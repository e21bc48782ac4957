/*
 * Checks conversions of lengths between report units and thousandths or tenths of a millimetre,
 * then the page-list, text, stream, enum, section-counter, file, font and collection helpers
 * beside them. The unit tests share a fixture that sets the screen to 96 pixels per inch, on which
 * every expected pixel figure rests. Tables of cases feed the parameterised tests, with helpers
 * that name and print their rows. The printer resolution function and the section counters outlive
 * a single test, so a test that changes them must put them back before it ends.
 */
#include "platform/core/component.h"
#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/types.h"
#include "report/foundation/units.h"
#include "report/foundation/utils.h"
#include "report/foundation/valuerange.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cmath>
#include <thread>

namespace {

class Units : public ::testing::Test {
protected:
    void SetUp() override { SetScreenPixelsPerInch(96); }
};

const char* UnitName(TppUnitType unit) {
    // Indexed by the enum's value, so the order must follow TppUnitType. The range check keeps the
    // deliberate value 5 in the table below from reading past the end.
    static const char* const names[] = {"utScreenPixels", "utInches", "utMillimeters",
                                        "utPrinterPixels", "utMMThousandths"};
    return unit >= utScreenPixels && unit <= utMMThousandths ? names[unit] : "utUnknown";
}

// "utInches_0": the unit and the row.
template <class Case> std::string UnitRowName(const ::testing::TestParamInfo<Case>& info) {
    // GoogleTest needs distinct row names, and a unit may fill several rows, as utMMThousandths
    // does in FromUnits; the index tells them apart.
    return std::string(UnitName(info.param.unit)) + "_" + std::to_string(info.index);
}

struct ToUnitsCase {
    int thousandths;
    TppUnitType unit;
    float expected;
};

// GoogleTest finds PrintTo by the type's namespace, so it has to stay beside the struct; without
// it a failure would show the case as raw bytes.
void PrintTo(const ToUnitsCase& c, std::ostream* os) {
    *os << c.thousandths << " thousandths in " << UnitName(c.unit);
}

// Units already brings in ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class ToUnits : public Units, public ::testing::WithParamInterface<ToUnitsCase> {};

TEST_P(ToUnits, ConvertsThousandths) {
    const ToUnitsCase& c = GetParam();
    EXPECT_FLOAT_EQ(ppMMThousandthsToUnits(c.thousandths, c.unit, 0, nullptr), c.expected);
}

// 210079 thousandths come to 793.9994 pixels, further from 794 than EXPECT_FLOAT_EQ allows, so
// those rows demand whole pixels. Millimetres keep their fraction, and a unit outside the enum
// gives 0 and no error.
INSTANTIATE_TEST_SUITE_P(
    Units, ToUnits,
    ::testing::Values(ToUnitsCase{25400, utInches, 1.0f}, // 0.999998 to four decimals
                      ToUnitsCase{210079, utScreenPixels, 794.0f},
                      ToUnitsCase{210079, utPrinterPixels, 794.0f}, // no printer: the screen
                      ToUnitsCase{6350, utMillimeters, 6.35f},
                      ToUnitsCase{-1234, utMMThousandths, -1234.0f},
                      ToUnitsCase{1234, static_cast<TppUnitType>(5), 0.0f}),
    UnitRowName<ToUnitsCase>);

struct FromUnitsCase {
    TppUnitType unit;
    float value;
    int expected;
};

void PrintTo(const FromUnitsCase& c, std::ostream* os) {
    *os << c.value << " " << UnitName(c.unit);
}

class FromUnits : public Units, public ::testing::WithParamInterface<FromUnitsCase> {};

TEST_P(FromUnits, ConvertsToThousandths) {
    const FromUnitsCase& c = GetParam();
    EXPECT_EQ(ppUnitsToMMThousandths(c.unit, 0, nullptr, c.value), c.expected);
}

// Thousandths are cut toward zero: 1234.9 gives 1234 and -1.5 gives -1, where rounding down would
// give -2. 794 pixels give 210080, although 210079 also reads as 794 above, so the two directions
// are not exact inverses.
INSTANTIATE_TEST_SUITE_P(Units, FromUnits,
                         ::testing::Values(FromUnitsCase{utInches, 1.0f, 25400},
                                           FromUnitsCase{utMillimeters, 6.35f, 6350},
                                           FromUnitsCase{utMMThousandths, 1234.9f, 1234},
                                           FromUnitsCase{utMMThousandths, -1.5f, -1},
                                           FromUnitsCase{utScreenPixels, 794.0f, 210080}),
                         UnitRowName<FromUnitsCase>);

// 2.5 goes to 2 and 3.5 to 4, in both directions; rounding halves up would give 3 for the first.
// Tenths shown in millimetres therefore come out as whole millimetres.
TEST_F(Units, HalvesRoundToEven) {
    EXPECT_FLOAT_EQ(ppTenthsMMToUnits(25, utMillimeters, 0, nullptr), 2.0f);
    EXPECT_FLOAT_EQ(ppTenthsMMToUnits(35, utMillimeters, 0, nullptr), 4.0f);
    EXPECT_EQ(ppUnitsToTenthsMM(utMMThousandths, 0, nullptr, 250.0f), 2);
    EXPECT_EQ(ppUnitsToTenthsMM(utMMThousandths, 0, nullptr, 350.0f), 4);
}

TEST_F(Units, PrinterPixelsUseThePrintersResolution) {
    TOwned<TComponent> printer(NewObject<TComponent>(nullptr));
    // A static can be named in the lambda without a capture. It is assigned apart from its
    // initialiser, which runs once per process, so a repeated run picks up the new printer.
    static TObject* known = nullptr;
    known = printer.get();
    // The answer differs by axis, 600 for axis 0 and 300 for axis 1, so a mix-up of the two shows.
    // 0 says that the object is not a printer.
    ppSetPrinterResolutionFunc(
        [](TObject* p, int axis) { return p == known ? (axis ? 300 : 600) : 0; });
    // 25400 thousandths are one inch, so the result is the resolution itself.
    EXPECT_FLOAT_EQ(ppMMThousandthsToUnits(25400, utPrinterPixels, 0, printer.get()), 600.0f);
    EXPECT_FLOAT_EQ(ppMMThousandthsToUnits(25400, utPrinterPixels, 1, printer.get()), 300.0f);
    EXPECT_EQ(ppUnitsToMMThousandths(utPrinterPixels, 1, printer.get(), 300.0f), 25400);
    // Any other object is no printer: the screen's pixels per inch.
    TOwned<TComponent> other(NewObject<TComponent>(nullptr));
    EXPECT_FLOAT_EQ(ppMMThousandthsToUnits(25400, utPrinterPixels, 0, other.get()), 96.0f);
    // The function stays installed beyond this test, while the printer it compares with is about
    // to go.
    ppSetPrinterResolutionFunc(nullptr);
}

TEST_F(Units, PixelsOfAnyResolution) {
    EXPECT_EQ(ppPixelsToMMThousandths(600, 600), 25400);
    // 1 pixel at 96 is 264.58 thousandths; none given is the screen's.
    EXPECT_EQ(ppPixelsToMMThousandths(1, 96), 265);
    EXPECT_EQ(ppPixelsToMMThousandths(96, 0),
              ppUnitsToMMThousandths(utScreenPixels, 0, nullptr, 96));
}

// 2100 tenths are 793.7 pixels at 96 per inch, taken as 794, and 794 / 96 is 8.2708 inches.
// Dividing by 254 directly would give 8.2677.
TEST_F(Units, ScreenPixelsAndTenthsGoThroughWholePixels) {
    EXPECT_EQ(ppUnitsToScreenPixels(utInches, 0, nullptr, 1.0f), 96);
    EXPECT_FLOAT_EQ(ppScreenPixelsToUnits(96, utInches, 0, nullptr), 1.0f);
    // A4 width in tenths: quantised to screen pixels on the way to inches.
    EXPECT_FLOAT_EQ(ppTenthsMMToUnits(2100, utInches, 0, nullptr), 8.2708f);
    EXPECT_EQ(ppUnitsToTenthsMM(utMillimeters, 0, nullptr, 210.0f), 2100);
}

// Casting such a float to int is undefined in C++, so the refusal has to come before the cast. NaN
// compares false with any bound, so a check for "too large" alone would let it through.
TEST_F(Units, LengthsBeyondTheIntegerRangeAreRefused) {
    EXPECT_THROW(ppUnitsToMMThousandths(utInches, 0, nullptr, 1e30f), EConvertError);
    EXPECT_THROW(ppUnitsToMMThousandths(utMillimeters, 0, nullptr, std::nanf("")), EConvertError);
}

// The lists are converted in place and keep their line count. Text that is no number becomes "0"
// and does not throw, and the second conversion starts from what the first one left.
TEST_F(Units, ListsConvertLineByLine) {
    TStringList list;
    list.Add(QStringLiteral("25400"));
    list.Add(QStringLiteral("abc"));
    ppConvertMMListToUnits(&list, utInches, 0, nullptr);
    EXPECT_EQ(list.ToStringList(), QStringList({"1", "0"}));
    ppConvertUnitListToMM(&list, utInches, 0, nullptr);
    EXPECT_EQ(list.ToStringList(), QStringList({"25400", "0"}));
    // The smaller of the two ratios wins: 100 / 200 is 0.5 and 50 / 50 is 1. A target width of 0
    // gives a scale of 0 and no division by it.
    EXPECT_FLOAT_EQ(ppScaleToFit(100, 50, 200, 50), 0.5f);
    EXPECT_FLOAT_EQ(ppScaleToFit(100, 50, 0, 50), 0.0f);
}

// A stored range as a unit shows it: every length the shown range holds is stored within the
// stored range, and the unit's next shown digit beyond either bound is not.
TEST_F(Units, StoredRangesAreShownInTheUnitWithinTheirBounds) {
    TOwned<TComponent> printer(NewObject<TComponent>(nullptr));
    static TObject* known = nullptr;
    known = printer.get();
    ppSetPrinterResolutionFunc([](TObject* p, int) { return p == known ? 600 : 0; });
    // Declared after the printer, so it runs before the printer is released, and it runs on an
    // early exit as well.
    const auto restore = qScopeGuard([] { ppSetPrinterResolutionFunc(nullptr); });
    // The lower bound moves up and the upper one down to what the unit can show. At 96 per inch
    // 102 thousandths are 0.39 pixels, shown as 1, and 2540 are 9.6, shown as 9. At 600 per inch
    // they are 2.4 and 60, shown as 3 and 60.
    const struct {
        const char* why;
        TValueRange stored;
        TppUnitType unit;
        TValueRange shown;
        // One unit of the last shown digit: 0.0001 inches, 0.001 millimetres, or a whole pixel or
        // thousandth.
        float step;
    } cases[] = {
        {"a bar width in inches", {102, 2540}, utInches, {0.004, 0.1f}, 0.0001f},
        {"a bar width in millimetres", {102, 2540}, utMillimeters, {0.102f, 2.54f}, 0.001f},
        {"whole screen pixels inside the bounds", {102, 2540}, utScreenPixels, {1, 9}, 1},
        {"whole printer pixels inside the bounds", {102, 2540}, utPrinterPixels, {3, 60}, 1},
        {"thousandths as stored", {102, 2540}, utMMThousandths, {102, 2540}, 1},
        {"the longest page in inches", {0, ppMaxMMLength}, utInches, {0, 129.0037f}, 0.0001f},
        {"the longest page in screen pixels", {0, ppMaxMMLength}, utScreenPixels, {0, 12384}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TValueRange shown = ppRangeInUnits(c.stored, c.unit, ppAxisHorizontal, printer.get());
        EXPECT_FLOAT_EQ(static_cast<float>(shown.Least), static_cast<float>(c.shown.Least));
        EXPECT_FLOAT_EQ(static_cast<float>(shown.Most), static_cast<float>(c.shown.Most));
        // Sends a shown value back through the ordinary conversion, as float, so the bounds are
        // judged by what would really be stored.
        const auto stored = [&](double value) {
            return ppUnitsToMMThousandths(c.unit, ppAxisHorizontal, printer.get(),
                                          static_cast<float>(value));
        };
        EXPECT_GE(stored(shown.Least), c.stored.Least);
        EXPECT_LE(stored(shown.Most), c.stored.Most);
        // With a lower bound of 0, one step less would be a negative length, so there is nothing
        // to test below it.
        if (c.stored.Least > 0) {
            EXPECT_LT(stored(shown.Least - c.step), c.stored.Least);
        }
        EXPECT_GT(stored(shown.Most + c.step), c.stored.Most);
    }
}

struct PageListCase {
    const char* text;
    QStringList expected;
};

void PrintTo(const PageListCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class PageLists : public ::testing::TestWithParam<PageListCase> {};

TEST_P(PageLists, ParseToSortedPages) {
    TStringList list;
    ppParsePageList(QString::fromLatin1(GetParam().text), &list, true);
    EXPECT_EQ(list.ToStringList(), GetParam().expected);
}

// Pages are sorted as numbers, so 2 comes before 10, and repeated pages stay. A range that runs
// backwards gives its two ends alone, and a second dash opens no new range: "1-3-5" has no 4.
INSTANTIATE_TEST_SUITE_P(
    Utils, PageLists,
    ::testing::Values(PageListCase{"1,3,5-9", {"1", "3", "5", "6", "7", "8", "9"}},
                      PageListCase{"9-5", {"5", "9"}}, PageListCase{"10 2", {"2", "10"}},
                      PageListCase{"1-3-5", {"1", "2", "3", "5"}}, PageListCase{"2,2", {"2", "2"}},
                      PageListCase{"", {}}),
    [](const ::testing::TestParamInfo<PageListCase>& info) {
        // "1,3,5-9" gives "1_3_5_9".
        std::string name;
        // Test names may hold letters, digits and underscores and must not be empty. Rows that
        // differ in separators alone would collide: "1,3,5" and "1-3-5" both become "1_3_5".
        for (const char* p = info.param.text; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name.empty() ? std::string("Empty") : name;
    });

TEST(PageLists, KeepsRightAlignedNumbersWithoutTrim) {
    TStringList list;
    ppParsePageList(QStringLiteral("12"), &list, false);
    // Padded to eight characters, the numbers sort as text in the same order as by value.
    EXPECT_EQ(list.Get(0), QStringLiteral("      12"));
}

// A single number of nine digits is refused, and so is a range whose ends are short enough but
// which spans too many pages. The final count of exactly 5000 also shows that the refused calls
// leave nothing behind in the result.
TEST(PageLists, HugeNumbersAndRangesAreRefused) {
    TStringList list;
    EXPECT_THROW(ppParsePageList(QStringLiteral("1-2000000000"), &list, true), EConvertError);
    EXPECT_THROW(ppParsePageList(QStringLiteral("1-99999999"), &list, true), EConvertError);
    EXPECT_THROW(ppParsePageList(QStringLiteral("123456789"), &list, true), EConvertError);
    ppParsePageList(QStringLiteral("1-5000"), &list, true);
    EXPECT_EQ(list.Count(), 5000);
}

TEST(Utils, TextRoutines) {
    // Mode 2 centres: of the five spare spaces two go left and three right. Mode 1 aligns right,
    // and text longer than the width is cut.
    EXPECT_EQ(ppPadText("abc", 8, 2), QStringLiteral("  abc   "));
    EXPECT_EQ(ppPadText("abc", 5, 1), QStringLiteral("  abc"));
    EXPECT_EQ(ppPadText("abcdef", 3, 0), QStringLiteral("abc"));
    TStringList list;
    // The empty item between two commas is kept, while the comma at the end adds none.
    ppCommaTextToList(QStringLiteral("a,,b,"), &list);
    EXPECT_EQ(list.ToStringList(), QStringList({"a", "", "b"}));
    EXPECT_EQ(ppRemoveChar(QLatin1Char('-'), "a-b-c"), QStringLiteral("abc"));
    EXPECT_EQ(ppExtractPath("C:\\dir\\file.rtm"), QStringLiteral("C:\\dir\\"));
    EXPECT_EQ(ppExtractPath("file.rtm"), QString());
    EXPECT_TRUE(ppTextEqual("Label", "LABEL"));
}

// The digits are taken without the point and filled with zeros to four places: "9.01" is 901 and
// becomes 9010, "10.2" is 102 and becomes 1020. Text after a space is ignored, but a second point
// is an error.
TEST(Utils, VersionTextsBecomeNumbers) {
    EXPECT_EQ(ppExtractNumber("9.01"), 9010);
    EXPECT_EQ(ppExtractNumber("10.2"), 1020);
    EXPECT_EQ(ppExtractNumber(""), 0);
    EXPECT_EQ(ppExtractNumber("9.01 beta"), 9010);
    EXPECT_THROW(ppExtractNumber("9.0.1"), EConvertError);
}

TEST(Utils, StringsToStreamEndsEveryLine) {
    TStringList list;
    list.Add("a");
    list.Add("b");
    TMemoryStream stream;
    ppStringsToStream(&list, &stream);
    // Writing leaves the position at the end, where a read would find nothing.
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadByteArray(stream.Size()), QByteArray("a\r\nb\r\n"));
}

TEST(Utils, EnumNames) {
    const TTypeInfo* t = TypeInfoOf<TppUnitType>();
    // Names match without regard to case, and 255 is the answer for a name the enum does not have.
    EXPECT_EQ(ppEnumNameToValue(t, "UTINCHES"), 1);
    EXPECT_EQ(ppEnumNameToValue(t, "utFeet"), 255);
    EXPECT_EQ(ppGetEnumName(t, 4), QStringLiteral("utMMThousandths"));
}

TEST(Sections, CountersStopAtZeroUnderConcurrentUse) {
    // An end without a begin must leave the counter at 0, or the next begin would not open a
    // section.
    ppEndPreviewSection();
    EXPECT_EQ(ppPreviewSectionCount(), 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([] {
            // Each round ends twice what it began once, so an unguarded counter would finish at
            // -4000. Since each begin is followed by two ends in its own thread, the final value
            // is 0 in any interleaving, provided that the test for zero and the decrement are one
            // step.
            for (int i = 0; i < 1000; ++i) {
                ppBeginBackgroundSection();
                ppEndBackgroundSection();
                ppEndBackgroundSection();
            }
        });
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(ppBackgroundSectionCount(), 0);
    // While a preview section is open, a worker thread counts as main-thread context too; once it
    // ends, the main thread alone does. Each join comes before inWorker is read, so the read
    // cannot race with the write.
    ppBeginPreviewSection();
    bool inWorker = false;
    std::thread([&] { inWorker = ppIsMainThreadContext(); }).join();
    EXPECT_TRUE(inWorker);
    ppEndPreviewSection();
    std::thread([&] { inWorker = ppIsMainThreadContext(); }).join();
    EXPECT_FALSE(inWorker);
    EXPECT_TRUE(ppIsMainThreadContext());
}

TEST(Utils, TempFilesAreCreatedInTheFolder) {
    // The call creates the file as well as naming it, so the test has to remove it.
    QString name = ppGetTempFileName(ppGetTempPath(), QStringLiteral("cch"));
    QFileInfo info(name);
    EXPECT_TRUE(info.exists());
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("cch")));
    QFile::remove(name);
}

} // namespace

namespace {

TEST(Utils, CalcTypesMapToSystemVariables) {
    EXPECT_EQ(ppCalcTypeToVarType(ctPageSetDesc), vtPageSetDesc);
    EXPECT_EQ(ppCalcTypeToVarType(ctTime), vtTime);
    // A type without a match of its own here, ctCustom, gives vtDate and no error.
    EXPECT_EQ(ppCalcTypeToVarType(ctCustom), vtDate);
}

// Glyph sizes depend on the fonts installed, so the checks compare measurements with each other
// and use no fixed widths. The size is changed on the same font object, so the measurement must
// follow the font's current state.
TEST(Utils, TextIsMeasuredWithTheFont) {
    TOwned<TFont> font(NewObject<TFont>());
    font->SetName(QStringLiteral("Arial"));
    font->SetSize(10);
    int narrow = ppGetTextWidth(font.get(), QStringLiteral("i"));
    int wide = ppGetTextWidth(font.get(), QStringLiteral("WWWW"));
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, 3 * narrow);
    font->SetSize(20);
    EXPECT_GT(ppGetTextHeight(font.get(), QStringLiteral("Ag")), ppGetTextWidth(font.get(), "i"));
    EXPECT_EQ(ppGetTextWidth(font.get(), QString()), 0);
}

TEST(Utils, ScreenResolutionIsPositive) {
    // Both start at 0, so the test passes only if the function writes them.
    int width = 0;
    int height = 0;
    ppGetScreenResolution(width, height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}

TEST(Utils, CollectionBaseDoesNotOwnItsItems) {
    struct Items : TppCollectionBase {
        void Add(void* p) { InnerList()->Add(p); }
    };
    TOwned<TppCollectionBase> items(NewObject<Items>());
    // The item lives on the stack: a Clear that tried to free it would corrupt memory, so the
    // collection must drop the pointer and nothing more.
    int x = 0;
    static_cast<Items*>(items.get())->Add(&x);
    EXPECT_EQ(items->Count(), 1);
    items->Clear();
    EXPECT_EQ(items->Count(), 0);
}

} // namespace
