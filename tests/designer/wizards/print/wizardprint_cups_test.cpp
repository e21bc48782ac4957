// One report per layout built by the wizard, printed to the private print server's queue and
// read back with pdftotext -bbox: labels and values stand where the build placed them, above
// (or beside) each other as the layout says, and a group's value prints once.

#include "devices_fixtures.h"

#include "designer/wizards/wizardbuild.h"
#include "designer/wizards/wizardstartup.h"
#include "report/components/text/label.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/band.h"
#include "report/model/data/field.h"
#include "report/model/report/report.h"
#include "tests/support/foundation_environment.h"

#include <algorithm>
#include <gtest/gtest.h>

// libcups leaks a few strings each time Qt's print plugin marks the options of a queue made
// from a printer description.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_ppdCacheCreateWithPPD\n";
}

[[maybe_unused]] static const bool wizardsStarted =
    rlAddLayerStartup(&ppWizardsStartup, &ppWizardsShutdown);

namespace {

// The page's left margin (SetA4Page).
constexpr int kMarginLeft = 10000;

class WizardPrint : public DeviceReportTest,
                    public ::testing::WithParamInterface<TppReportLayoutType> {
protected:
    void SetUp() override {
        DeviceReportTest::SetUp();
        if (!queue_.ReceiveOrSkip(report)) return;
        TppTestPipeline* pipeline =
            Make("plCustomers", {{"Name"}, {"City"}, {"Region"}, {"Amount", dtInteger}},
                 {{Variant(QStringLiteral("Vantorin")), Variant(QStringLiteral("Oslo")),
                   Variant(QStringLiteral("North")), Variant(120)},
                  {Variant(QStringLiteral("Quorvex")), Variant(QStringLiteral("Bergen")),
                   Variant(QStringLiteral("North")), Variant(75)},
                  {Variant(QStringLiteral("Marlow")), Variant(QStringLiteral("Lyon")),
                   Variant(QStringLiteral("South")), Variant(300)}},
                 false);
        report->SetDataPipeline(pipeline);
        for (int i = 0; i < pipeline->GetFieldCount(); ++i)
            fields_.push_back(pipeline->Fields(i));
        fields_[3]->SetAlignment(taRightJustify);
    }

    QString BuildAndPrint(TppReportLayoutType layout, TppReportStyleType style) {
        TppWizardChoices choices;
        choices.SelectedFields = fields_;
        choices.GroupFields = {fields_[2]};
        choices.Orders = ppWizardOrdersFromLists(choices.SelectedFields, choices.GroupFields);
        choices.Layout = layout;
        choices.Style = style;
        choices.DataName = QStringLiteral("Customers");
        report->EnsureDefaultBands();
        ppBuildWizardReport(report, choices);
        report->Print();
        return queue_.WaitForPdf();
    }

    TppComponent* Find(const QString& caption, bool label) const {
        for (int b = 0; b < report->BandCount(); ++b) {
            TppBand* band = report->Bands(b);
            for (int i = 0; i < band->GetObjectCount(); ++i) {
                TppComponent* c = band->GetObjects(i);
                if (label ? (c->InheritsFrom(TppLabel::StaticClass()) && c->Caption() == caption)
                          : c->DataField() == caption)
                    return c;
            }
        }
        return nullptr;
    }

    // Top to bottom.
    static std::vector<TPdfWord> Words(const std::vector<TPdfWord>& all, const QString& text) {
        std::vector<TPdfWord> found;
        for (const TPdfWord& w : all)
            if (w.Text == text) found.push_back(w);
        std::sort(found.begin(), found.end(), [](const TPdfWord& a, const TPdfWord& b) {
            return std::pair(a.Top, a.Left) < std::pair(b.Top, b.Left);
        });
        return found;
    }

    static double LeftOf(const TppComponent* c) {
        return (kMarginLeft + c->mmLeft()) * kPointsPerThousandth;
    }

    TMarginsQueue queue_;
    std::vector<TppField*> fields_;
};

TEST_P(WizardPrint, LabelsAndValuesStandWhereTheBuildPutThem) {
    const TppReportLayoutType layout = GetParam();
    const QString pdf = BuildAndPrint(layout, rsCorporate);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), "1");
    const std::vector<TPdfWord> words = PdfWords(pdf, 1);
    ASSERT_EQ(Words(words, QStringLiteral("Customers")).size(), 1u);

    // Labels in the detail band or a group header print again with each record or group:
    // every time where the build put them; the first is the one above the first record.
    const std::vector<TPdfWord> nameLabel = Words(words, QStringLiteral("Name"));
    const std::vector<TPdfWord> cityLabel = Words(words, QStringLiteral("City"));
    ASSERT_FALSE(nameLabel.empty());
    ASSERT_EQ(cityLabel.size(), nameLabel.size());
    for (size_t i = 0; i < nameLabel.size(); ++i) {
        EXPECT_NEAR(nameLabel[i].Left, LeftOf(Find(QStringLiteral("Name"), true)), 1.5);
        EXPECT_NEAR(cityLabel[i].Left, LeftOf(Find(QStringLiteral("City"), true)), 1.5);
    }

    // Every record's name in its column; the group's value once per group.
    const double nameLeft = LeftOf(Find(QStringLiteral("Name"), false));
    double lastTop = 0;
    for (const char* value : {"Vantorin", "Quorvex", "Marlow"}) {
        SCOPED_TRACE(value);
        const std::vector<TPdfWord> found = Words(words, QString::fromLatin1(value));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NEAR(found[0].Left, nameLeft, 1.5);
        EXPECT_GT(found[0].Top, lastTop);
        lastTop = found[0].Top;
    }
    EXPECT_EQ(Words(words, QStringLiteral("North")).size(), 1u);
    EXPECT_EQ(Words(words, QStringLiteral("South")).size(), 1u);
    EXPECT_NEAR(Words(words, QStringLiteral("North"))[0].Left,
                LeftOf(Find(QStringLiteral("Region"), false)), 1.5);

    const TPdfWord first = Words(words, QStringLiteral("Vantorin"))[0];
    if (layout == rlVertical) {
        // Label and value share their line, the value right of the label.
        EXPECT_NEAR(first.Top, nameLabel[0].Top, 2.0);
        EXPECT_GT(first.Left, nameLabel[0].Right);
    } else {
        EXPECT_GT(first.Top, nameLabel[0].Bottom);
        // The labels of one row read left to right in selection order.
        EXPECT_NEAR(cityLabel[0].Top, nameLabel[0].Top, 1.0);
        EXPECT_LT(nameLabel[0].Right, cityLabel[0].Left);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, WizardPrint,
                         ::testing::Values(rlVertical, rlTabular, rlStepped, rlBlock, rlOutline1,
                                           rlOutline2, rlAlignLeft1, rlAlignLeft2));

using WizardPrintFonts = WizardPrint;

TEST_F(WizardPrintFonts, TheCompactStylePrintsWithTheCondensedFace) {
    const QString pdf = BuildAndPrint(rlTabular, rsCompact);
    ASSERT_FALSE(pdf.isEmpty());
    const QString fonts = QString::fromUtf8(RunTool(QStringLiteral("pdffonts"), {pdf}));
    EXPECT_TRUE(fonts.contains(QStringLiteral("NimbusSansNarrow"))) << fonts.toStdString();
}

} // namespace
