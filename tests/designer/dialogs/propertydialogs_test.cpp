// The property dialogs of the component popup menus shown modally: the display format list
// (two parts per item, a click copies the format, no list shrinks the form), the memo
// editor's files (encodings, line breaks, byte-equal round trips, failures that keep the
// lines), the reset group boxes (a mistyped group warns, keeps the dialog open and never
// removes the component's group, read back from the saved template), and the drill-down
// choice.

#include "designer/dialogs/properties/formatdialog.h"
#include "designer/dialogs/properties/memodialog.h"
#include "dialog_support.h"
#include "platform/core/lists.h"
#include "platform/ui/commondialogs.h"
#include "report/components/data/dbtext.h"
#include "report/foundation/designerdialogs.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/groupbands.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "saved_template.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The caller owns the returned list, and the tests wrap it in TOwned for that reason. Items are
// read as UTF-8, so accented literals survive.
TStringList* ListOf(std::initializer_list<const char*> items) {
    auto* list = NewObject<TStringList>();
    for (const char* item : items)
        list->Add(QString::fromUtf8(item));
    return list;
}

// Copies the list into a QStringList, which gtest can compare with an expected list in a single
// check.
QStringList Lines(TStrings* list) {
    QStringList lines;
    for (int i = 0; i < list->Count(); ++i)
        lines << list->Get(i);
    return lines;
}

// --- display format ------------------------------------------------------------------------------

