/*
 * Checks how a report's column count, column widths and column bands follow one another on a page
 * 200 mm wide, and which changes ask first when components would be lost. Widths go in as
 * millimetres and are compared in thousandths, so 60 reads back as 60000. SetUp fixes the units
 * and the paper, because the expected numbers are worked out from them. Tests that reckon with a
 * question attach a recording designer and set the answer before the change, then compare the
 * texts collected in asked and look at what is left on the form.
 */
#include "report_fixtures.h"

#include "platform/core/lists.h"
#include "platform/ui/forms.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printersetup.h"

namespace {

// A page whose printable width is 200 mm.
class ReportColumns : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        report->SetUnits(utMillimeters);
        TppPrinterSetup* setup = report->PrinterSetup();
        setup->SetPaperName(QStringLiteral("Custom"));
        setup->SetPaperWidth(220);
        setup->SetMarginLeft(10);
        setup->SetMarginRight(10);
        // 220 - 10 - 10 = 200 mm, stored as 200000. A fatal failure here keeps the test body from
        // running on a wrong page.
        ASSERT_EQ(setup->PageDef()->GetPrintableWidth(), 200000);
    }

    void Attach() {
        auto* designer = NewObject<TRecordingDesigner>(form.get());
        report->SetReportDesigner(designer);
    }
    // Walks the whole band list, so a second band of the same type shows up as 2.
    int CountType(int type) const {
        int n = 0;
        for (int i = 0; i < report->BandCount(); ++i)
            if (report->Bands(i)->GetBandType() == type) ++n;
        return n;
    }
};

TEST_F(ReportColumns, ColumnsBelowOneStoreOne) {
    for (int value : {0, -3}) {
        report->SetColumns(value);
        EXPECT_EQ(report->Columns(), 1);
    }
}

TEST_F(ReportColumns, TwoColumnsAddExactlyOneColumnHeaderAndFooter) {
    report->SetColumns(2);
    EXPECT_EQ(report->mmColumnWidth(), 100000);
    EXPECT_EQ(CountType(ppbtColumnHeader), 1);
    EXPECT_EQ(CountType(ppbtColumnFooter), 1);
    report->SetColumns(3); // from more than one: no further bands
    EXPECT_EQ(CountType(ppbtColumnHeader), 1);
    // 200000 / 3 with the fraction dropped.
    EXPECT_EQ(report->mmColumnWidth(), 66666);
}

TEST_F(ReportColumns, BackToOneColumnAsksOnlyWhenTheColumnBandsHoldComponents) {
    report->SetColumns(2);
    Attach();
    // Cancel is the answer on purpose: had the empty column bands led to a question, the change
    // would be refused and the count below would not be 0.
    AnswerMessages(mrCancel);
    report->SetColumns(1);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(CountType(ppbtColumnHeader), 0);
    EXPECT_EQ(report->mmColumnWidth(), 200000);

    report->SetColumns(2);
    // A component in the footer alone gives text 295; once the header holds one too, the text is
    // 293.
    TtsLabel::Make(report->GetBand(ppbtColumnFooter, 0), "Label1");
    report->SetColumns(1);
    EXPECT_EQ(asked, QStringList({ppGetLanguageText(295)}));
    EXPECT_EQ(report->Columns(), 2) << "refused: nothing changes";
    EXPECT_EQ(report->mmColumnWidth(), 100000);
    EXPECT_EQ(CountType(ppbtColumnFooter), 1);

    TtsLabel::Make(report->GetBand(ppbtColumnHeader, 0), "Label2");
    AnswerMessages(mrOk);
    report->SetColumns(1);
    EXPECT_EQ(asked.last(), ppGetLanguageText(293));
    EXPECT_EQ(report->Columns(), 1);
    EXPECT_EQ(CountType(ppbtColumnFooter), 0);
    EXPECT_EQ(form->FindComponent("Label1"), nullptr);
}

