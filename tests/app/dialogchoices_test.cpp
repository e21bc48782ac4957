// What the user chooses in the designer's dialogs, opened from the program's own main window
// as the user opens them, is what they keep: an arrow steps from the value typed in its edit;
// a file dialog refuses a name its options rule out, saying why; the print dialog lists the
// archive types first; Page Setup's column positions go grey with their grid; the rich text
// editor's styles with nothing selected format what is typed next; Shift Relative To offers
// only what can be chosen.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/tools/rtfeditor/rtfeditor.h"
#include "platform/richtext/richeditattributes.h"
#include "platform/ui/application.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/richeditcontrol.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/toolbar.h"
#include "report/components/text/memo.h"
#include "report/model/report/report.h"
#include "tests/designer/dialogs/dialog_support.h"
#include "tests/platform/ui/ui_test_support.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The form of the program that shows window.
template <class F> F* FormShowing(QWidget* window) {
    for (int i = 0; i < Screen()->FormCount(); ++i)
        if (auto* form = dynamic_cast<F*>(Screen()->Forms(i)); form && form->Widget() == window)
            return form;
    return nullptr;
}

// A control of the dialog by its object name, or by the name of its component.
QWidget* NamedIn(QWidget* dialog, const char* name) {
    if (auto* widget = dialog->findChild<QWidget*>(QLatin1String(name))) return widget;
    if (TForm* form = FormShowing<TForm>(dialog))
        if (auto* control = dynamic_cast<TWinControl*>(form->FindComponent(QLatin1String(name))))
            return control->Widget();
    ADD_FAILURE() << "no " << name;
    return nullptr;
}

// The edit's tab brought up, the edit clicked into and its text replaced by typing.
void TypeOver(QWidget* edit, const QString& text) {
    for (QWidget* page = edit; page; page = page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(page) >= 0) tabs->setCurrentWidget(page);
    }
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// A click on an arrow: the upper or lower half of an up-down control, or a button of its own.
void ClickArrow(QWidget* arrows, bool up) {
    if (qobject_cast<QToolButton*>(arrows))
        QTest::mouseClick(arrows, Qt::LeftButton);
    else
        QTest::mouseClick(arrows, Qt::LeftButton, {},
                          QPoint(arrows->width() / 2, up ? 1 : arrows->height() - 2));
}

using DialogChoices = MainWindowTest;

struct ArrowCase {
    const char* Name;
    // A component of the receipt, or a class placed from the palette; empty: File > Page Setup.
    const char* Target;
    const char* Entry; // of the right-click menu
    const char* Edit;
    const char* Typed;
    const char* Arrows; // Page Setup's own buttons add "Up" and "Down"
    bool Up;
    int Clicks;
    const char* Shown;
    // The property of the target that holds the value after OK; none for the editor, which
    // has no OK.
    const char* Property;
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.Name;
}

class ValueArrows : public MainWindowTest, public ::testing::WithParamInterface<ArrowCase> {};

// Typed into the edit and not yet left, the value is where the arrows step from; OK keeps
// what the edit shows.
TEST_P(ValueArrows, StepFromTheValueTypedInTheEdit) {
    const ArrowCase& c = GetParam();
    QString shown;
    QString held;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        ModalDriver::Step step = [&](QWidget* dialog) {
            QWidget* edit = NamedIn(dialog, c.Edit);
            ASSERT_NE(edit, nullptr);
            TypeOver(edit, QLatin1String(c.Typed));
            const QString arrows = QLatin1String(c.Arrows) + (*c.Target ? QString()
                                                              : c.Up    ? QStringLiteral("Up")
                                                                        : QStringLiteral("Down"));
            QWidget* arrow = NamedIn(dialog, arrows.toLatin1().constData());
            ASSERT_NE(arrow, nullptr);
            for (int i = 0; i < c.Clicks; ++i)
                ClickArrow(arrow, c.Up);
            auto* line = qobject_cast<QLineEdit*>(edit);
            shown = line ? line->text() : QString();
            if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("btnOK")))
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                dialog->close();
        };
        if (!*c.Target) {
            FromMenu(window, "File", "Page Setup", {step});
            held = QString::number(Receipt()->Columns());
            return;
        }
        TComponent* target = form->FindComponent(QLatin1String(c.Target));
        if (!target) target = PlaceFromPalette(window, c.Target, QPoint(300, 40));
        FromPopup(window, target, c.Entry, {step});
        if (c.Property) held = PropText(target, QLatin1String(c.Property));
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_EQ(shown, QLatin1String(c.Shown));
    if (c.Property || !*c.Target) {
        EXPECT_EQ(held, QLatin1String(c.Shown));
    }
}

