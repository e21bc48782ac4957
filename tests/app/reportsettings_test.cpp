// Settings of the receipt made in the designer of the program's own main window reach what
// they are made for: a group on a text breaks on it in the saved file and when it is opened
// again; the print to file setup chosen on a sub-report's tab is what the print writes.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "platform/ui/forms.h"
#include "platform/ui/tabs.h"
#include "report/components/subreport/subreport.h"
#include "report/components/text/label.h"
#include "report/model/bands/band.h"
#include "report/model/groups/group.h"
#include "report/model/report/childreport.h"
#include "report/model/report/report.h"
#include "tests/designer/dialogs/dialog_support.h"

#include <QFile>
#include <QFileDialog>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The texts of a list widget's rows.
QStringList Rows(QWidget* dialog, const char* name) {
    QStringList rows;
    if (auto* list = Child<QListWidget>(dialog, name))
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
    return rows;
}

using ReportSettings = MainWindowTest;

// Report > Groups, a group on the text "LabPayrollAgentName", OK: the group breaks on that
// text, the saved file says so, and Open shows the group with the text's description.
TEST_F(ReportSettings, AGroupOnATextKeepsItsBreakThroughSaveAndOpen) {
    const QString description = QStringLiteral("LabPayrollAgentName");
    QStringList made;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        FromMenu(window, {"Report", "Groups"}, {[&](QWidget* dialog) {
                     ClickRadio(dialog, "rdbCustomField");
                     auto* fields = Child<QComboBox>(dialog, "cbxBreakDescriptions");
                     ASSERT_NE(fields, nullptr);
                     const int at = fields->findText(description);
                     ASSERT_GE(at, 0) << [fields] {
                         QStringList all;
                         for (int i = 0; i < fields->count(); ++i)
                             all << fields->itemText(i);
                         return all.join(QLatin1Char('|')).toStdString();
                     }();
                     fields->setCurrentIndex(at);
                     Q_EMIT fields->activated(at);
                     Click(dialog, "btnAdd");
                     made = Rows(dialog, "lstGroups");
                     Click(dialog, "btnOK");
                 }});
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_EQ(made, QStringList{QStringLiteral("Group[0]:") + description});
    ASSERT_EQ(Receipt()->GroupCount(), 1);
    EXPECT_EQ(Receipt()->Groups(0)->BreakType(), btCustomField);
    EXPECT_EQ(Receipt()->Groups(0)->BreakName(), QStringLiteral("ppLabReceiptAgentName"));

    ClickSave();
    const QString saved = SavedTemplateText();
    const QString group = saved.mid(saved.indexOf(QStringLiteral(": TppGroup")), 200);
    EXPECT_TRUE(group.contains(QStringLiteral("BreakName = 'ppLabReceiptAgentName'")))
        << group.toStdString();
    EXPECT_TRUE(group.contains(QStringLiteral("BreakType = btCustomField"))) << group.toStdString();

    QStringList shown;
    ModalDriver again(InDesigner(form, [&](TppDesignerWindow* window) {
        FromMenu(window, {"Report", "Groups"}, {[&](QWidget* dialog) {
                     shown = Rows(dialog, "lstGroups");
                     Click(dialog, "btnCancel");
                 }});
    }));
    ClickOpen();
    ASSERT_TRUE(again.Done());
    EXPECT_EQ(shown, QStringList{QStringLiteral("Group[0]:") + description});
    ASSERT_EQ(Receipt()->GroupCount(), 1);
    EXPECT_EQ(Receipt()->Groups(0)->BreakName(), QStringLiteral("ppLabReceiptAgentName"));
}

// The receipt's names in Report > Groups' text list and in Print to File Setup's available
// list read in order whatever their case ("Label171" before "LabReceiptDate"), also after
// entries moved back to the available list.
TEST_F(ReportSettings, NameListsSortAsTheUserReadsThem) {
    auto expectSorted = [](const QStringList& names, const char* where) {
        SCOPED_TRACE(where);
        EXPECT_GT(names.size(), 3);
        for (qsizetype i = 1; i < names.size(); ++i)
            EXPECT_LE(QString::compare(names[i - 1], names[i], Qt::CaseInsensitive), 0)
                << names[i - 1].toStdString() << " before " << names[i].toStdString();
    };
    QStringList texts, available, movedBack;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        FromMenu(window, {"Report", "Groups"}, {[&](QWidget* dialog) {
                     ClickRadio(dialog, "rdbCustomField");
                     auto* fields = Child<QComboBox>(dialog, "cbxBreakDescriptions");
                     ASSERT_NE(fields, nullptr);
                     for (int i = 0; i < fields->count(); ++i)
                         texts << fields->itemText(i);
                     Click(dialog, "btnCancel");
                 }});

        FromMenu(window, {"File", "Print to File Setup"}, {[&](QWidget* dialog) {
                     auto* bands = Child<QListWidget>(dialog, "lbxBands");
                     ASSERT_NE(bands, nullptr);
                     bands->setCurrentRow(0);
                     available = Rows(dialog, "lbxItemsAvailable");
                     Click(dialog, "btnSelectAll");
                     auto* selected = Child<QListWidget>(dialog, "lbxItemsSelected");
                     ASSERT_NE(selected, nullptr);
                     for (int i = 0; i < 4 && selected->count() > 0; ++i) {
                         selected->setCurrentRow(selected->count() / 2);
                         Click(dialog, "btnDeselectOne");
                     }
                     movedBack = Rows(dialog, "lbxItemsAvailable");
                     Click(dialog, "btnCancel");
                 }});
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    expectSorted(texts, "Groups, texts");
    EXPECT_TRUE(texts.contains(QStringLiteral("LabPayrollAgentName")));
    expectSorted(available, "Print to File Setup, available");
    expectSorted(movedBack, "Print to File Setup, moved back");
}

