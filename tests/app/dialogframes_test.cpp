// The dialogs of the designer that Open shows look and answer like dialogs: each form's frame
// offers a close button at most (none for the cancel dialog and the label wizard), never
// minimise or maximise, and tells window managers that draw those buttons whatever the hints
// say; a warning box is as wide as its caption needs; Return answers with the default button.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/dialogs/labelwizard/labelwizarddialog.h"
#include "designer/dialogs/reportwizard/reportwizarddialog.h"
#include "platform/ui/forms.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/printerproperties.h"
#include "report/templates/customfiledialog.h"
#include "tests/designer/dialogs/dialog_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct FrameCase {
    const char* Name;
    // The form made for it: through the registry for the abstract class, or directly.
    TClass (*Abstract)();
    std::function<TForm*(TComponent* owner)> Make;
    bool Close;
    // A window of its own (the preview, the rich text editor): minimise and maximise too.
    bool Window = false;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.Name;
}

template <class D> FrameCase Registered(const char* name, bool close = true, bool window = false) {
    return {name, &D::StaticClass, {}, close, window};
}

template <class F> FrameCase Made(const char* name, bool close) {
    return {name, nullptr, [](TComponent* owner) -> TForm* { return NewObject<F>(owner); }, close};
}

class DialogFrames : public MainWindowTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(DialogFrames, OfferOnlyWhatTheirBorderAllows) {
    const FrameCase& c = GetParam();
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TForm* dialog = nullptr;
        TppCustomForm* registered = nullptr;
        if (c.Abstract) {
            registered = ppCreateDialogForm(c.Abstract(), window);
            ASSERT_NE(registered, nullptr) << "no form registered";
            dialog = dynamic_cast<TForm*>(registered->FormComponent());
        } else {
            dialog = c.Make(window);
        }
        ASSERT_NE(dialog, nullptr);
        QWidget* w = dialog->Widget();
        w->winId();
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_EQ(w->windowType(), c.Window ? Qt::Window : Qt::Dialog);
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.Close);
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.Window);
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.Window);
        EXPECT_EQ(ppDeclaredWithoutSizeButtons(w), !c.Window);
        if (registered)
            registered->FreeForm();
        else
            dialog->Free();
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

INSTANTIATE_TEST_SUITE_P(
    EveryForm, DialogFrames,
    ::testing::Values(
        Registered<TppCustomPrintDialog>("Print"),
        Registered<TppCustomPrintToFileSetupDialog>("PrintToFileSetup"),
        Registered<TppCustomCancelDialog>("Cancel", false),
        Registered<TppCustomNoDataDialog>("NoData", false),
        Registered<TppCustomAutoSearchDialog>("AutoSearch"),
        Registered<TppCustomTextSearchSettingsDialog>("TextSearchSettings"),
        Registered<TppCustomOutlineSettingsDialog>("OutlineSettings"),
        Registered<TppCustomPrinterPropertiesDialog>("PrinterProperties"),
        Registered<TppCustomTemplateDialog>("Template"),
        Registered<TppCustomTemplateFileDialog>("TemplateFile"),
        Registered<TppCustomTemplateErrorDialog>("TemplateError"),
        Registered<TppCustomPageSetupDialog>("PageSetup"),
        Registered<TppCustomGroupDialog>("Groups"), Registered<TppCustomGridDialog>("Grid"),
        Registered<TppCustomPositionDialog>("Position"),
        Registered<TppCustomBandPositionDialog>("BandPosition"),
        Registered<TppCustomShiftDialog>("Shift"), Registered<TppCustomDataDialog>("Data"),
        Registered<TppCustomBarCodeDialog>("BarCode"), Registered<TppCustomFormatDialog>("Format"),
        Registered<TppCustomMemoDialog>("Memo"), Registered<TppCustomDBTextDialog>("ResetGroup"),
        Registered<TppCustomDBCalcDialog>("Calculations"),
        Registered<TppCustomDrillDownDialog>("DrillDown"),
        Registered<TppCustomCalcTimingDialog>("CalcTiming"),
        Registered<TppCustomCalcOrderDialog>("CalcOrder"),
        Registered<TppCustomNewDialog>("NewItems"),
        Registered<TppCustomPageSettingDialog>("PageSetting"),
        Registered<TppCustomAboutDialog>("About"),
        Made<TppReportWizardDialog>("ReportWizard", true),
        Made<TppLabelTemplateWizardDialog>("LabelTemplates", false),
        Registered<TppCustomPreviewer>("PrintPreview", true, true),
        Registered<TppCustomRTFEditor>("RichTextEditor", true, true)),
    [](const auto& info) { return std::string(info.param.Name); });

// The form whose window the dialog is.
TForm* FormOfDialog(QWidget* dialog) {
    for (int i = 0; i < Screen()->FormCount(); ++i)
        if (TForm* f = Screen()->Forms(i); f->HasWidget() && f->Widget() == dialog) return f;
    return nullptr;
}

// The control of the dialog up now by its object name, or by the name of its component.
QWidget* ControlOfDialog(QWidget* dialog, const char* name) {
    if (auto* widget = dialog->findChild<QWidget*>(QLatin1String(name))) return widget;
    if (TForm* f = FormOfDialog(dialog))
        if (auto* control = dynamic_cast<TWinControl*>(f->FindComponent(QLatin1String(name))))
            return control->Widget();
    ADD_FAILURE() << "no " << name << " in " << dialog->windowTitle().toStdString();
    return nullptr;
}

// Return, as the user presses it, at the control that has the focus in the dialog.
void PressReturnIn(QWidget* dialog) {
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog)) << dialog->windowTitle().toStdString();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_Return);
}

