// The label wizard and its dialog driven through their widgets: printer type, family and
// label choices with the information they show, the sample sheet in the viewer, the paper
// tray, OK only once a label is shown, and what Execute hands the designer.

#include "dialog_support.h"

#include "designer/dialogs/labelwizard/labeltemplatewizard.h"
#include "designer/dialogs/labelwizard/labelwizarddialog.h"
#include "designer/wizards/labels/labelregistry.h"
#include "platform/core/lists.h"
#include "platform/printing/fakespooler.h"
#include "platform/printing/spooler.h"
#include "report/components/shapes/shape.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "report/preview/viewer.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <memory>
#include <set>

namespace {

// The order matters: index 0 is the A4 and A5 laser family, which one test uses by position.
// NoLabels takes exactly these sets out of the registry, so a family registered elsewhere but not
// listed here would leave it with labels.
TppLabelSetClass kSets[] = {
    ppLabelSetOf<TppAveryA4A5LaserJetLabels>(), ppLabelSetOf<TppAveryUKDotMatrixLabels>(),
    ppLabelSetOf<TppAveryFranceDotMatrixLabels>(), ppLabelSetOf<TppAveryStdDotMatrixLabels>(),
    ppLabelSetOf<TppAveryStdLaserJetLabels>()};

// A box that is not found gives an empty list, the same answer as a box without items.
QStringList ComboItems(QWidget* window, const char* name) {
    QStringList items;
    if (auto* box = Child<QComboBox>(window, name))
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
    return items;
}

QString ComboText(QWidget* window, const char* name) {
    auto* box = Child<QComboBox>(window, name);
    return box ? box->currentText() : QString();
}

// An empty string stands for a label that is not found as well as for one without text.
QString LabelText(QWidget* window, const char* name) {
    auto* label = Child<QLabel>(window, name);
    return label ? label->text() : QString();
}

// Goes by the current item of the list; with none there the result is an empty string.
QString SelectedLabel(QWidget* window) {
    auto* list = Child<QListWidget>(window, "lbxLabels");
    return list && list->currentItem() ? list->currentItem()->text() : QString();
}

// Clicks the label of that caption in the list, as the user does.
void ClickLabel(QWidget* window, const QString& caption) {
    auto* list = Child<QListWidget>(window, "lbxLabels");
    ASSERT_NE(list, nullptr);
    // Captions can share their beginning, so only a full match counts. Exactly one hit is
    // required, because the click needs one definite place.
    const QList<QListWidgetItem*> found = list->findItems(caption, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << caption.toStdString();
    // An item outside the visible part has a rectangle outside the viewport, and a click at its
    // centre would miss. It is therefore scrolled into view first.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
}

// A button that is not found counts as disabled.
bool OkEnabled(QWidget* window) {
    auto* ok = Child(window, "btnOK");
    return ok && ok->isEnabled();
}

// A fake printer as the default one, with the bins the test gives; printer names carry the
// test's name so no printer entry cached by an earlier test is reused.
class LabelWizardTest : public ::testing::Test {
protected:
    // Two of these bins have "Manual" in their names. The later one, "Manual Envelope", is the
    // tray the wizard test expects in the finished report.
    void SetUp() override { UsePrinter({"Auto", "Manual Feed", "Upper", "Manual Envelope"}); }
    // The dialog goes first, while the fake printer it was opened with is still in force. Then the
    // override ends, and the printer list is read again so that later tests do not find the fake
    // printers in it.
    void TearDown() override {
        if (dialog) dialog->Free();
        override_.reset();
        ppGetPrinterList()->Refresh();
    }

    // Can be called again within a test. Each call raises the counter for a new name, adds one
    // more printer to the same spooler and makes it the default, so a dialog opened afterwards
    // starts with the new bins.
    void UsePrinter(const QStringList& bins) {
        const QString name =
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            QString::number(++printers_);
        TFakePrinter& p = spooler_.AddPrinter(name);
        // The three paper lists run in parallel, with entry i of each describing the same paper.
        // Sizes are in tenths of a millimetre: 2159 by 2794 is Letter with 215.9 by 279.4 mm.
        p.PaperNames = {"Letter", "A4", "Custom size"};
        p.PaperNumbers = {1, 9, 256};
        p.PaperSizes = {{2159, 2794}, {2100, 2970}, {0, 0}};
        p.BinNames = bins;
        // Bins are numbered from 1 in the order of their names, so the two lists keep the same
        // length.
        for (int i = 0; i < bins.size(); ++i)
            p.BinNumbers << i + 1;
        // Only the paper size is marked as set in the default mode. Its value 1 is the number
        // given to Letter above.
        p.DefaultMode.Fields = DM_PAPERSIZE;
        p.DefaultMode.PaperSize = 1;
        spooler_.SetDefaultPrinter(name);
        // One override is enough for the whole test, since it works on spooler_, which gathers all
        // the printers added here.
        if (!override_) override_ = std::make_unique<TSpoolerOverride>(spooler_);
        ppGetPrinterList()->Refresh();
    }

    // Shows the dialog without a modal loop, so the test works on it directly and needs no driver.
    // TearDown frees it, unless the test has done so and set the pointer to null.
    QWidget* OpenDialog() {
        dialog = NewObject<TppLabelTemplateWizardDialog>(Application());
        dialog->Show();
        return dialog->Widget();
    }

    // Declared before override_, which is built on it. Members are destroyed in reverse order, so
    // the spooler outlives the override.
    TFakeSpooler spooler_;
    std::unique_ptr<TSpoolerOverride> override_;
    // Starts at 0 in each test, because gtest makes a new fixture object for each. The number
    // tells the printers of one test apart, and the test's name those of different tests.
    int printers_ = 0;
    TppLabelTemplateWizardDialog* dialog = nullptr;
};

using LabelWizardDialog = LabelWizardTest;

TEST_F(LabelWizardDialog, OpensOnLaserWithTheStandardFamilyAndItsFirstLabelShown) {
    QWidget* w = OpenDialog();
    EXPECT_TRUE(Child<QRadioButton>(w, "rbLaser")->isChecked());
    EXPECT_EQ(ComboItems(w, "cbxFamilies"),
              (QStringList{"Avery A4 and A5 sizes", "Avery Standard"}));
    // The preselected family is the second in the list, so the dialog does not simply take the
    // first one.
    EXPECT_EQ(ComboText(w, "cbxFamilies"), "Avery Standard");
    EXPECT_EQ(SelectedLabel(w), "2160 - Mini - Address");
    EXPECT_TRUE(dialog->LabelShown());
    EXPECT_TRUE(OkEnabled(w));
    // A caption is the product, " - " and the category. This product contains the separator
    // itself, so splitting the caption at its first " - " would give only "2160".
    EXPECT_EQ(dialog->Definition().Product, "2160 - Mini");
}

TEST_F(LabelWizardDialog, Label5160ShowsItsSizesTheLetterSheetAndThreeColumns) {
    QWidget* w = OpenDialog();
    ClickLabel(w, QStringLiteral("5160 - Address"));
    EXPECT_EQ(LabelText(w, "lblTypeValue"), "Address");
    EXPECT_EQ(LabelText(w, "lblHeightValue"), "1\"");
    EXPECT_EQ(LabelText(w, "lblWidthValue"), "2.63\"");
    EXPECT_EQ(LabelText(w, "lblPaperSizeValue"), "Letter");
    // The sample sheet: three columns of shapes the label's size, one page.
    TppReport* sample = dialog->SampleReport();
    EXPECT_EQ(sample->Columns(), 3);
    EXPECT_FLOAT_EQ(dialog->SampleShape()->GetWidth(), 2.63f);
    // The click has already drawn the sheet by the time it returns, so the page can be read
    // without waiting.
    TppPage* page = dialog->Viewer()->CurrentPage();
    ASSERT_NE(page, nullptr);
    // Shapes in one column share a left edge and those in one row a top, so a sheet of 3 by 10
    // comes down to three lefts and ten tops. The columns are 69850 apart: 4826 + 69850 = 74676,
    // and 74676 + 69850 = 144526.
    std::set<int> lefts;
    std::set<int> tops;
    for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
        lefts.insert(page->GetDrawCommand(i)->Left());
        tops.insert(page->GetDrawCommand(i)->Top());
    }
    // The shape stands 529 in from each label's left edge.
    EXPECT_EQ(lefts, (std::set<int>{4826 + 529, 74676 + 529, 144526 + 529}));
    // Positions are in thousandths of a millimetre, 25400 to the inch. Ten one-inch labels take
    // 254000 of the sheet's 279400; below the top margin of 12700 that leaves 12700, too little
    // for an eleventh row.
    EXPECT_EQ(tops.size(), 10u);
    EXPECT_EQ(*tops.begin(), 12700);
}

// A label clicked while the sample sheet is still being drawn (a slow machine, a quick user)
// is the one OK takes, and the sample shows it once the run has ended.
TEST_F(LabelWizardDialog, ALabelChosenWhileTheSampleIsDrawnIsTheOneShownAndTaken) {
    QWidget* w = OpenDialog();
    bool clicked = false;
    bool busy = false;
    // The detail band prints while the sheet is being drawn, so the click made here falls inside
    // the run that the outer click started.
    dialog->SampleReport()->DetailBand()->BeforePrint = TNotifyEvent::FromFunction([&](TObject*) {
        // The band prints many times in a run, and the second label brings a run of its own.
        // Without this guard each of those prints would click again.
        if (clicked) return;
        clicked = true;
        // Noted at the moment of the click, to show that it really came during the drawing and not
        // after it.
        busy = dialog->Viewer()->Busy();
        ClickLabel(w, QStringLiteral("5160 - Address"));
    });
    // Starts the sheet for 5161. The handler picks 5160 before this call returns.
    ClickLabel(w, QStringLiteral("5161 - Address"));
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(busy);
    EXPECT_EQ(SelectedLabel(w), "5160 - Address");
    // The choice counts at once: definition and OK button are checked here, before any waiting for
    // the sample.
    EXPECT_EQ(dialog->Definition().Product, "5160");
    EXPECT_TRUE(OkEnabled(w));
    // The sample follows later from the event loop, so events are processed until the width of
    // 5160 appears. Only then are the columns and the shape compared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return LabelText(w, "lblWidthValue") == "2.63\""; }));
    EXPECT_EQ(dialog->SampleReport()->Columns(), 3);
    EXPECT_FLOAT_EQ(dialog->SampleShape()->GetWidth(), 2.63f);
}

// The dialog with 5160 shown, saved in the build folder for a person to look at; every
// visible control lies inside the dialog and the sample sheet is drawn.
TEST_F(LabelWizardDialog, PictureWithASheetShown) {
    QWidget* w = OpenDialog();
    ClickLabel(w, QStringLiteral("5160 - Address"));
    for (QWidget* child : w->findChildren<QWidget*>()) {
        // Unnamed children can be helper widgets that Qt makes inside its controls, so they are
        // passed over like hidden ones. The others are mapped to the dialog's coordinates, because
        // a nested control's own position is relative to its parent.
        if (!child->isVisible() || child->objectName().isEmpty()) continue;
        EXPECT_TRUE(w->rect().contains(QRect(child->mapTo(w, QPoint()), child->size())))
            << qPrintable(child->objectName());
    }
    const QImage picture = w->grab().toImage();
    // The picture has the size of the dialog's widget at a device pixel ratio of 1; on a scaled
    // screen it would be larger.
    EXPECT_EQ(picture.size(), QSize(490, 363));
    const QString folder = QStringLiteral(RL_BUILD_DIR "/screenshots");
    // Saving an image does not create folders. mkpath does, and it also succeeds when the folder
    // exists.
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/labelwizard-dialog.png")));
}

TEST_F(LabelWizardDialog, DotMatrixListsItsFamiliesAndShowsA4010AsACustomPaper) {
    QWidget* w = OpenDialog();
    ClickRadio(w, "rbDotMatrix");
    EXPECT_TRUE(dialog->DotMatrix());
    // Families without a product on hand are not offered.
    QStringList expected;
    for (const char* family :
         {"Avery International (UK)", "Avery International (France)", "Avery Standard"}) {
        const QString name = QLatin1String(family);
        // The name alone is not enough to pick a set, as "Avery Standard" exists for laser and for
        // dot matrix printers. The outer loop fixes the expected order and the inner one adds a
        // family only if it has products.
        for (TppLabelSetClass set : kSets)
            if (set->IsDotMatrix() && set->GetFamilyName() == name && set->GetCount() > 0)
                expected << name;
    }
    EXPECT_EQ(ComboItems(w, "cbxFamilies"), expected);
    EXPECT_EQ(ComboText(w, "cbxFamilies"), "Avery Standard");
    EXPECT_EQ(SelectedLabel(w), "4010 - Address");
    EXPECT_EQ(dialog->Definition().Orientation, 1);
    // This sheet is shown without a paper name, just by its size in inches in parentheses.
    EXPECT_EQ(LabelText(w, "lblPaperSizeValue"), "(4.25 x 1)");
    // Back to laser: the standard laser labels again.
    ClickRadio(w, "rbLaser");
    EXPECT_EQ(SelectedLabel(w), "2160 - Mini - Address");
}

TEST_F(LabelWizardDialog, ChoosingAnotherFamilyShowsItsFirstLabel) {
    QWidget* w = OpenDialog();
    auto* families = Child<QComboBox>(w, "cbxFamilies");
    families->setFocus();
    // The dialog opens on the second family, so a single Up key reaches the first. The key makes
    // the change arrive the way a user's would.
    QTest::keyClick(families, Qt::Key_Up);
    EXPECT_EQ(ComboText(w, "cbxFamilies"), "Avery A4 and A5 sizes");
    // The caption comes from the label set instead of being spelled out, so the test still holds
    // when the first product of the family changes.
    const QString first = TppLabelSet::GetEntryCaption(kSets[0], 0);
    EXPECT_EQ(SelectedLabel(w), first);
    EXPECT_EQ(dialog->Definition().FamilyName, "Avery A4 and A5 sizes");
    EXPECT_EQ(dialog->Definition().Product + " - " + dialog->Definition().Category, first);
    EXPECT_TRUE(OkEnabled(w));
}

// The last bin with "Manual" in its name wins, and "Default" is taken when there is none. In the
// first case both "Manual Feed" and "Manual Envelope" match, and the later one is chosen.
TEST_F(LabelWizardDialog, PreselectsTheLastManualTrayOrElseTheFirst) {
    const struct {
        QStringList bins;
        const char* selected;
    } cases[] = {
        {{"Auto", "Manual Feed", "Upper", "Manual Envelope"}, "Manual Envelope"},
        {{"Auto", "Upper"}, "Default"},
        // Matched as written: a lower-case "manual" is not the manual tray.
        {{"Tray 1", "manual"}, "Default"},
        {{}, "Default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        // Has to come before the dialog opens, which fills its tray list from the printer that is
        // the default by then.
        UsePrinter(c.bins);
        QWidget* w = OpenDialog();
        // The printer setup lists its "Default" bin first.
        EXPECT_EQ(ComboItems(w, "cbxPaperTray"), QStringList{"Default"} + c.bins);
        EXPECT_EQ(dialog->GetPaperTray(), c.selected);
        // Freed within the loop so that each round opens a dialog of its own. Setting the pointer
        // to null keeps TearDown from freeing it a second time.
        dialog->Free();
        dialog = nullptr;
    }
}

// Without any label on hand the list is empty, nothing is shown and OK stays disabled.
class NoLabels : public LabelWizardTest {
protected:
    void SetUp() override {
        LabelWizardTest::SetUp();
        for (TppLabelSetClass set : kSets)
            ppUnRegisterLabelSet(set);
    }
    // The registry is shared by the whole test program, so the sets must return for the tests that
    // follow. gtest calls TearDown after a failed assertion too, so they come back in that case as
    // well.
    void TearDown() override {
        for (TppLabelSetClass set : kSets)
            ppRegisterLabelSet(set);
        LabelWizardTest::TearDown();
    }
};

TEST_F(NoLabels, OkStaysDisabledAndNothingIsShown) {
    QWidget* w = OpenDialog();
    EXPECT_TRUE(ComboItems(w, "cbxFamilies").isEmpty());
    EXPECT_EQ(Child<QListWidget>(w, "lbxLabels")->count(), 0);
    // Without a family there is no label to select, and OK goes by whether a label is shown.
    EXPECT_FALSE(dialog->LabelShown());
    EXPECT_FALSE(OkEnabled(w));
    EXPECT_EQ(LabelText(w, "lblTypeValue"), "");
}

// --- the wizard ----------------------------------------------------------------------------

class LabelWizard : public LabelWizardTest {
protected:
    // The handler reads "supplied" when the event fires, not when it is attached, so a test may
    // call SupplyReport at any time before OK. Left null, it plays a designer that hands over no
    // report.
    void SetUp() override {
        LabelWizardTest::SetUp();
        wizard = NewObject<TppLabelTemplateWizard>(nullptr);
        wizard->OnCreateReport = TppCreateReportEvent::FromFunction(
            [this](TObject*, const QString& dataName, TObject*& made) {
                ++asked;
                askedDataName = dataName;
                made = supplied;
            });
    }
    // The wizard goes before the report, since it may still hold a pointer to it. The report is
    // the test's to free; a test that frees it itself sets "supplied" to null.
    void TearDown() override {
        if (wizard) wizard->Free();
        if (supplied) supplied->Free();
        LabelWizardTest::TearDown();
    }

    // A report with the bands a user's report may have.
    void SupplyReport() {
        auto* report = NewObject<TppReport>(nullptr);
        NewObject<TppTitleBand>(report)->SetReport(report);
        NewObject<TppHeaderBand>(report)->SetReport(report);
        report->DetailBand();
        NewObject<TppFooterBand>(report)->SetReport(report);
        NewObject<TppSummaryBand>(report)->SetReport(report);
        supplied = report;
    }

    TppLabelTemplateWizard* wizard = nullptr;
    TComponent* supplied = nullptr;
    int asked = 0;
    // Starts with a text the wizard does not pass, so an empty data name can be told from a
    // handler that was not called.
    QString askedDataName = QStringLiteral("unset");
};

TEST_F(LabelWizard, CancelEscapeAndTheCloseButtonReturnFalseAndAskForNoReport) {
    SupplyReport();
    enum class Way {
        Cancel,
        Escape,
        CloseButton
    };
    // The same wizard runs three times in a row, so a cancelled run must leave nothing behind that
    // disturbs the next one.
    for (Way way : {Way::Cancel, Way::Escape, Way::CloseButton}) {
        ModalDriver driver([&](QWidget* w) {
            // The wizard gave the dialog its captions from the library texts.
            EXPECT_EQ(w->windowTitle(), "Label Templates");
            EXPECT_EQ(Child<QRadioButton>(w, "rbDotMatrix")->text(), "Dot Matrix");
            EXPECT_EQ(LabelText(w, "lblProducts"), "Products");
            if (way == Way::Escape)
                Escape(w);
            else if (way == Way::CloseButton)
                w->close(); // the window system's close request
            else
                Click(w, "btnCancel");
        });
        EXPECT_FALSE(wizard->Execute()) << int(way);
        EXPECT_TRUE(driver.Done());
    }
    // Counted over all three rounds: a report was ready each time, yet the event did not fire.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(wizard->Dialog(), nullptr);
    EXPECT_EQ(wizard->GetReport(), nullptr);
}

TEST_F(LabelWizard, OkWithoutAReportFromTheDesignerIsNoSuccess) {
    // OK works without choosing anything, because the dialog opens with its first label already
    // shown.
    ModalDriver driver([&](QWidget* w) { Click(w, "btnOK"); });
    EXPECT_FALSE(wizard->Execute());
    // The event did fire once, but "supplied" is null, so the run counts as failed even though the
    // user pressed OK. FinishAction stays 0, where a successful run ends with 1.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(askedDataName, "");
    EXPECT_EQ(wizard->FinishAction, 0);
    EXPECT_EQ(wizard->GetReport(), nullptr);
}

TEST_F(LabelWizard, OkTurnsTheSuppliedReportIntoTheChosenSheet) {
    SupplyReport();
    // Two separate steps, so that the click on the label has finished before OK takes the choice.
    ModalDriver driver(std::vector<ModalDriver::Step>{
        [](QWidget* w) { ClickLabel(w, QStringLiteral("5160 - Address")); },
        [](QWidget* w) { Click(w, "btnOK"); }});
    ASSERT_TRUE(wizard->Execute());
    EXPECT_EQ(wizard->FinishAction, 1);
    ASSERT_EQ(wizard->GetReport(), supplied);
    auto* report = static_cast<TppReport*>(supplied);
    TppPageDef* page = report->PrinterSetup()->PageDef();
    // Letter is 8.5 by 11 inches, which makes 215900 by 279400 at 25400 to the inch. The height
    // may be off by one unit, which leaves room for rounding.
    EXPECT_EQ(page->mmWidth(), 215900);
    EXPECT_NEAR(page->mmHeight(), 279400, 1);
    EXPECT_EQ(page->mmMarginTop(), 12700);
    EXPECT_EQ(page->mmMarginBottom(), 6350);
    EXPECT_EQ(page->mmMarginLeft(), 4826);
    EXPECT_EQ(report->Columns(), 3);
    EXPECT_EQ(report->ColumnPositions()->Count(), 3);
    // The label's width of 2.63 inches: 2.63 x 25400 = 66802.
    EXPECT_EQ(report->mmColumnWidth(), 66802);
    // The tray preselected in the dialog, the last manual bin from SetUp, reaches the report
    // although no step touched it.
    EXPECT_EQ(report->PrinterSetup()->BinName(), "Manual Envelope");
    // Only the detail band stays, with the column bands three columns bring.
    QStringList bands;
    for (int i = 0; i < report->BandCount(); ++i)
        bands << report->Bands(i)->ClassName();
    EXPECT_EQ(bands, (QStringList{"TppColumnHeaderBand", "TppDetailBand", "TppColumnFooterBand"}));
    // One inch, the height of label 5160.
    EXPECT_EQ(report->DetailBand()->mmHeight(), 25400);
    // The dialog is gone; the report is the designer's, and the wizard forgets it when it goes.
    EXPECT_EQ(wizard->Dialog(), nullptr);
    // Frees the report while the wizard is still alive, to see that the wizard drops its pointer.
    // Clearing "supplied" keeps TearDown from freeing the report again.
    supplied->Free();
    supplied = nullptr;
    EXPECT_EQ(wizard->GetReport(), nullptr);
}

TEST_F(LabelWizard, IsListedAfterTheBlankReportWizardWithItsText) {
    TppClassEntries entries;
    ppGetReportWizardList(entries);
    ASSERT_FALSE(entries.empty());
    // Only the last entry is looked at, so the test does not depend on how many wizards come
    // before it.
    EXPECT_EQ(entries.back().Class, TppLabelTemplateWizard::StaticClass());
    EXPECT_EQ(entries.back().Caption, "Label Templates");
    EXPECT_EQ(TppWizard::GetBitmapName(TppLabelTemplateWizard::StaticClass()), "TPPREPORTWIZARD");
}

TEST_F(NoLabels, TheWizardCannotBeConfirmedWithoutALabel) {
    // The NoLabels fixture has no wizard of its own, so the wizard and its counter are local and
    // the test frees the wizard at the end.
    auto* wizard_ = NewObject<TppLabelTemplateWizard>(nullptr);
    int asked = 0;
    wizard_->OnCreateReport =
        TppCreateReportEvent::FromFunction([&](TObject*, const QString&, TObject*&) { ++asked; });
    // The disabled OK does nothing; Enter in the label list neither; the user can only cancel.
    ModalDriver driver(std::vector<ModalDriver::Step>{[](QWidget* w) { Click(w, "btnOK"); },
                                                      [](QWidget* w) {
                                                          QWidget* list = Child(w, "lbxLabels");
                                                          list->setFocus();
                                                          QTest::keyClick(list, Qt::Key_Return);
                                                      },
                                                      [](QWidget* w) { Escape(w); }});
    EXPECT_FALSE(wizard_->Execute());
    // Only Escape may end the dialog. Had OK or Return closed it, the steps after that would have
    // had no dialog to work on.
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(asked, 0);
    wizard_->Free();
}

} // namespace
