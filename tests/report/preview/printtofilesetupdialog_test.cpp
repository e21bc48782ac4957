// The print to file setup dialog driven on its widgets: name completion, the saved texts in
// their order and the others sorted, moves between the lists and bands, the save length (a
// typo keeps the stored length), and the file written afterwards as the dialog chose it,
// read back with Python's csv module.

#include "devices_fixtures.h"

#include "platform/ui/application.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogs.h"
#include "report/components/text/label.h"
#include "report/foundation/dialogforms.h"
#include "report/model/bands/band.h"
#include "report/model/report/report.h"
#include "report/preview/dialogs/printtofilesetupdialog.h"
#include "rl_test_data.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Texts come back in row order, so comparing them with a QStringList checks the order of the list
// as well as its contents.
QStringList Entries(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Fixture with a header holding only Title and a detail band holding four labels, two of them
// saved. A test opens the dialog with Open() and then works on its widgets; what it sets on the
// labels beforehand is what the dialog starts from.
class PrintToFileSetup : public DeviceReportTest {
protected:
    void SetUp() override {
        DeviceReportTest::SetUp();
        header = Band(ppbtHeader, 10000);
        AddLabel(header, "Title", QStringLiteral("Receipts"), 0, 0);
        // The four names are capitalised and their captions are the lowercase forms, so a name
        // shown in a list can be told from a caption written to the file. They are created in
        // neither alphabetical nor saved order, so neither expected order can come from creation
        // order.
        detail = Band(ppbtDetail, 6000);
        // Saved before: Charlie first, then Bravo; Alpha and Delta not saved.
        for (const char* name : {"Delta", "Bravo", "Alpha", "Charlie"})
            labels[QString::fromLatin1(name)] =
                AddLabel(detail, name, QString::fromLatin1(name).toLower(), 0, 0);
        // QMap iterates by key, so Alpha lands at 30000, Bravo at 60000, Charlie at 90000 and
        // Delta at 120000. The saved order, Charlie before Bravo, thus runs against the
        // left-to-right order too.
        int x = 0;
        for (TppLabel* label : labels)
            label->SetLeft(x += 30000);
        labels["Charlie"]->SetSave(true);
        labels["Bravo"]->SetSave(true);
        labels["Charlie"]->SetSaveOrder(0);
        labels["Bravo"]->SetSaveOrder(1);
        detail->SetSave(true);
    }
    void TearDown() override {
        // A test that frees the dialog itself must set the pointer back to null, or the form would
        // be freed a second time here.
        if (dialog) dialog->FreeForm();
        DeviceReportTest::TearDown();
    }

    TppPrintToFileSetupDialog* Open() {
        // The dialog is requested through its custom base type and cast to the concrete class,
        // whose members the tests use; another class coming back would give null.
        dialog = dynamic_cast<TppPrintToFileSetupDialog*>(
            ppCreateDialog<TppCustomPrintToFileSetupDialog>(Application()));
        EXPECT_NE(dialog, nullptr);
        dialog->SetReport(report);
        dialog->ReportAssigned();
        dialog->SetReportAndRefresh(report);
        dialog->Show();
        return dialog;
    }
    // Looks through all descendants of the dialog for both the object name and the class W, so a
    // widget of the right name but another class counts as not found. Each call searches again,
    // which keeps it valid after the dialog is reopened.
    template <class W> W* Child(const char* name) {
        auto* widget = dialog->Widget()->findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Sends real mouse events, so a disabled button ignores the click and the lists stay as they
    // were.
    void Click(const char* button) {
        QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton);
    }
    // Makes the band current as a user would. The caption must match exactly one row; a failed
    // ASSERT leaves only this helper, and the calling test goes on with the band shown before.
    void ShowBand(const QString& caption) {
        auto* bands = Child<QListWidget>("lbxBands");
        const QList<QListWidgetItem*> found = bands->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        bands->setCurrentItem(found.first());
    }
    void Choose(const char* list, const QString& entry) {
        auto* widget = Child<QListWidget>(list);
        const QList<QListWidgetItem*> found = widget->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        widget->setCurrentItem(found.first());
    }

    TppBand* header = nullptr;
    TppBand* detail = nullptr;
    // Only the detail labels, keyed by name; the header's Title is not in here, so loops over the
    // map leave it out.
    QMap<QString, TppLabel*> labels;
    TppPrintToFileSetupDialog* dialog = nullptr;
};

TEST_F(PrintToFileSetup, CompletesTheFileNameOnlyWhenItHasNoPoint) {
    // A point anywhere in the path counts, so the one in the directory v1.2 leaves "receipts"
    // without an extension. A trailing point is reused instead of doubled, and an empty name stays
    // empty.
    const std::pair<const char*, const char*> cases[] = {
        {"receipts", "receipts.txt"},
        {"receipts.", "receipts.txt"},
        {"receipts.csv", "receipts.csv"},
        {"/tmp/v1.2/receipts", "/tmp/v1.2/receipts"},
        {"", ""},
    };
    Open();
    for (auto [typed, kept] : cases) {
        SCOPED_TRACE(typed);
        dialog->SetTextFileName(QString::fromLatin1(typed));
        EXPECT_EQ(dialog->TextFileName(), kept);
        EXPECT_EQ(Child<QLineEdit>("edtTextFileName")->text(), kept);
        EXPECT_EQ(dialog->SaveDialog()->FileName(), kept);
    }
    EXPECT_FALSE(Child<QLineEdit>("edtTextFileName")->isEnabled());

    // The handler stands in for the file dialog, so the click returns at once with a chosen path.
    // The previous handler is put back afterwards because it is shared beyond this test.
    auto previous = TOpenDialog::SetHandler([](TOpenDialog& save) {
        save.Accept({QStringLiteral("/tmp/chosen.csv")}, 1);
        return true;
    });
    Click("btnFile");
    TOpenDialog::SetHandler(previous);
    EXPECT_EQ(dialog->TextFileName(), "/tmp/chosen.csv");
    // The folder is taken from the chosen file and keeps its trailing slash.
    EXPECT_EQ(dialog->SaveDialog()->InitialDir(), "/tmp/");
}

TEST_F(PrintToFileSetup, ShowsSavedTextsInTheirOrderAndTheOthersSorted) {
    Open();
    auto* bands = Child<QListWidget>("lbxBands");
    EXPECT_EQ(Entries(bands),
              (QStringList{header->GetDefaultCaption(), detail->GetDefaultCaption()}));
    ShowBand(detail->GetDefaultCaption());
    EXPECT_EQ(Entries(Child<QListWidget>("lbxItemsSelected")), (QStringList{"Charlie", "Bravo"}));
    EXPECT_EQ(Entries(Child<QListWidget>("lbxItemsAvailable")), (QStringList{"Alpha", "Delta"}));
    EXPECT_TRUE(Child<QPushButton>("btnDeselectAll")->isEnabled());
    ShowBand(header->GetDefaultCaption());
    EXPECT_EQ(Entries(Child<QListWidget>("lbxItemsAvailable")), QStringList{"Title"});
    EXPECT_TRUE(Entries(Child<QListWidget>("lbxItemsSelected")).isEmpty());
    EXPECT_FALSE(Child<QPushButton>("btnDeselectOne")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("btnDeselectAll")->isEnabled());
}

TEST_F(PrintToFileSetup, SwitchingBandsKeepsTheChoicesAndOkWritesThem) {
    Open();
    ShowBand(detail->GetDefaultCaption());
    // Bravo and Charlie must be sorted in between Alpha and Delta, not appended after them.
    Click("btnDeselectAll");
    EXPECT_EQ(Entries(Child<QListWidget>("lbxItemsAvailable")),
              (QStringList{"Alpha", "Bravo", "Charlie", "Delta"}));
    EXPECT_FALSE(Child<QPushButton>("btnDeselectAll")->isEnabled());
    ShowBand(header->GetDefaultCaption());
    // No entry is chosen first, so this also needs Title to be current as soon as its band is
    // shown.
    Click("btnSelectOne");
    EXPECT_EQ(Entries(Child<QListWidget>("lbxItemsSelected")), QStringList{"Title"});
    ShowBand(detail->GetDefaultCaption());
    EXPECT_TRUE(Entries(Child<QListWidget>("lbxItemsSelected")).isEmpty());
    Click("btnOK");
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    // The band's own flag follows its texts: detail was saved in SetUp and loses the flag with its
    // last text, while header gains it through Title.
    EXPECT_FALSE(detail->Save());
    for (TppLabel* label : labels)
        EXPECT_FALSE(label->Save()) << label->Name().toStdString();
    EXPECT_TRUE(header->Save());
    EXPECT_TRUE(report->AllowPrintToFile());
}

TEST_F(PrintToFileSetup, UpDownAndDropReorderTheSelectedTexts) {
    Open();
    ShowBand(detail->GetDefaultCaption());
    auto* selected = Child<QListWidget>("lbxItemsSelected");
    Click("btnSelectAll");
    EXPECT_EQ(Entries(selected), (QStringList{"Charlie", "Bravo", "Alpha", "Delta"}));
    // The last one moved is selected; up stops at the top.
    EXPECT_EQ(selected->currentItem()->text(), "Delta");
    // Three clicks take Delta from row 3 to row 0; the other two must change nothing.
    for (int i = 0; i < 5; ++i)
        Click("btnUp");
    EXPECT_EQ(Entries(selected), (QStringList{"Delta", "Charlie", "Bravo", "Alpha"}));
    EXPECT_EQ(selected->currentItem()->text(), "Delta");
    Click("btnDown");
    EXPECT_EQ(Entries(selected), (QStringList{"Charlie", "Delta", "Bravo", "Alpha"}));

    // Charlie and Bravo dragged onto Alpha.
    selected->clearSelection();
    // The rows are now Charlie 0, Delta 1, Bravo 2, Alpha 3. Taking out rows 0 and 2 leaves Delta
    // and Alpha, and the dragged pair goes in after Alpha in its own order, so the drop row counts
    // as it was before the removal.
    selected->item(0)->setSelected(true);
    selected->item(2)->setSelected(true);
    dialog->DropOnSelected(3);
    EXPECT_EQ(Entries(selected), (QStringList{"Delta", "Alpha", "Charlie", "Bravo"}));
    Click("btnOK");
    // OK numbers the selected texts from 0 by row, which moves Bravo from 1 to 3.
    EXPECT_EQ(labels["Delta"]->GetSaveOrder(), 0);
    EXPECT_EQ(labels["Alpha"]->GetSaveOrder(), 1);
    EXPECT_EQ(labels["Charlie"]->GetSaveOrder(), 2);
    EXPECT_EQ(labels["Bravo"]->GetSaveOrder(), 3);
}

TEST_F(PrintToFileSetup, FixedLengthShowsTheSaveLengthAndATypoKeepsIt) {
    labels["Charlie"]->SetSaveLength(7);
    Open();
    const int shorter = dialog->ClientHeight();
    // isVisibleTo asks about visibility relative to the dialog, so the answer does not depend on
    // the dialog itself being on screen.
    EXPECT_FALSE(Child<QLineEdit>("edtSaveLength")->isVisibleTo(dialog->Widget()));
    auto* types = Child<QComboBox>("cbxTextFileType");
    EXPECT_EQ(types->itemText(2), "Fixed Length");
    types->setCurrentIndex(2);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it.
    Q_EMIT types->activated(2);
    auto* length = Child<QLineEdit>("edtSaveLength");
    EXPECT_TRUE(length->isVisibleTo(dialog->Widget()));
    EXPECT_GT(dialog->ClientHeight(), shorter);
    ShowBand(detail->GetDefaultCaption());
    // The 7 is Charlie's: showing the band makes the first selected text current.
    EXPECT_EQ(length->text(), "7");
    QDir().mkpath(QStringLiteral(RL_SCREENSHOTS));
    dialog->Widget()->grab().save(QStringLiteral(RL_SCREENSHOTS "/print-to-file-setup.png"));

    struct Case {
        const char* typed;
        int stored;
        bool refused;
    };
    // The rows build on each other: 12 is stored first, the three refused entries must leave it at
    // 12, then 0 is accepted as a valid length and 9 replaces it. Reordering them changes the
    // expected values.
    const Case cases[] = {{"12", 12, false}, {"abc", 12, true}, {"", 12, true},
                          {"-3", 12, true},  {"0", 0, false},   {"9", 9, false}};
    QStringList messages;
    // Collects the message texts and answers OK, so no message box waits for a user.
    auto previous = TMessageService::SetHandler([&messages](const TMessageRequest& request) {
        messages << request.Text;
        return int(mrOk);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        Choose("lbxItemsSelected", QStringLiteral("Charlie"));
        length->clear();
        QTest::keyClicks(length, QString::fromLatin1(c.typed));
        // Typing alone does not end the edit; Qt sends editingFinished on Return or loss of focus,
        // so it is emitted here.
        Q_EMIT length->editingFinished();
        EXPECT_EQ(messages, c.refused ? QStringList{"Invalid Value"} : QStringList{});
        EXPECT_EQ(length->text(), QString::number(c.stored));
        // Band 1 is detail and entry 0 is Charlie. This reads the dialog's settings; the label
        // itself is checked only after OK.
        EXPECT_EQ(dialog->BandSettings(1)[0]->SaveLength, c.stored);
    }
    TMessageService::SetHandler(previous);
    Click("btnOK");
    EXPECT_EQ(labels["Charlie"]->SaveLength(), 9);
    EXPECT_EQ(report->TextFileType(), ftFixedLength);
}

// What the dialog chose is what the text file device writes.
TEST_F(PrintToFileSetup, TheFileWrittenFollowsTheOrderAndWidthsChosen) {
    QTemporaryDir dir;
    Records(3);
    for (const char* type : {"comma", "fixed"}) {
        SCOPED_TRACE(type);
        const bool fixed = QLatin1String(type) == QLatin1String("fixed");
        Open();
        // The name has no extension, so the dialog completes it to comma.txt or fixed.txt, the
        // path read further down.
        dialog->SetTextFileName(dir.filePath(QString::fromLatin1(type)));
        auto* types = Child<QComboBox>("cbxTextFileType");
        types->setCurrentIndex(fixed ? 2 : 0);
        Q_EMIT types->activated(types->currentIndex());
        ShowBand(detail->GetDefaultCaption());
        // Alpha goes between Charlie and Bravo; Delta stays out. Opened again, the dialog
        // shows that order.
        if (!fixed) {
            // Alpha is appended after Bravo and becomes current, so a single Up puts it between
            // Charlie and Bravo. The second pass skips this and finds the order stored in the
            // labels.
            Choose("lbxItemsAvailable", QStringLiteral("Alpha"));
            Click("btnSelectOne");
            Click("btnUp");
        }
        EXPECT_EQ(Entries(Child<QListWidget>("lbxItemsSelected")),
                  (QStringList{"Charlie", "Alpha", "Bravo"}));
        if (fixed) {
            auto* length = Child<QLineEdit>("edtSaveLength");
            // The widths show both padding and cutting: "charlie" is filled to 9 characters,
            // "alpha" is cut to "alp" and "bravo" is filled to 6, giving a line of 18.
            for (auto [name, width] :
                 {std::pair{"Charlie", 9}, std::pair{"Alpha", 3}, std::pair{"Bravo", 6}}) {
                Choose("lbxItemsSelected", QString::fromLatin1(name));
                length->setText(QString::number(width));
                Q_EMIT length->editingFinished();
            }
        }
        Click("btnOK");
        ASSERT_EQ(dialog->ModalResult(), mrOk);
        dialog->FreeForm();
        // Cleared so that TearDown does not free the form again; the next pass opens a new one.
        dialog = nullptr;

        const QString path = dir.filePath(QString::fromLatin1(type) + ".txt");
        EXPECT_EQ(report->TextFileName(), path);
        report->SetDeviceType(QStringLiteral("TextFile"));
        report->SetShowPrintDialog(false);
        report->SetShowCancelDialog(false);
        report->Print();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        // One line for each of the three records. A line break after the last one would add an
        // empty fourth entry, and the header adds no line because its Title is not saved.
        ASSERT_EQ(lines.size(), 3);
        if (fixed) {
            for (const QString& line : lines)
                EXPECT_EQ(line, "charlie  alpbravo ");
        } else {
            const QByteArray out = RunTool(QStringLiteral("python3"),
                                           {QStringLiteral(RL_TEST_DATA "/devices/csv_rows.py"),
                                            path, QStringLiteral("comma")});
            const QJsonArray rows = QJsonDocument::fromJson(out).array();
            // Output that is not valid JSON gives an empty array and stops here, before the loop
            // could pass without checking a row.
            ASSERT_EQ(rows.size(), 3);
            for (const QJsonValue& row : rows)
                EXPECT_EQ(row.toArray().toVariantList(),
                          (QVariantList{"charlie", "alpha", "bravo"}));
        }
    }
}

} // namespace