INSTANTIATE_TEST_SUITE_P(
    InTheDesigner, ValueArrows,
    ::testing::Values(ArrowCase{"LabelAngle", "ppLabel206", "Position...", "edtAngle", "358",
                                "udnAngle", true, 3, "359", "Angle"},
                      ArrowCase{"LabelLeft", "ppLabel206", "Position...", "edtLeft", "2.5",
                                "udnLeft", false, 2, "2.3", "Left"},
                      ArrowCase{"MemoStopPosition", "ppMemoReceiptFromC", "Position...",
                                "edtStopPosition", "1.5", "udnStopPosition", true, 1, "1.6",
                                "StopPosition"},
                      ArrowCase{"BarCodeWideBarRatio", "TppBarCode", "Configure...",
                                "edtWideBarRatio", "2.5", "udnWideBarRatio", true, 1, "2.6",
                                "WideBarRatio"},
                      ArrowCase{"PageSetupColumns", "", "", "edtColumns", "3", "udnColumns", true,
                                1, "4", nullptr},
                      ArrowCase{"RichTextFontSize", "TppRichText", "Edit", "FontSize", "20",
                                "UpDown1", true, 1, "21", nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

// Page Setup's Layout tab: "Column Positions" is grey exactly while its grid is, with one
// column, and both come alive with two.
TEST_F(DialogChoices, ColumnPositionsGoGreyWithTheirGrid) {
    struct Shown {
        bool Label;
        bool Grid;
    } one{}, two{};
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        FromMenu(window, "File", "Page Setup", {[&](QWidget* dialog) {
                     auto* label = Child<QLabel>(dialog, "lblColumnPositions");
                     auto* grid = Child<QTableWidget>(dialog, "grdColPositions");
                     if (label && grid) {
                         EXPECT_EQ(label->text(), QStringLiteral("Column Positions"));
                         one = {label->isEnabled(), grid->isEnabled()};
                         ClickArrow(Child(dialog, "udnColumnsUp"), true);
                         two = {label->isEnabled(), grid->isEnabled()};
                     }
                     Click(dialog, "btnCancel");
                 }});
    }));
    ASSERT_EQ(Receipt()->Columns(), 1);
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_FALSE(one.Label);
    EXPECT_FALSE(one.Grid);
    EXPECT_TRUE(two.Label);
    EXPECT_TRUE(two.Grid);
    EXPECT_EQ(Receipt()->Columns(), 1);
}

// The print dialog, with archives allowed: the archive type first and chosen, then the text
// files; a report set to print to a text file still has that type chosen.
TEST_F(DialogChoices, ThePrintDialogListsTheArchiveTypesFirstAndChoosesTheFirst) {
    TppReport* report = Receipt();
    report->SetAllowPrintToArchive(true);
    report->SetShowCancelDialog(false);
    const struct {
        const char* Device;
        const char* Chosen;
        bool ToFile;
    } cases[] = {{"Printer", "Archive File", false}, {"TextFile", "Text File", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Device);
        report->SetDeviceType(QLatin1String(c.Device));
        QStringList listed;
        QString chosen;
        bool toFile = false;
        ModalDriver user([&](QWidget* dialog) {
            auto* types = Child<QComboBox>(dialog, "cbxPrintToFileTypes");
            ASSERT_NE(types, nullptr);
            for (int i = 0; i < types->count(); ++i)
                listed << types->itemText(i);
            chosen = types->currentText();
            toFile = Child<QCheckBox>(dialog, "chkPrintToFile")->isChecked();
            Click(dialog, "btnCancel");
        });
        report->Print();
        ASSERT_TRUE(user.Done());
        EXPECT_EQ(listed, (QStringList{QStringLiteral("Archive File"), QStringLiteral("Text File"),
                                       QStringLiteral("Report Emulation Text File")}));
        EXPECT_EQ(chosen, QLatin1String(c.Chosen));
        EXPECT_EQ(toFile, c.ToFile);
    }
}