// The answer the dialog took (its modal result); none cancels it.
TModalResult AnswerOrCancel(QWidget* dialog) {
    TForm* f = FormOfDialog(dialog);
    if (!f) return mrNone;
    const TModalResult answer = f->ModalResult();
    if (answer == mrNone) f->SetModalResult(mrCancel);
    return answer;
}

using DialogAnswers = MainWindowTest;

// Page Setup, "abc" typed as the top margin, OK: the "Invalid Value" warning, said once, is as
// wide as its caption needs in a window manager's title bar (the caption in bold, with room
// for an icon and two buttons), and OK (Return) leaves Page Setup open.
TEST_F(DialogAnswers, AWarningIsWideEnoughForItsCaption) {
    QString caption, text;
    int width = 0, needed = 0;
    bool stayedOpen = false;
    int warnedAgain = 0;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        ModalDriver::Step typeAndOk = [&](QWidget* dialog) {
            TForm* pageSetup = FormOfDialog(dialog);
            ASSERT_NE(pageSetup, nullptr);
            TypeInto(pageSetup, dialog, "edtMarginTop", QStringLiteral("abc"));
            Click(dialog, "btnOK");
            stayedOpen = dialog->isVisible();
        };
        ModalDriver::Step measure = [&](QWidget* box) {
            caption = box->windowTitle();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                text = label->text();
            QFont bold = box->font();
            bold.setBold(true);
            const QFontMetrics title(bold);
            needed = title.horizontalAdvance(caption) + 3 * (title.height() + 8);
            width = box->width();
            PressReturnIn(box);
        };
        ModalDriver::Step cancel = [](QWidget* dialog) { Click(dialog, "btnCancel"); };
        // The warning comes up while OK's click runs, in a loop of its own.
        ModalDriver warning(QStringLiteral("Warning"), {measure, [&](QWidget* again) {
                                                            ++warnedAgain;
                                                            PressReturnIn(again);
                                                        }});
        FromMenu(window, "File", "Page Setup", {typeAndOk, cancel});
        EXPECT_TRUE(warning.Ran());
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_EQ(caption, "Warning");
    EXPECT_EQ(text, "Invalid Value");
    EXPECT_GE(width, needed);
    EXPECT_TRUE(stayedOpen);
    // The window comes back as the warning closes, and the focus with it: said once.
    EXPECT_EQ(warnedAgain, 0);
}

struct ReturnCase {
    const char* Name;
    const char* Top;
    const char* Entry;
    const char* Button; // the default button Return presses
};

void PrintTo(const ReturnCase& c, std::ostream* os) {
    *os << c.Name;
}

class ReturnAnswers : public MainWindowTest, public ::testing::WithParamInterface<ReturnCase> {};

// Return where the dialog put the focus presses its default button, which answers OK. A
// dialog that took no answer is cancelled, so that the test goes on.
TEST_P(ReturnAnswers, WithTheDefaultButton) {
    const ReturnCase& c = GetParam();
    bool pressed = false;
    TModalResult answer = mrNone;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        FromMenu(window, c.Top, c.Entry, {[&](QWidget* dialog) {
                     auto* button =
                         qobject_cast<QAbstractButton*>(ControlOfDialog(dialog, c.Button));
                     ASSERT_NE(button, nullptr);
                     QObject::connect(button, &QAbstractButton::clicked, [&] { pressed = true; });
                     PressReturnIn(dialog);
                     answer = AnswerOrCancel(dialog);
                 }});
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_TRUE(pressed);
    EXPECT_EQ(answer, mrOk);
}

INSTANTIATE_TEST_SUITE_P(
    InTheDesigner, ReturnAnswers,
    ::testing::Values(ReturnCase{"About", "Help", "About", "spbOK"},
                      ReturnCase{"PageSetup", "File", "Page Setup", "btnOK"},
                      ReturnCase{"GridOptions", "View", "Grid Options", "btnOK"},
                      ReturnCase{"Groups", "Report", "Groups", "btnOK"},
                      ReturnCase{"OutlineSettings", "Report", "Outline Settings", "btnOK"}),
    [](const auto& info) { return std::string(info.param.Name); });

// File > New: Return on the chosen item closes New Items with OK, and the wizard chosen runs.
TEST_F(DialogAnswers, ReturnInNewItemsRunsTheChosenWizard) {
    bool pressed = false;
    TModalResult answer = mrNone;
    bool wizardShown = false;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        ModalDriver wizard(QStringLiteral("Label Templates"), {[&](QWidget* dialog) {
                               wizardShown = true;
                               QTest::keyClick(dialog, Qt::Key_Escape);
                           }});
        FromMenu(window, "File", "New", {[&](QWidget* dialog) {
                     auto* view = dialog->findChild<QListWidget*>(QStringLiteral("lvwWizards"));
                     ASSERT_NE(view, nullptr);
                     const QList<QListWidgetItem*> items =
                         view->findItems(QStringLiteral("Label Templates"), Qt::MatchExactly);
                     ASSERT_EQ(items.size(), 1);
                     QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                       view->visualItemRect(items.first()).center());
                     auto* ok = qobject_cast<QAbstractButton*>(ControlOfDialog(dialog, "btnOK"));
                     ASSERT_NE(ok, nullptr);
                     QObject::connect(ok, &QAbstractButton::clicked, [&] { pressed = true; });
                     PressReturnIn(dialog);
                     answer = AnswerOrCancel(dialog);
                 }});
        EXPECT_TRUE(wizard.Done());
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_TRUE(pressed);
    EXPECT_EQ(answer, mrOk);
    EXPECT_TRUE(wizardShown);
}

} // namespace
