// The ranges a page declares for its size and margins, in thousandths of a millimetre and in
// the setup's units, and a length's range carried into a unit: bounds shown with seven
// significant digits at most, each taken when typed.

#include "report/foundation/pagedef.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/units.h"
#include "report/foundation/valuerange.h"

#include <gtest/gtest.h>

namespace {

// Each bound as a refusal shows it, read back as a dialog reads it, converts back inside
// the range.
void ExpectBoundsTaken(const TValueRange& mm, TppUnitType unit, const char* why) {
    const TValueRange range = ppRangeInUnits(mm, unit, ppAxisHorizontal, nullptr);
    for (double bound : {range.Least, range.Most}) {
        const QString shown = ppRangeBoundText(bound);
        bool ok = false;
        const float typed = shown.toFloat(&ok);
        ASSERT_TRUE(ok) << why << ": " << shown.toStdString();
        EXPECT_TRUE(range.Holds(typed)) << why << ": " << shown.toStdString();
        const int back = ppUnitsToMMThousandths(unit, ppAxisHorizontal, nullptr, typed);
        EXPECT_TRUE(mm.Holds(back)) << why << ": " << shown.toStdString() << " is " << back;
    }
}

TEST(LengthRangeInUnits, NamesBoundsThatAreTakenInEveryUnit) {
    struct Case {
        const char* why;
        TValueRange mm;
        TppUnitType unit;
        TValueRange expected;
    };
    const Case cases[] = {
        {"the longest length in inches",
         {-ppMaxMMLength, ppMaxMMLength},
         utInches,
         {-129.0037, 129.0037}},
        {"a tenth of an inch and a Letter page (279401) less its margins",
         {2540, 264161},
         utInches,
         {0.1, 10.4}},
        {"10.4 in would read back as 264161", {2540, 264160}, utInches, {0.1, 10.3999}},
        {"millimetres", {2540, 264160}, utMillimeters, {2.54, 264.16}},
        {"thousandths", {1, 3276700}, utMMThousandths, {1, 3276700}},
    };
    for (const Case& c : cases) {
        const TValueRange range = ppRangeInUnits(c.mm, c.unit, ppAxisHorizontal, nullptr);
        EXPECT_FLOAT_EQ(range.Least, c.expected.Least) << c.why;
        EXPECT_FLOAT_EQ(range.Most, c.expected.Most) << c.why;
        ExpectBoundsTaken(c.mm, c.unit, c.why);
    }
    for (TppUnitType unit : {utScreenPixels, utInches, utMillimeters, utMMThousandths})
        for (const TValueRange& mm : {TValueRange{-ppMaxMMLength, ppMaxMMLength},
                                      TValueRange{12345, 54321}, TValueRange{0, 7}})
            ExpectBoundsTaken(mm, unit, "any");
}

// Letter with half-inch margins, in inches.
struct LetterSetup : ::testing::Test {
    void SetUp() override {
        setup.SetUnits(utInches);
        setup.SetPaperWidth(8.5f);
        setup.SetPaperHeight(11);
        for (auto set : {&TppPrinterSetup::SetMarginLeft, &TppPrinterSetup::SetMarginRight,
                         &TppPrinterSetup::SetMarginTop, &TppPrinterSetup::SetMarginBottom})
            (setup.*set)(0.5f);
    }
    TValueRange Declared(const char* name) {
        const TPropInfo* prop = setup.ClassType()->FindProperty(QLatin1String(name));
        TValueRange range;
        EXPECT_TRUE(prop && prop->Range(&setup, range)) << name;
        return range;
    }
    TppPrinterSetup setup;
};

TEST_F(LetterSetup, MarginsLeaveATenthOfAnInchAndPapersHoldTheirMargins) {
    struct Case {
        const char* property;
        double least;
        double most;
    };
    const Case cases[] = {
        {"MarginTop", 0, 10.4},  {"MarginBottom", 0, 10.4},     {"MarginLeft", 0, 7.9},
        {"MarginRight", 0, 7.9}, {"PaperWidth", 1.1, 129.0037}, {"PaperHeight", 1.1, 129.0037},
    };
    for (const Case& c : cases) {
        const TValueRange range = Declared(c.property);
        EXPECT_FLOAT_EQ(range.Least, c.least) << c.property;
        EXPECT_FLOAT_EQ(range.Most, c.most) << c.property;
    }
    // The page's own values agree, in thousandths.
    const TppPageDef* page = setup.PageDef();
    EXPECT_EQ(page->mmMarginTopRange(), (TValueRange{0, page->mmHeight() - 12700.0 - 2540}));
    EXPECT_EQ(page->mmWidthRange(), (TValueRange{27940, ppMaxMMLength}));
    QString refusal;
    const TPropInfo* top = setup.ClassType()->FindProperty(QStringLiteral("MarginTop"));
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(ppPropertyTakes(&setup, *top, 10.5, &refusal, QStringLiteral("Top")));
    EXPECT_EQ(refusal, "Top must lie between 0 and 10.4.");
}

// Margins a damaged layout left wider than the page: no size is refused for them alone, and
// the margins may still be made smaller.
TEST(PageDefRanges, MarginsWiderThanThePageLeaveAWayBack) {
    TppPageDef page;
    page.SetmmWidth(100000);
    page.SetmmMarginLeft(ppMaxMMLength);
    page.SetmmMarginRight(ppMaxMMLength);
    EXPECT_EQ(page.mmWidthRange(), (TValueRange{ppMaxMMLength, ppMaxMMLength}));
    EXPECT_EQ(page.mmMarginLeftRange(), (TValueRange{0, 0}));
    EXPECT_TRUE(page.mmMarginLeftRange().Holds(0));
}

} // namespace
