// The editor's rules without its window: the mail-merge tag it writes, read back by the rich
// text component's own tag reader; the formats and aliases that reader cannot carry; the
// ruler's marker places and the indents a dragged marker gives back; the sizes the size box
// accepts.

#include "rtfeditor_fixtures.h"

#include "designer/core/fontsizes.h"
#include "designer/tools/rtfeditor/rtfeditorrules.h"
#include "platform/richtext/richedit.h"
#include "report/components/richtext/mailmerge.h"
#include "report/components/richtext/richeditclass.h"

namespace {

struct TagCase {
    const char* name;
    TppMergeTagField field;
    const char* tag;
};

void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.name;
}

class MergeTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(MergeTag, IsWrittenWithTheAttributesItNeedsAndReadBackAsWritten) {
    const TagCase& c = GetParam();
    const QString tag = ppBuildMergeTag(c.field);
    EXPECT_EQ(tag, QString::fromUtf8(c.tag));
    const TppMergeInfo info = TppMailMerge::ParseMergeTag(tag);
    EXPECT_EQ(info.DisplayFormat, c.field.DisplayFormat);
    EXPECT_EQ(info.FieldName, c.field.Alias);
    const bool own =
        c.field.PipelineName == c.field.ReportPipelineName && !c.field.ReportPipelineName.isEmpty();
    EXPECT_EQ(info.DataPipeline, own ? QString() : c.field.PipelineName);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MergeTag,
    ::testing::Values(
        TagCase{"OwnPipelineWithFormat",
                {"plCustomers", "plCustomers", "Amount", "#,0.00"},
                "<dbtext displayformat='#,0.00'>Amount</dbtext>"},
        TagCase{"OtherPipelineWithoutFormat",
                {"plOrders", "plCustomers", "Item", ""},
                "<dbtext datapipeline='plOrders'>Item</dbtext>"},
        TagCase{"ReportWithoutPipeline",
                {"plOrders", "", "Customer Name", "Yes;No"},
                "<dbtext datapipeline='plOrders' displayformat='Yes;No'>Customer Name</dbtext>"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProblemCase {
    const char* name;
    const char* alias;
    const char* format;
    const char* mentions; // empty when the field can be written
};

void PrintTo(const ProblemCase& c, std::ostream* os) {
    *os << c.name;
}

class MergeTagProblem : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(MergeTagProblem, RefusesWhatTheTagReaderCannotCarry) {
    const ProblemCase& c = GetParam();
    const QString problem = ppMergeTagProblem(
        {"plCustomers", "plCustomers", QString::fromUtf8(c.alias), QString::fromUtf8(c.format)});
    if (*c.mentions == '\0') {
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    } else {
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.mentions))) << problem.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MergeTagProblem,
    ::testing::Values(ProblemCase{"QuotedCurrency", "Amount", "#,##0.00 'USD'", "single quote"},
                      ProblemCase{"QuotedHours", "Start", "hh 'h'", "single quote"},
                      ProblemCase{"LessThanInAlias", "Less<More", "", "Less<More"},
                      ProblemCase{"GreaterThanInAlias", "A>B", "0.00", "A>B"},
                      ProblemCase{"DoubleQuoteIsFine", "Amount", "0.00 \"kg\"", ""},
                      ProblemCase{"PlainField", "Customer Name", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The tags the editor writes print the formatted value through the component's reader; the
// refused ones show why: read back, a quote in the format ends the attribute early.
TEST_F(RtfEditorTest, TheWrittenTagMergesTheFormattedValueWhereAQuotedFormatWouldNot) {
    customers->Open();
    customers->First();
    const TOwned<TCustomRichEdit> edit(ppCreateRichEdit(nullptr));
    edit->LoadPlainText(QStringLiteral("Due: ") +
                        ppBuildMergeTag({"plCustomers", "plCustomers", "Amount", "#,0.00"}) +
                        QStringLiteral(" by ") +
                        ppBuildMergeTag({"plOrders", "plCustomers", "Item", ""}));
    orders->SetRecords({{Variant(QStringLiteral("Lot 12"))}});
    orders->Open();
    orders->First();
    TppMailMerge::MergeDBTextTags(edit.get(), customers, report);
    EXPECT_EQ(edit->Text(), QStringLiteral("Due: 1,250.00 by Lot 12"));

    const QString quoted = QStringLiteral("<dbtext displayformat='#,##0.00 'USD''>Amount</dbtext>");
    EXPECT_NE(TppMailMerge::ParseMergeTag(quoted).DisplayFormat, QStringLiteral("#,##0.00 'USD'"));
}

struct RulerCase {
    const char* name;
    int first;
    int left;
    int right;
    int width;
    TppRulerMarkers markers;
};

void PrintTo(const RulerCase& c, std::ostream* os) {
    *os << c.name;
}

class RulerMarkers : public ::testing::TestWithParam<RulerCase> {};

TEST_P(RulerMarkers, StandWhereTheIndentsSayAndGiveThemBackWhenReleasedInPlace) {
    const RulerCase& c = GetParam();
    const TppRulerMarkers m = ppRulerMarkersFor(c.first, c.left, c.right, c.width);
    EXPECT_EQ(m.FirstIndentLeft, c.markers.FirstIndentLeft);
    EXPECT_EQ(m.LeftIndentLeft, c.markers.LeftIndentLeft);
    EXPECT_EQ(m.RightIndentLeft, c.markers.RightIndentLeft);
    // Grabbed in the middle and let go where it stands, a marker changes nothing.
    const int offset = kRulerMarkerWidth / 2;
    const int first = ppFirstIndentFromMarker(m.FirstIndentLeft, offset);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(ppLeftIndentFromMarker(m.LeftIndentLeft, offset, first), c.left);
    EXPECT_EQ(ppRightIndentFromMarker(m.RightIndentLeft, offset, c.width), c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Indents, RulerMarkers,
    ::testing::Values(
        RulerCase{"None", 0, 0, 0, 600, {2, 2, 586}},
        // 36 pt = 48 px; 18 + 36 = 54 pt = 72 px; (12 + 6) pt = 24 px from the right.
        RulerCase{"HalfInch", 36, 18, 12, 600, {50, 74, 570}},
        // 3 pt = 4 px exactly; 4.5 pt would be 6 px; 1.5 pt (2 px) from 9 pt on the right.
        RulerCase{"SmallSteps", 3, 6, 3, 400, {6, 14, 382}},
        // A hanging indent: the other lines start left of the first.
        RulerCase{"Hanging", 27, -18, 0, 500, {38, 14, 486}}),
    [](const auto& info) { return std::string(info.param.name); });

// Indents that reach past the ruler's ends put their markers at the ends, whole, where they
// can be grabbed.
TEST(RulerMarkers, StayOnTheRulerWhateverTheIndents) {
    const struct {
        const char* name;
        int first, left, right, width;
        TppRulerMarkers markers;
    } cases[] = {
        // 600 pt to the left is 800 px: the marker stops 8 px (its width) before the end.
        {"LeftBeyondTheEnd", 0, 600, 0, 600, {2, 592, 586}},
        {"FirstBeforeTheStart", -30, 30, 0, 600, {0, 2, 586}},
        {"RightBeyondTheEnd", 0, 0, -100, 600, {2, 2, 592}},
        {"RightBeyondTheStart", 0, 0, 1000, 600, {2, 2, 0}},
        {"NoRoomAtAll", 36, 18, 12, 4, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const TppRulerMarkers m = ppRulerMarkersFor(c.first, c.left, c.right, c.width);
        EXPECT_EQ(m.FirstIndentLeft, c.markers.FirstIndentLeft) << c.name;
        EXPECT_EQ(m.LeftIndentLeft, c.markers.LeftIndentLeft) << c.name;
        EXPECT_EQ(m.RightIndentLeft, c.markers.RightIndentLeft) << c.name;
    }
    EXPECT_EQ(ppMarkerLeftOnRuler(-1, 600), 0);
    EXPECT_EQ(ppMarkerLeftOnRuler(592, 600), 592);
    EXPECT_EQ(ppMarkerLeftOnRuler(593, 600), 592);
}

TEST(RulerMarkerRelease, RoundsHalvesToEven) {
    // (8 + 4 - 6) * 3/4 = 4.5 -> 4; (10 + 4 - 6) * 3/4 = 6; (7 + 4 - 6) * 3/4 = 3.75 -> 4.
    EXPECT_EQ(ppFirstIndentFromMarker(8, 4), 4);
    EXPECT_EQ(ppFirstIndentFromMarker(10, 4), 6);
    EXPECT_EQ(ppFirstIndentFromMarker(7, 4), 4);
    // (14 - 6) * 3/4 - 6: 0; 2 px further: 7.5 -> 8, minus 6.
    EXPECT_EQ(ppLeftIndentFromMarker(10, 4, 6), 0);
    EXPECT_EQ(ppLeftIndentFromMarker(12, 4, 6), 2);
}

TEST(FontSizeBox, TakesTheSizesAFontTakesAndSaysWhyItRefusesOthers) {
    const QString range = QStringLiteral("Font Size must lie between 1 and 1638.");
    const struct {
        const char* text;
        std::optional<int> size; // none: refused with the range, an empty box too
    } cases[] = {{"12", 12},
                 {" 14 ", 14},
                 {"1", 1},
                 {"1638", 1638},
                 {"", std::nullopt},
                 {"  ", std::nullopt},
                 {"0", std::nullopt},
                 {"-3", std::nullopt},
                 {"1639", std::nullopt},
                 {"2000", std::nullopt},
                 {"99999999999", std::nullopt},
                 {"1x", std::nullopt},
                 {"10.5", std::nullopt},
                 {"abc", std::nullopt}};
    for (const auto& c : cases) {
        QString refusal;
        EXPECT_EQ(ppTypedFontSize(QString::fromUtf8(c.text), &refusal), c.size) << c.text;
        EXPECT_EQ(refusal, c.size ? QString() : range) << c.text;
    }
}

} // namespace