// File... in Print to File Setup, a file in a folder that is not there typed in the standard
// file dialog: the dialog says so and stays open; cancelled, the setup keeps its file name.
TEST_F(DialogChoices, PrintToFileSetupRefusesAFolderThatIsNotThere) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing/x.txt"));
    QString told, kept, before;
    bool stayed = false;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        FromMenu(window, "File", "Print to File Setup",
                 {[&](QWidget* dialog) {
                      before = TextOf(dialog, "edtTextFileName");
                      // From the loop: the file dialog is the next step's.
                      QTimer::singleShot(0, dialog, [dialog] { Click(dialog, "btnFile"); });
                  },
                  [&](QWidget* window) {
                      auto* chooser = qobject_cast<QFileDialog*>(window);
                      ASSERT_NE(chooser, nullptr);
                      // Typed into the name box, and OK.
                      auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                      ASSERT_NE(name, nullptr);
                      name->setText(missing);
                      ModalDriver refusal(IsMessageBox, {Answer(mbOK, &told)});
                      static_cast<QDialog*>(chooser)->accept();
                      EXPECT_TRUE(refusal.Done());
                      stayed = chooser->isVisible();
                      chooser->reject();
                  },
                  [&](QWidget* dialog) {
                      kept = TextOf(dialog, "edtTextFileName");
                      Click(dialog, "btnCancel");
                  }});
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_EQ(told, QDir::toNativeSeparators(missing) +
                        QStringLiteral("\nThe folder does not exist.\nCheck the path and try "
                                       "again."));
    EXPECT_TRUE(stayed) << "the file dialog closed on a refused name";
    EXPECT_EQ(kept, before);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

// Every caller of a file dialog gets the options it gives honoured: a name they rule out is
// refused with the reason, and the caller keeps what it had.
TEST_F(DialogChoices, EveryFileDialogCallerHasItsOptionsHonoured) {
    struct Case {
        const char* Name;
        bool MissingFolder; // else a missing file in a folder that is there
        const char* Told;
        // Runs the caller as the user does; what it shows of its file before and after.
        std::function<void(QString& before, QString& after)> Run;
    };
    auto inDesigner = [this](std::function<void(TppDesignerWindow*)> act) {
        ModalDriver user(InDesigner(form, std::move(act)));
        ClickOpen();
        EXPECT_TRUE(user.Done());
    };
    auto memoLines = [this, inDesigner](const char* button) {
        return [this, inDesigner, button](QString& before, QString& after) {
            inDesigner([&](TppDesignerWindow* window) {
                FromPopup(window, form->FindComponent(QStringLiteral("ppMemoReceiptFromC")),
                          "Lines...", {[&](QWidget* dialog) {
                              before = Child<QPlainTextEdit>(dialog, "memMemo")->toPlainText();
                              Click(dialog, button);
                              after = Child<QPlainTextEdit>(dialog, "memMemo")->toPlainText();
                              Click(dialog, "btnCancel");
                          }});
            });
        };
    };
    const Case cases[] = {
        {"print dialog", true, "The folder does not exist.",
         [this](QString& before, QString& after) {
             TppReport* report = Receipt();
             report->SetDeviceType(QStringLiteral("TextFile"));
             report->SetShowCancelDialog(false);
             ModalDriver user([&](QWidget* dialog) {
                 before = TextOf(dialog, "edtPrintToFileName");
                 Click(dialog, "btnPrintToFileName");
                 after = TextOf(dialog, "edtPrintToFileName");
                 Click(dialog, "btnCancel");
             });
             report->Print();
             EXPECT_TRUE(user.Done());
         }},
        {"memo lines, Load", false, "The file does not exist.", memoLines("btnLoad")},
        {"memo lines, Save", true, "The folder does not exist.", memoLines("btnSave")},
        {"rich text editor, Open", false, "The file does not exist.",
         [inDesigner](QString& before, QString& after) {
             inDesigner([&](TppDesignerWindow* window) {
                 TppComponent* rich = PlaceFromPalette(window, "TppRichText", QPoint(300, 40));
                 FromPopup(window, rich, "Edit", {[&](QWidget* dialog) {
                               auto* editor = FormShowing<TppRTFEditor>(dialog);
                               ASSERT_NE(editor, nullptr);
                               before = editor->FileName();
                               QTest::mouseClick(
                                   editor->Button(QStringLiteral("OpenButton"))->Widget(),
                                   Qt::LeftButton);
                               after = editor->FileName();
                               editor->MenuItem(QStringLiteral("FileExitItem"))->Click();
                           }});
             });
         }},
        {"picture of an image", false, "The file does not exist.",
         [inDesigner](QString& before, QString& after) {
             inDesigner([&](TppDesignerWindow* window) {
                 TppComponent* image = PlaceFromPalette(window, "TppImage", QPoint(500, 40));
                 before = PropText(image, QStringLiteral("Picture"));
                 FromPopup(window, image, "Picture...", {});
                 after = PropText(image, QStringLiteral("Picture"));
             });
         }},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString bad = dir.filePath(c.MissingFolder ? QStringLiteral("missing/x.txt")
                                                         : QStringLiteral("missing.txt"));
        AnsweringMessages answers(mrOk);
        int asked = 0;
        const TOpenDialog::THandler previous = TOpenDialog::SetHandler([&](TOpenDialog& d) {
            ++asked;
            return d.Accept({bad}, 1);
        });
        const auto restore = qScopeGuard([&] { TOpenDialog::SetHandler(previous); });
        QString before, after;
        c.Run(before, after);
        EXPECT_EQ(asked, 1);
        ASSERT_EQ(answers.Texts().size(), 1)
            << answers.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(answers.Texts()[0].startsWith(bad + QLatin1Char('\n')))
            << answers.Texts()[0].toStdString();
        EXPECT_TRUE(answers.Texts()[0].contains(QLatin1String(c.Told)))
            << answers.Texts()[0].toStdString();
        EXPECT_EQ(after, before);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    }
}

