#pragma once
// Driving a value dialog as a user does while it is shown modally: typing into an edit,
// leaving it, clicking buttons and the arrows of the up-down controls, and Escape.

#include "platform/ui/application.h"
#include "report/foundation/dialogforms.h"
#include "report/ui/ppform.h"
#include "tests/platform/ui/ui_test_support.h"
#include "tests/support/modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

// A dialog made through the registry for its abstract class, freed at the end.
template <class D> class DialogOf {
public:
    DialogOf() : dialog(ppCreateDialog<D>(Application())) {}
    ~DialogOf() {
        if (dialog) dialog->FreeForm();
    }
    DialogOf(const DialogOf&) = delete;
    DialogOf& operator=(const DialogOf&) = delete;
    D* operator->() const { return dialog; }
    TppForm* Form() const { return dynamic_cast<TppForm*>(dialog->FormComponent()); }
    D* dialog;
};

template <class W = QWidget> W* Child(QWidget* window, const char* name) {
    auto* w = window->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Focuses the edit, replaces its text by typing, and leaves it for next (nullptr: stays).
inline void TypeInto(TForm* form, QWidget* window, const char* name, const QString& text,
                     const char* next = nullptr) {
    auto* edit = Child<QLineEdit>(window, name);
    if (!edit) return;
    form->SetActiveControl(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    if (next) form->SetActiveControl(Child(window, next));
}

inline void Click(QWidget* window, const char* name) {
    if (auto* w = Child(window, name)) QTest::mouseClick(w, Qt::LeftButton);
}

// The entry of the list whose text holds text chosen, as a pick from its drop-down reports
// it; false when the list or the entry is not there.
inline bool Choose(QWidget* window, const char* name, const QString& text,
                   Qt::MatchFlags match = Qt::MatchExactly) {
    auto* list = Child<QComboBox>(window, name);
    const int at = list ? list->findText(text, match) : -1;
    if (at < 0) return false;
    list->setCurrentIndex(at);
    Q_EMIT list->activated(at);
    return true;
}

// The window's shown and enabled push button of that caption ("&" aside), or none.
inline QPushButton* CaptionedButton(QWidget* window, const QString& caption) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text().remove(QLatin1Char('&')) == caption && button->isVisible() &&
            button->isEnabled())
            return button;
    return nullptr;
}

// Escape pressed where the window's focus is, as a user presses it.
inline void PressEscape(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && window->isAncestorOf(focus) ? focus : window, Qt::Key_Escape);
}

// A click on the radio button's circle (a click beside its text does nothing).
inline void ClickRadio(QWidget* window, const char* name) {
    if (auto* button = Child<QRadioButton>(window, name))
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// One click on the upper (up) or lower arrow.
inline void Arrow(QWidget* window, const char* name, bool up) {
    auto* w = Child(window, name);
    if (!w) return;
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, up ? 1 : w->height() - 2));
}

inline QString TextOf(QWidget* window, const char* name) {
    auto* edit = Child<QLineEdit>(window, name);
    return edit ? edit->text() : QString();
}

inline void Escape(QWidget* window) {
    QTest::keyClick(window, Qt::Key_Escape);
}

#ifdef RL_BUILD_DIR
// Shows the form, checks that its controls lie inside it, and saves its picture in the build
// folder.
inline void SaveDialogPicture(TppCustomForm* dialog, const char* file) {
    dialog->Show();
    auto* form = dynamic_cast<TForm*>(dialog->FormComponent());
    ASSERT_NE(form, nullptr);
    QWidget* window = form->Widget();
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible()) continue;
        EXPECT_TRUE(window->rect().contains(child->geometry()))
            << file << " " << qPrintable(child->objectName());
    }
    const QString folder = QStringLiteral(RL_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().toImage().save(folder + QLatin1Char('/') + QLatin1String(file)));
    dialog->Hide();
}
#endif