// A click on the tab of the report tab set.
void ClickReportTab(TppDesignerWindow* window, int index) {
    auto* bar = window->ReportTabs()->Widget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Print to File Setup on a sub-report's tab: the file name and Tab delimited chosen there,
// with the two labels of the sub-report's detail band to be saved, are what the dialog shows
// again on either tab, and what printing the receipt to a text file writes.
TEST_F(ReportSettings, PrintToFileSetupOnASubReportsTabReachesThePrint) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("receipt.txt"));
    QStringList chosenOn;
    QString shownName[2], shownType[2];
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        // A sub-report at the bottom of the header, and two labels on its detail band.
        TppBand* header = Receipt()->Bands(0);
        auto* sub = dynamic_cast<TppSubReport*>(PlaceFromPalette(
            window, "TppSubReport", QPoint(40, header->spTop() + header->spHeight() - 30)));
        ASSERT_NE(sub, nullptr);
        TppChildReport* child = sub->ChildReport();
        ASSERT_NE(child, nullptr);
        ClickReportTab(window, 1);
        ASSERT_EQ(window->CurrentReport(), child);
        TppBand* detail = child->GetBand(ppbtDetail, 0);
        ASSERT_NE(detail, nullptr);
        for (const char* caption : {"Alpha", "Beta"}) {
            auto* label = dynamic_cast<TppLabel*>(PlaceFromPalette(
                window, "TppLabel", QPoint(caption[0] == 'A' ? 20 : 200, detail->spTop() + 4)));
            ASSERT_NE(label, nullptr);
            ASSERT_EQ(label->Band(), detail);
            label->SetCaption(QLatin1String(caption));
        }

        FromMenu(window, {"File", "Print to File Setup"},
                 {[&](QWidget* dialog) {
                      auto* bands = Child<QListWidget>(dialog, "lbxBands");
                      ASSERT_NE(bands, nullptr);
                      for (int i = 0; i < bands->count(); ++i)
                          if (bands->item(i)->text() == QStringLiteral("Detail"))
                              bands->setCurrentRow(i);
                      Click(dialog, "btnSelectAll");
                      chosenOn = Rows(dialog, "lbxItemsSelected");
                      auto* types = Child<QComboBox>(dialog, "cbxTextFileType");
                      ASSERT_NE(types, nullptr);
                      types->setCurrentIndex(1);
                      Q_EMIT types->activated(1);
                      // From the loop: the save dialog is the next step's.
                      QTimer::singleShot(0, dialog, [dialog] { Click(dialog, "btnFile"); });
                  },
                  ChooseFile(file),
                  [&](QWidget* dialog) {
                      shownName[0] = TextOf(dialog, "edtTextFileName");
                      Click(dialog, "btnOK");
                  }});

        // Opened again, on the sub-report's tab and on the main one.
        for (int tab : {1, 0}) {
            ClickReportTab(window, tab);
            FromMenu(window, {"File", "Print to File Setup"}, {[&, tab](QWidget* dialog) {
                         shownName[tab] = TextOf(dialog, "edtTextFileName");
                         auto* types = Child<QComboBox>(dialog, "cbxTextFileType");
                         shownType[tab] = types ? types->currentText() : QString();
                         Click(dialog, "btnCancel");
                     }});
        }
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_EQ(chosenOn, (QStringList{QStringLiteral("Label1"), QStringLiteral("Label2")}));
    EXPECT_EQ(shownName[0], file);
    EXPECT_EQ(shownName[1], file);
    EXPECT_EQ(shownType[0], QStringLiteral("Tab delimited"));
    EXPECT_EQ(shownType[1], QStringLiteral("Tab delimited"));

    // The receipt printed to a text file, as the print dialog would with its own settings.
    TppReport* report = Receipt();
    report->SetDeviceType(QStringLiteral("TextFile"));
    report->SetShowPrintDialog(false);
    report->SetShowCancelDialog(false);
    report->Print();
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << "nothing written to " << file.toStdString();
    EXPECT_EQ(out.readAll(), QByteArray("Alpha\tBeta"));
}

} // namespace