struct WidthCase {
    const char* name;
    int columns;
    float width; // mm
    int expectedColumns;
    int expectedWidth;
};

class ColumnWidths : public ReportColumns, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ColumnWidths, FitThePage) {
    const WidthCase& c = GetParam();
    report->SetColumns(c.columns);
    // The count is set before the width because the width can lower it: three columns of 80 mm
    // need 240 mm, so two remain at 80000, while three of 50 mm need 150 and all stay.
    report->SetColumnWidth(c.width);
    EXPECT_EQ(report->Columns(), c.expectedColumns);
    EXPECT_EQ(report->mmColumnWidth(), c.expectedWidth);
}

INSTANTIATE_TEST_SUITE_P(Report, ColumnWidths,
                         ::testing::Values(WidthCase{"WiderThanThePage", 1, 250, 1, 200000},
                                           WidthCase{"ZeroOnTwoColumns", 2, 0, 1, 0},
                                           WidthCase{"TwoFitOfThree", 3, 80, 2, 80000},
                                           WidthCase{"AllFit", 3, 50, 3, 50000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportColumns, ComponentsBeyondANarrowerColumnGoOnlyWhenConfirmed) {
    report->SetColumns(2);
    Attach();
    // The two positions lie on either side of the coming 60000 limit.
    TtsLabel* inside = TtsLabel::Make(report->Bands(1), "Inside", 40000);
    TtsLabel* beyond = TtsLabel::Make(report->Bands(1), "Beyond", 70000);
    // The page header is as wide as the page: not beyond.
    TtsLabel* header = TtsLabel::Make(report->GetBand(ppbtHeader, 0), "Header1", 70000);
    (void)inside;
    (void)header;
    AnswerMessages(mrCancel);
    report->SetColumnWidth(60);
    EXPECT_EQ(asked, QStringList({ppGetLanguageText(292)}));
    EXPECT_EQ(report->mmColumnWidth(), 100000);
    EXPECT_EQ(form->FindComponent("Beyond"), beyond);

    AnswerMessages(mrOk);
    report->SetColumnWidth(60);
    EXPECT_EQ(report->mmColumnWidth(), 60000);
    // Looked up by name, since the pointer no longer leads to a live label once it is removed.
    EXPECT_EQ(form->FindComponent("Beyond"), nullptr);
    EXPECT_NE(form->FindComponent("Inside"), nullptr);
    EXPECT_NE(form->FindComponent("Header1"), nullptr);
}

TEST_F(ReportColumns, ANarrowerPageIsRefusedWhenComponentsWouldBeLost) {
    Attach();
    TtsLabel::Make(report->Bands(0), "Wide", 150000);
    AnswerMessages(mrCancel);
    // 150 - 10 - 10 leaves 130 mm, short of the label at 150000.
    report->PrinterSetup()->SetPaperWidth(150);
    EXPECT_EQ(asked, QStringList({ppGetLanguageText(328)}));
    EXPECT_EQ(report->PrinterSetup()->PageDef()->GetPrintableWidth(), 200000);
    EXPECT_NE(form->FindComponent("Wide"), nullptr);
}

TEST_F(ReportColumns, PositionsAreStoredInThousandthsAndShownInUnits) {
    TStringList shown;
    shown.Add("12.5");
    shown.Add("not a number");
    report->SetColumnPositions(&shown);
    // The stream sees what is stored.
    report->IncludeState(csWriting);
    // 12.5 mm becomes 12500, and text that is no number becomes 0.
    EXPECT_EQ(report->ColumnPositions()->ToStringList(), QStringList({"12500", "0"}));
    report->ExcludeState(csWriting);
    EXPECT_EQ(report->ColumnPositions()->ToStringList(), QStringList({"12.5", "0"}));
    report->SetUnits(utInches);
    // 12.5 / 25.4 = 0.49213, shown with four decimals.
    EXPECT_EQ(report->ColumnPositions()->Get(0), "0.4921");
}

} // namespace