TEST(FormatDialog, SplitsItemsAtTheSeparatorAndAClickCopiesTheFormat) {
    struct Case {
        QString item;
        const char* display;
        const char* format;
    };
    // The split is made at the first separator: an item without one is all format and has an empty
    // display name, and a second separator stays in the format part.
    const Case cases[] = {
        {QStringLiteral("Currency\u0001$#,0.00"), "Currency", "$#,0.00"},
        {QStringLiteral("#,0"), "", "#,0"},
        {QStringLiteral("Two\u0001a\u0001b"), "Two", "a\u0001b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TppFormatDialog::DisplayPart(c.item), QString::fromUtf8(c.display));
        EXPECT_EQ(TppFormatDialog::FormatPart(c.item), QString::fromUtf8(c.format));
    }
    DialogOf<TppCustomFormatDialog> dialog;
    // A \x escape takes in every hex digit that follows it. "mm" ends it here, but a format
    // starting with "dd" would be swallowed and would need a split literal.
    TOwned<TStringList> formats(ListOf({"Short date\x01mm/dd/yy", "0.00"}));
    dialog->SetDisplayFormats(formats.get());
    // "old" is in neither item, so finding it in the edit shows that opening the dialog keeps a
    // format the list does not hold.
    dialog->SetDisplayFormat(QStringLiteral("old"));
    QString shown;
    bool listVisible = false;
    ModalDriver driver([&](QWidget* w) {
        shown = TextOf(w, "edtDisplayFormat");
        auto* list = Child<QListWidget>(w, "lbxDisplayFormats");
        listVisible = list->isVisible();
        // visualItemRect gives viewport coordinates, so the click has to go to the viewport and
        // not to the list widget. Row 1 is "0.00", which has no separator and is therefore copied
        // whole.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(shown, "old");
    EXPECT_TRUE(listVisible);
    EXPECT_EQ(dialog->GetDisplayFormat(), "0.00");
    EXPECT_EQ(dialog->GetDisplayFormats()->Count(), 2);
}

TEST(FormatDialog, WithoutFormatsHidesTheListAndShrinks) {
    DialogOf<TppCustomFormatDialog> dialog;
    TStringList none;
    dialog->SetDisplayFormats(&none);
    // The starting values differ from the expected ones, so the test also fails if the driver's
    // step does not run.
    int height = 0, okTop = 0;
    bool listVisible = true;
    ModalDriver driver([&](QWidget* w) {
        height = w->height();
        okTop = Child(w, "btnOK")->y();
        listVisible = Child(w, "lbxDisplayFormats")->isVisible();
        Escape(w);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    // Hiding the list takes 123 off the form, from 227 to 104, and the OK button moves up by the
    // same amount, from 199 to 76.
    EXPECT_EQ(height, 227 - 123);
    EXPECT_EQ(okTop, 199 - 123);
    EXPECT_FALSE(listVisible);
}

// --- memo ----------------------------------------------------------------------------------------

TEST(MemoText, GivesBackTheBytesItRead) {
    struct Case {
        const char* why;
        QByteArray bytes;
        QStringList lines;
        bool utf8;
    };
    // The byte E9 followed by a line break is not valid UTF-8, so the first text falls back to
    // Windows-1252, where 80 is the euro sign. Plain ASCII and an empty file count as UTF-8. The
    // kind of line break and whether the last line has one must be remembered too, or Encode could
    // not give the same bytes back.
    const Case cases[] = {
        {"Windows-1252 with CR LF",
         QByteArray("Caf\xe9\r\nna\xefve \x80 5\r\n"),
         {QStringLiteral("Café"), QStringLiteral("naïve € 5")},
         false},
        {"UTF-8 with LF",
         QByteArray("Caf\xc3\xa9\nline\n"),
         {QStringLiteral("Café"), "line"},
         true},
        {"no final line break", QByteArray("a\r\nb"), {"a", "b"}, true},
        {"an empty line kept", QByteArray("a\r\n\r\nb\r\n"), {"a", "", "b"}, true},
        {"empty file", QByteArray(), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const TppMemoText text = TppMemoText::Decode(c.bytes);
        EXPECT_EQ(text.Lines, c.lines);
        EXPECT_EQ(text.Utf8, c.utf8);
        EXPECT_EQ(text.Encode(), c.bytes);
    }
    // A character Windows-1252 lacks is written as UTF-8 rather than lost.
    TppMemoText text = TppMemoText::Decode(QByteArray("Caf\xe9\r\n"));
    // The Cyrillic letter forces the whole text to UTF-8, so the é that was one byte on reading is
    // written as two. The CR LF breaks are kept, including the one after the added line.
    text.Lines << QStringLiteral("\u0416");
    EXPECT_EQ(text.Encode(), QByteArray("Café\r\n\u0416\r\n"));
}

// Stands in for the system's file dialogs: the handler answers each TOpenDialog with a path the
// test has chosen, so Load and Save run without a user.
struct MemoDialog : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The previous handler is kept and put back in TearDown, since the handler is shared by
        // the whole program and this one captures the fixture. The paths are read when a dialog
        // opens, so a test may set them after SetUp.
        previous = TOpenDialog::SetHandler([this](TOpenDialog& d) {
            filters = d.NameFilters();
            const QString file = d.IsSaveDialog() ? saveAs : openFile;
            // An empty path acts as the user cancelling the file dialog.
            if (file.isEmpty()) return false;
            d.Accept({file}, 1);
            return true;
        });
    }
    void TearDown() override { TOpenDialog::SetHandler(previous); }
    QString Write(const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when the local QFile goes out of scope, so the bytes are on disk
        // before the dialog loads them.
        file.write(bytes);
        return file.fileName();
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        // The marker text keeps a file that cannot be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir dir;
    QString openFile;
    QString saveAs;
    QStringList filters;
    TOpenDialog::THandler previous;
    DialogOf<TppCustomMemoDialog> dialog;
    AnsweringMessages answers;
};

TEST_F(MemoDialog, LoadsAndSavesAWindows1252FileByteForByte) {
    // Each E9 and the A3 are single Windows-1252 bytes that would not decode as UTF-8. If the save
    // switched encoding or line breaks, the byte comparison below would fail.
    const QByteArray original("Total r\xe9sum\xe9\r\nSoci\xe9t\xe9 G\xe9n\xe9rale\r\n\xa3 12\r\n");
    openFile = Write("notes.txt", original);
    saveAs = dir.filePath(QStringLiteral("copy.txt"));
    TOwned<TStringList> lines(ListOf({"before"}));
    dialog->SetLines(lines.get());
    QString shown;
    ModalDriver driver([&](QWidget* w) {
        // Load has to come first: Save then writes the loaded text in the encoding and with the
        // line breaks it was read with, and not the "before" line the dialog was given.
        Click(w, "btnLoad");
        shown = Child<QPlainTextEdit>(w, "memMemo")->toPlainText();
        Click(w, "btnSave");
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // The editor parts lines with a plain LF and shows no empty last line for the file's final CR
    // LF.
    EXPECT_EQ(shown, QStringLiteral("Total résumé\nSociété Générale\n£ 12"));
    EXPECT_EQ(Read(saveAs), original);
    EXPECT_EQ(Lines(dialog->GetLines()), (QStringList{"Total résumé", "Société Générale", "£ 12"}));
    // The handler overwrites the filters on each call, so these belong to the save dialog. Both
    // spellings matter where file names are case-sensitive.
    EXPECT_TRUE(filters.first().contains(QLatin1String("*.txt"))) << qPrintable(filters.first());
    EXPECT_TRUE(filters.first().contains(QLatin1String("*.TXT")));
    EXPECT_TRUE(answers.requests.empty());
}

TEST_F(MemoDialog, AFileThatCannotBeReadOrWrittenKeepsTheLines) {
    openFile = dir.filePath(QStringLiteral("missing.txt"));
    // A folder in place of the file makes the replacing write fail.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("taken.txt")));
    saveAs = dir.filePath(QStringLiteral("taken.txt"));
    TOwned<TStringList> lines(ListOf({"kept", "as is"}));
    dialog->SetLines(lines.get());
    ModalDriver driver([&](QWidget* w) {
        // Both clicks fail, the first on a file that does not exist and the second on a path taken
        // by a folder. Neither may close the dialog, or the OK click would have nothing to act on.
        Click(w, "btnLoad");
        Click(w, "btnSave");
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(Lines(dialog->GetLines()), (QStringList{"kept", "as is"}));
    // One message for each failure, in click order, so the first has to name the file that could
    // not be read.
    ASSERT_EQ(answers.requests.size(), 2u);
    EXPECT_TRUE(answers.Texts()[0].contains(QLatin1String("missing.txt")));
    EXPECT_TRUE(QFileInfo(saveAs).isDir());
}

// --- reset groups --------------------------------------------------------------------------------

struct ResetGroups : ::testing::Test {
    void SetUp() override {
        // The form owns the report, groups, bands and text, so freeing it in TearDown is enough.
        form = NewObject<TComponent>(nullptr);
        form->SetName(QStringLiteral("Form1"));
        report = NewObject<TppReport>(form);
        report->SetName(QStringLiteral("ppReport1"));
        // The order fixes the indexes used throughout: Region is group 0 and City is group 1.
        for (const char* name : {"Region", "City"}) {
            auto* group = NewObject<TppGroup>(form);
            group->SetName(QLatin1String(name));
            group->SetReport(report);
            for (TppBand* band : std::initializer_list<TppBand*>{
                     NewObject<TppGroupHeaderBand>(form), NewObject<TppGroupFooterBand>(form)}) {
                // mid(8) drops the "TppGroup" prefix, so the header band of Region is named
                // "RegionHeaderBand" and the four names stay distinct.
                band->SetName(QLatin1String(name) + band->ClassName().mid(8));
                dynamic_cast<TppGroupBand*>(band)->SetGroup(group);
            }
        }
        text = NewObject<TppDBText>(form);
        text->SetName(QStringLiteral("ppDBText1"));
        text->SetBand(report->DetailBand());
        text->SetResetGroup(report->Groups(1));
    }
    void TearDown() override { form->Free(); }
    // As the popup menu fills the dialog and takes its answer.
    template <class D> TModalResult Edit(ModalDriver::Step act) {
        DialogOf<D> dialog;
        // Built in the report's group order, so a position in the dialog's list is also the
        // group's index in the report.
        TStringList names;
        for (int i = 0; i < report->GroupCount(); ++i)
            names.Add(report->Groups(i)->Name());
        dialog->SetResetGroups(&names);
        // -1 stands for no group, both going into the dialog and coming back from it.
        dialog->ResetGroup = report->IndexOfGroup(text->ResetGroup());
        // The second step is reached only when act has left the dialog open. It notes that and
        // escapes, so a refused entry cannot leave the test waiting in ShowModal.
        ModalDriver driver(std::vector<ModalDriver::Step>{act, [&](QWidget* w) {
                                                              stayedOpen = true;
                                                              Escape(w);
                                                          }});
        const TModalResult result = dialog->ShowModal();
        // After a cancel the text keeps its group untouched. On OK a negative index becomes a null
        // group and does not reach Groups().
        if (result == mrOk)
            text->SetResetGroup(dialog->ResetGroup < 0 ? nullptr
                                                       : report->Groups(dialog->ResetGroup));
        return result;
    }
    QString SavedResetGroup() {
        // Saves the report and reads the property back from the template, so the check covers what
        // is stored and not just the object in memory. Unless exactly one line is found the result
        // is empty; otherwise it is the part after the tab.
        const QStringList lines =
            ReadTemplate(SavedTemplate(report), QStringLiteral("TppDBText"), {"ResetGroup"});
        return lines.size() == 1 ? lines.first().section(QLatin1Char('\t'), 1) : QString();
    }
    static void TypeGroup(QWidget* w, const QString& name) {
        auto* box = Child<QComboBox>(w, "cbxResetGroup");
        // The box opens with the current group's name in it, so the text is selected and deleted
        // before typing. Real key events are sent so that the box's own key handling takes part,
        // and an empty name stops at the cleared box.
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        if (!name.isEmpty()) QTest::keyClicks(box->lineEdit(), name);
    }

    TComponent* form = nullptr;
    TppReport* report = nullptr;
    TppDBText* text = nullptr;
    bool stayedOpen = false;
};

TEST_F(ResetGroups, AMistypedGroupIsAnErrorThatKeepsTheDialogOpenAndTheGroup) {
    const QString saved = SavedResetGroup();
    // Without this check two failed reads would compare equal at the end of each pass and hide a
    // lost group.
    ASSERT_FALSE(saved.isEmpty());
    // Both dialogs have the reset group box and have to treat a wrong name alike.
    for (bool calc : {false, true}) {
        SCOPED_TRACE(calc ? "calculations" : "data text");
        stayedOpen = false;
        // Made anew in each pass, so the count of one message below is not mixed with the other
        // dialog's.
        AnsweringMessages answers;
        QString shownAfter;
        auto act = [&](QWidget* w) {
            // "Cty" is close to "City" but matches no group, so the dialog must not guess.
            TypeGroup(w, QStringLiteral("Cty"));
            Click(w, "btnOK");
            // Read after the refused OK and before Escape: the box has gone back to the
            // component's own group.
            shownAfter = Child<QComboBox>(w, "cbxResetGroup")->currentText();
        };
        const TModalResult result =
            calc ? Edit<TppCustomDBCalcDialog>(act) : Edit<TppCustomDBTextDialog>(act);
        EXPECT_EQ(result, mrCancel);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(answers.Texts(), QStringList{"Invalid property value."});
        ASSERT_EQ(answers.requests.size(), 1u);
        EXPECT_EQ(answers.requests[0].Type, mtError);
        EXPECT_EQ(answers.requests[0].Caption, "Error");
        EXPECT_EQ(shownAfter, "City");
        // The object and the saved template are checked apart, since the group must be lost in
        // neither.
        EXPECT_EQ(text->ResetGroup(), report->Groups(1));
        EXPECT_EQ(SavedResetGroup(), saved);
    }
}

TEST_F(ResetGroups, TakesAGroupByNameAndAnEmptyTextAsNone) {
    struct Case {
        const char* typed;
        int group; // -1: none
    };
    // "region" shows that letter case is ignored, and an empty text is a valid choice meaning no
    // group.
    for (const Case& c : {Case{"region", 0}, Case{"City", 1}, Case{"", -1}}) {
        SCOPED_TRACE(c.typed);
        // Each pass starts from City, so choosing Region or none is a real change and not a
        // leftover of the pass before.
        text->SetResetGroup(report->Groups(1));
        AnsweringMessages answers;
        const TModalResult result = Edit<TppCustomDBTextDialog>([&](QWidget* w) {
            TypeGroup(w, QLatin1String(c.typed));
            Click(w, "btnOK");
        });
        EXPECT_EQ(result, mrOk);
        // Set by the second step of Edit, so false means that OK closed the dialog at once.
        EXPECT_FALSE(stayedOpen);
        EXPECT_TRUE(answers.requests.empty());
        EXPECT_EQ(text->ResetGroup(), c.group < 0 ? nullptr : report->Groups(c.group));
    }
    // The empty text was the last case, so the text now has no group, which the template holds as
    // "-".
    EXPECT_EQ(SavedResetGroup(), "-");
}

TEST(DBCalcDialog, OffersTheFiveCalculationsAndTakesBothChoices) {
    DialogOf<TppCustomDBCalcDialog> dialog;
    TOwned<TStringList> groups(ListOf({"Region", "City"}));
    dialog->SetResetGroups(groups.get());
    dialog->CalcType = 1;
    dialog->ResetGroup = -1;
    QStringList types;
    // -2 is an index a combo box does not report, which keeps a step that did not run apart from
    // -1 for no selection.
    int selected = -2;
    QString caption;
    ModalDriver driver([&](QWidget* w) {
        caption = w->windowTitle();
        auto* box = Child<QComboBox>(w, "cbxCalcType");
        for (int i = 0; i < box->count(); ++i)
            types << box->itemText(i);
        selected = box->currentIndex();
        box->setFocus();
        // Two steps down from "Sum" at index 1 lead to "Maximum" at index 3.
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Down);
        auto* group = Child<QComboBox>(w, "cbxResetGroup");
        group->setFocus();
        // The box starts without a group, so one step down lands on the first, Region.
        QTest::keyClick(group, Qt::Key_Down);
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(caption, "Calculations");
    EXPECT_EQ(types, (QStringList{"Count", "Sum", "Minimum", "Maximum", "Average"}));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(dialog->CalcType, 3);
    EXPECT_EQ(dialog->ResetGroup, 0);
}

// --- drill-down ----------------------------------------------------------------------------------

TEST(DrillDownDialog, PreselectsTheStoredNameAndKeepsItWithoutAChoice) {
    struct Case {
        const char* stored;
        int selected;
    };
    // A stored name is matched with the part of an item before the colon, so "Label2" selects
    // "Label2: City" at index 2. "Gone" matches nothing and leaves the box without a selection.
    for (const Case& c : {Case{"<None>", 0}, Case{"Label2", 2}, Case{"Gone", -1}}) {
        SCOPED_TRACE(c.stored);
        DialogOf<TppCustomDrillDownDialog> dialog;
        TOwned<TStringList> items(ListOf({"<None>", "Label1: Name", "Label2: City"}));
        dialog->SetSelectionList(items.get());
        dialog->SelectedComponent = QLatin1String(c.stored);
        int selected = -2;
        ModalDriver driver([&](QWidget* w) {
            selected = Child<QComboBox>(w, "cbxSelectionList")->currentIndex();
            Click(w, "btnOK");
        });
        EXPECT_EQ(dialog->ShowModal(), mrOk);
        EXPECT_EQ(selected, c.selected);
        // OK without a choice returns the stored name, even "Gone", so opening and accepting the
        // dialog does not lose a name missing from the list.
        EXPECT_EQ(dialog->SelectedComponent, QLatin1String(c.stored));
    }
    DialogOf<TppCustomDrillDownDialog> dialog;
    TOwned<TStringList> items(ListOf({"<None>", "Label1: Name"}));
    dialog->SetSelectionList(items.get());
    dialog->SelectedComponent = QStringLiteral("<None>");
    QString caption;
    ModalDriver driver([&](QWidget* w) {
        caption = w->windowTitle();
        auto* box = Child<QComboBox>(w, "cbxSelectionList");
        box->setFocus();
        // Moves from "<None>" to "Label1: Name"; the dialog then returns just "Label1", without
        // the colon and the text after it.
        QTest::keyClick(box, Qt::Key_Down);
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(caption, "Drill Down Component");
    EXPECT_EQ(dialog->SelectedComponent, "Label1");
}

} // namespace
