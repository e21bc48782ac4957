/*
 * Checks how a ruler scale turns a unit and a resolution into tick spacing, and that spacing into
 * ticks with position, length, number and a drawn flag. A table runs each unit through ForUnit and
 * then Ticks, comparing the scale's fields first and the laid-out ticks after. Further tests cover
 * the rounded initial scale, a scrolled ruler, a request for only a far part of a ruler, and the
 * text of the numbers. Positions are expected as index times the fractional spacing, less the
 * scroll offset, rounded once per tick so that errors don't add up.
 */
#include "designer/core/rulerscale.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// Sits outside the unnamed namespace because gtest finds PrintTo by argument-dependent lookup; a
// failed comparison then shows readable ticks instead of raw bytes.
void PrintTo(const TppRulerTick& t, std::ostream* os) {
    *os << "{#" << t.Index << " at " << t.Position << " len " << t.Length << " '"
        << t.Label.toStdString() << "'" << (t.Drawn ? "" : " not drawn") << "}";
}

namespace {

// Numbered ticks fill the whole band; the tables expect 6 for a half tick and 3 for the others.
constexpr int kBand = 13; // the tick band at 96 pixels per inch

struct ScaleCase {
    const char* Why;
    TppUnitType Unit;
    // Matters only to the printer pixel rows; 0 stands for no printer.
    int PrinterPpi;
    int TicksPerLabel;
    double PixelsPerTick;
    // The number at a tick is its index times this: with 60, tick 10 reads 600.
    float ValuePerTick;
    bool HalfTicks;
    std::vector<int> Positions;                      // of the first ticks
    std::vector<int> Lengths;                        // of the same ticks
    std::vector<std::pair<int, std::string>> Labels; // position and number, up to 200
};

// Spacing is the pixels between numbers divided by TicksPerLabel. For millimetres 96 / 2.54 / 4 is
// about 9.449, so ticks 2 and 3 fall at 18.9 and 28.3, giving 19 and 28; adding up a rounded 9
// would give 18 and 27.
const ScaleCase kScales[] = {
    {"inches: a tick every eighth, half-length at the half inch, a number every inch",
     utInches,
     0,
     8,
     12,
     0.125f,
     true,
     {0, 12, 24, 36, 48, 60, 72, 84, 96, 108},
     {13, 3, 3, 3, 6, 3, 3, 3, 13, 3},
     {{0, "0"}, {96, "1"}, {192, "2"}}},
    {"millimetres: 2.5 mm ticks rounded one by one, 10 mm numbers every centimetre, no half "
     "ticks",
     utMillimeters,
     0,
     4,
     96 / 2.54 * 0.25,
     2.5f,
     false,
     {0, 9, 19, 28, 38, 47, 57, 66, 76},
     {13, 3, 3, 3, 13, 3, 3, 3, 13},
     {{0, "0"}, {38, "10"}, {76, "20"}, {113, "30"}, {151, "40"}, {189, "50"}}},
    {"thousandths of a millimetre: thousands with k every centimetre",
     utMMThousandths,
     0,
     5,
     96 / 2.54 / 5,
     2000,
     false,
     {0, 8, 15, 23, 30, 38, 45, 53},
     {13, 3, 3, 3, 3, 13, 3, 3},
     {{0, "0"}, {38, "10k"}, {76, "20k"}, {113, "30k"}, {151, "40k"}, {189, "50k"}}},
    {"screen pixels: ten ticks of 9.6 pixels to the inch, a half tick in between",
     utScreenPixels,
     0,
     10,
     9.6,
     9.6f,
     true,
     {0, 10, 19, 29, 38, 48, 58, 67, 77, 86, 96},
     {13, 3, 3, 3, 3, 6, 3, 3, 3, 3, 13},
     {{0, "0"}, {96, "96"}, {192, "192"}}},
    {"printer pixels of a 600 pixels per inch printer: 600 every inch of screen",
     utPrinterPixels,
     600,
     10,
     9.6,
     60,
     true,
     {0, 10, 19, 29, 38, 48},
     {13, 3, 3, 3, 3, 6},
     {{0, "0"}, {96, "600"}, {192, "1200"}}},
    {"printer pixels without a printer count the screen's",
     utPrinterPixels,
     0,
     10,
     9.6,
     9.6f,
     true,
     {0, 10, 19},
     {13, 3, 3},
     {{0, "0"}, {96, "96"}, {192, "192"}}},
};

TEST(RulerScale, TicksAndNumbersOfEveryUnit) {
    for (const ScaleCase& c : kScales) {
        SCOPED_TRACE(c.Why);
        TppRulerScale s = TppRulerScale::ForUnit(c.Unit, 96, c.PrinterPpi);
        EXPECT_EQ(s.TicksPerLabel, c.TicksPerLabel);
        EXPECT_DOUBLE_EQ(s.PixelsPerTick, c.PixelsPerTick);
        EXPECT_FLOAT_EQ(s.ValuePerTick, c.ValuePerTick);
        EXPECT_EQ(s.HalfTicks, c.HalfTicks);

        std::vector<TppRulerTick> ticks = s.Ticks(0, 300, kBand);
        // Guards the indexing below; a failure here ends the whole test, so later rows are not
        // run.
        ASSERT_GE(ticks.size(), c.Positions.size());
        std::vector<int> positions, lengths;
        for (size_t i = 0; i < c.Positions.size(); ++i) {
            positions.push_back(ticks[i].Position);
            lengths.push_back(ticks[i].Length);
        }
        EXPECT_EQ(positions, c.Positions);
        EXPECT_EQ(lengths, c.Lengths);
        // Gathered from all ticks, not just the listed first ones, so a number at a wrong tick
        // below 200 also fails.
        std::vector<std::pair<int, std::string>> labels;
        for (const TppRulerTick& t : ticks)
            if (!t.Label.isEmpty() && t.Position < 200)
                labels.emplace_back(t.Position, t.Label.toStdString());
        EXPECT_EQ(labels, c.Labels);
        // Every tick but the one at the origin has a line; none lies beyond the ruler.
        EXPECT_FALSE(ticks.front().Drawn);
        EXPECT_TRUE(ticks[1].Drawn);
        EXPECT_LT(ticks.back().Position, 300);
    }
}

TEST(RulerScale, NewRulerCountsWholePixelEighths) {
    TppRulerScale s = TppRulerScale::Initial(100);
    EXPECT_EQ(s.TicksPerLabel, 8);
    EXPECT_EQ(s.PixelsPerTick, 12); // 12.5 rounds to even
    EXPECT_FLOAT_EQ(s.ValuePerTick, 0.125f);
    EXPECT_TRUE(s.HalfTicks);
    // The inches scale itself keeps the fraction.
    EXPECT_DOUBLE_EQ(TppRulerScale::ForUnit(utInches, 100, 0).PixelsPerTick, 12.5);
}

TEST(RulerScale, ScrolledTicksKeepTheirNumbersAndLoseLinesBeforeTheStart) {
    TppRulerScale s = TppRulerScale::ForUnit(utInches, 96, 0);
    std::vector<TppRulerTick> ticks = s.Ticks(100, 100, kBand);
    // Ticks are laid out from the origin; the ones before the scroll offset are not drawn,
    // but the number of the inch that starts before it still is.
    EXPECT_EQ(ticks.front(), (TppRulerTick{0, -100, kBand, "0", false}));
    // Tick 8 lies at 8 * 12 - 100 = -4.
    EXPECT_EQ(ticks[8], (TppRulerTick{8, -4, kBand, "1", false}));
    EXPECT_EQ(ticks[9], (TppRulerTick{9, 8, 3, "", true}));
    EXPECT_EQ(ticks[16], (TppRulerTick{16, 92, kBand, "2", true}));
    // Tick 17 would lie at 17 * 12 - 100 = 104, past the length of 100.
    EXPECT_EQ(ticks.back().Index, 16);
}

TEST(RulerScale, APartFarAlongHoldsTheSameTicksAsTheWholeRulerThere) {
    for (const TppUnitType unit : {utInches, utMillimeters, utScreenPixels, utMMThousandths}) {
        const TppRulerScale s = TppRulerScale::ForUnit(unit, 96, 600);
        // An offset of 37 is no multiple of any spacing here, so the part can't match merely by
        // starting on a tick.
        for (const int scroll : {0, 37}) {
            std::vector<TppRulerTick> whole;
            for (const TppRulerTick& t : s.Ticks(scroll, 2000, kBand))
                if (t.Position >= 1500) whole.push_back(t);
            EXPECT_EQ(s.Ticks(scroll, 2000, kBand, 1500), whole) << unit << " at " << scroll;
        }
        // A part of a ruler as long as the longest band starts where it lies.
        const std::vector<TppRulerTick> far = s.Ticks(0, 2'000'000'000, kBand, 1'999'999'000);
        ASSERT_FALSE(far.empty()) << unit;
        EXPECT_GE(far.front().Position, 1'999'999'000) << unit;
        EXPECT_LT(far.size(), 1000u) << unit;
    }
}

TEST(RulerScale, NumbersFromTenThousandOnAreThousands) {
    struct Case {
        float ValuePerTick;
        int Tick;
        const char* Text;
    };
    // Halves round to even, in thousands too: 5 * 2500 = 12500 gives 12k, 7 * 2500 = 17500 gives
    // 18k, and 4 * 0.125 = 0.5 gives 0.
    for (const Case& c :
         {Case{2000, 4, "8000"}, Case{2000, 5, "10k"}, Case{2000, 7, "14k"}, Case{2500, 5, "12k"},
          Case{2500, 7, "18k"}, Case{0.125f, 12, "2"}, Case{0.125f, 4, "0"}, Case{2.5f, 4, "10"}}) {
        TppRulerScale s;
        s.ValuePerTick = c.ValuePerTick;
        EXPECT_EQ(s.LabelText(c.Tick).toStdString(), c.Text) << c.ValuePerTick << " x " << c.Tick;
    }
}

} // namespace