// Shift Relative To on a memo: "<None>" and the band's other memo, none of its labels and
// shapes; once the memo shifts relative to the other, the other may not shift relative to it.
TEST_F(DialogChoices, ShiftRelativeToOffersOnlyStretchablesThatMakeNoLoop) {
    QStringList offered[2];
    TComponent* memo = nullptr;
    TComponent* other = nullptr;
    auto listed = [](QWidget* dialog) {
        QStringList items;
        if (auto* list = Child<QComboBox>(dialog, "cbxSelectionList"))
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
        return items;
    };
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        memo = form->FindComponent(QStringLiteral("ppMemoReceiptFromC"));
        other = form->FindComponent(QStringLiteral("ppMemoReceiptFrom"));
        FromPopup(window, memo, "ShiftRelativeTo...", {[&](QWidget* dialog) {
                      offered[0] = listed(dialog);
                      auto* list = Child<QComboBox>(dialog, "cbxSelectionList");
                      const int at = list->findText(QStringLiteral("MemoReceiptFrom"));
                      list->setCurrentIndex(at);
                      Q_EMIT list->activated(at);
                      Click(dialog, "btnOK");
                  }});
        FromPopup(window, other, "ShiftRelativeTo...", {[&](QWidget* dialog) {
                      offered[1] = listed(dialog);
                      Click(dialog, "btnCancel");
                  }});
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_EQ(offered[0],
              (QStringList{QStringLiteral("<None>"), QStringLiteral("MemoReceiptFrom")}));
    EXPECT_EQ(offered[1], QStringList{QStringLiteral("<None>")});
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(dynamic_cast<TppMemo*>(memo)->ShiftRelativeTo(), other);
}

// The saved RTF as HTML, read by unrtf; empty without it.
QString UnrtfHtml(const QString& file) {
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), file});
    if (!unrtf.waitForFinished(30000)) return {};
    return QString::fromUtf8(unrtf.readAllStandardOutput());
}

// Bold, Italic and Underline pressed with nothing selected: what is typed next takes the
// style, and pressed again, the text after it is plain, in the editor and in the saved file.
TEST_F(DialogChoices, RichTextStylesWithNothingSelectedFormatWhatIsTypedNext) {
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        GTEST_SKIP() << "no unrtf";
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("styles.rtf"));
    const TOpenDialog::THandler previous = TOpenDialog::SetHandler(
        [&](TOpenDialog& d) { return d.IsSaveDialog() && d.Accept({saved}, 1); });
    const auto restore = qScopeGuard([&] { TOpenDialog::SetHandler(previous); });
    QString typed, asked;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppComponent* rich = PlaceFromPalette(window, "TppRichText", QPoint(300, 40));
        FromPopup(window, rich, "Edit", {[&](QWidget* dialog) {
                      auto* editor = FormShowing<TppRTFEditor>(dialog);
                      ASSERT_NE(editor, nullptr);
                      auto* text = static_cast<QTextEdit*>(editor->RichEdit()->Widget());
                      QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                      QTest::keyClicks(text, QStringLiteral("plain "));
                      for (const char* style : {"BoldButton", "ItalicButton", "UnderlineButton"}) {
                          QWidget* button = editor->Button(QLatin1String(style))->Widget();
                          QTest::mouseClick(button, Qt::LeftButton);
                          QTest::keyClicks(text, QLatin1String(style).chopped(6).toString());
                          QTest::mouseClick(button, Qt::LeftButton);
                          QTest::keyClicks(text, QStringLiteral(" "));
                      }
                      QTest::keyClicks(text, QStringLiteral("end"));
                      typed = text->toPlainText();
                      QTest::mouseClick(editor->Button(QStringLiteral("SaveButton"))->Widget(),
                                        Qt::LeftButton);
                      // Closed with the text changed: "Save changes?" (answered below).
                      editor->MenuItem(QStringLiteral("FileExitItem"))->Click();
                  }});
    }));
    ModalDriver question(QStringLiteral("Confirm"), {Answer(mbYes, &asked)});
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_TRUE(question.Done());
    EXPECT_EQ(typed, QStringLiteral("plain Bold Italic Underline end"));
    const QString html = UnrtfHtml(saved);
    ASSERT_FALSE(html.isEmpty()) << "nothing saved to " << saved.toStdString();
    QString body = html.mid(html.indexOf(QStringLiteral("<body>")));
    body.remove(QRegularExpression(QStringLiteral("</?font[^>]*>")));
    EXPECT_TRUE(
        body.contains(QStringLiteral("plain <b>Bold</b> <i>Italic</i> <u>Underline</u> end")))
        << body.toStdString();
}

// The rich text editor's size box typed as a user does, on selected text, left with Return
// or with Tab: a size a font takes is applied; any other, an emptied box too, is refused
// with the range, the size before typing comes back to the box and to the text (also after
// "2000" applied 2, 20 and 200 on the way).
TEST_F(DialogChoices, RichTextSizeBoxTakesOnlyTheSizesAFontTakes) {
    const QString range = QStringLiteral("Font Size must lie between 1 and 1638.");
    struct Case {
        const char* Typed;
        Qt::Key Leave;
        bool Taken;
    };
    const Case cases[] = {{"16", Qt::Key_Return, true},
                          {"2000", Qt::Key_Return, false},
                          {"abc", Qt::Key_Return, false},
                          {"18", Qt::Key_Tab, true},
                          {"99999999999", Qt::Key_Tab, false},
                          {"xyz", Qt::Key_Tab, false},
                          {"0", Qt::Key_Tab, false},
                          {"", Qt::Key_Return, false},
                          {"", Qt::Key_Tab, false}};
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppComponent* rich = PlaceFromPalette(window, "TppRichText", QPoint(300, 40));
        FromPopup(window, rich, "Edit", {[&](QWidget* dialog) {
                      auto* editor = FormShowing<TppRTFEditor>(dialog);
                      ASSERT_NE(editor, nullptr);
                      auto* text = static_cast<QTextEdit*>(editor->RichEdit()->Widget());
                      QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                      QTest::keyClicks(text, QStringLiteral("Receipt"));
                      QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
                      auto* box = qobject_cast<QLineEdit*>(editor->FontSize()->Widget());
                      ASSERT_NE(box, nullptr);
                      for (const Case& c : cases) {
                          SCOPED_TRACE(c.Typed);
                          const int before = editor->RichEdit()->SelAttributes()->Size();
                          AnsweringMessages answers;
                          QApplication::setActiveWindow(dialog);
                          QTest::mouseClick(box, Qt::LeftButton);
                          ASSERT_TRUE(box->hasFocus());
                          box->selectAll();
                          QTest::keyClick(box, Qt::Key_Delete);
                          QTest::keyClicks(box, QLatin1String(c.Typed));
                          QTest::keyClick(box, c.Leave);
                          const int want = c.Taken ? QByteArray(c.Typed).toInt() : before;
                          EXPECT_EQ(editor->RichEdit()->SelAttributes()->Size(), want);
                          EXPECT_EQ(box->text(), QString::number(want));
                          EXPECT_EQ(answers.Texts(), c.Taken ? QStringList{} : QStringList{range});
                          if (c.Leave == Qt::Key_Tab) {
                              EXPECT_FALSE(box->hasFocus());
                          }
                      }
                      EXPECT_EQ(text->toPlainText(), QStringLiteral("Receipt"));
                      editor->MenuItem(QStringLiteral("FileExitItem"))->Click();
                  }});
    }));
    ModalDriver question(QStringLiteral("Confirm"), {Answer(mbNo)});
    ClickOpen();
    ASSERT_TRUE(user.Done());
}

} // namespace
