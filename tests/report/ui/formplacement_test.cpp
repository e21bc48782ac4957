// A form's place and size from the settings file: held to a screen and to the form's least
// size whatever the file holds, and written back without overflow.

#include "report/ui/formplacement.h"

#include "report/foundation/inistorage.h"
#include "tests/platform/storage/storage_fixture.h"

#include <QScopeGuard>
#include <climits>
#include <gtest/gtest.h>

namespace {

// The two screens stand side by side and differ in height, so the bottom limit depends on which
// one is picked: 1050 on the primary, 1024 on the right one.
TEST(FormPlacement, BoundsAreHeldOnAScreen) {
    const QRect primary(0, 0, 1920, 1050); // a panel takes the bottom 30 pixels
    const QRect right(1920, 0, 1280, 1024);
    const TSizeConstraints usable{200, 150};
    struct Case {
        const char* Why;
        QRect Stored;
        TSizeConstraints Limits;
        QRect Held;
    };
    // Limits list the least width and height, then the most; a most of zero sets no limit. For "a
    // corner under the panel" the stored place covers 420 by 150 pixels of the primary and 370 by
    // 124 of the right screen, so the primary wins, and the form moves to 1920 - 790 = 1130 and
    // 1050 - 600 = 450.
    const Case cases[] = {
        {"fits: kept", {100, 80, 790, 600}, usable, {100, 80, 790, 600}},
        {"on the second screen: kept there", {2000, 10, 800, 600}, usable, {2000, 10, 800, 600}},
        {"from a larger screen: sized to the screen",
         {0, 0, 2560, 1440},
         usable,
         {0, 0, 1920, 1050}},
        {"off to the right: the screen it overlaps most",
         {3100, 500, 790, 600},
         usable,
         {2410, 424, 790, 600}},
        {"far right, overlapping none: onto the nearest",
         {9000, 100, 200, 40},
         {},
         {3000, 100, 200, 40}},
        {"far off: onto the nearest, the primary",
         {-50000, 90000, 790, 600},
         usable,
         {0, 450, 790, 600}},
        {"negative size: the least", {10, 10, -400, 0}, usable, {10, 10, 200, 150}},
        {"no least: one pixel at least", {10, 10, -400, 0}, {}, {10, 10, 1, 1}},
        {"a corner under the panel", {1500, 900, 790, 600}, usable, {1130, 450, 790, 600}},
        {"wider than the form takes: its most",
         {10, 10, 1000, 327},
         {235, 327, 436, 327},
         {10, 10, 436, 327}},
        {"a least larger than the screen: the screen",
         {0, 0, 10, 10},
         {4000, 10, 0, 0},
         {0, 0, 1920, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ppHoldOnScreens(c.Stored.x(), c.Stored.y(), c.Stored.width(), c.Stored.height(),
                                  c.Limits, {primary, right}),
                  c.Held)
            << c.Why;
    // Within a frame of the window system: the frame lies on the screen too.
    const QMargins frame(4, 24, 4, 4);
    // The frame takes 4 + 4 pixels across and 24 + 4 down, which leaves 1912 by 1022 for the form
    // itself.
    EXPECT_EQ(ppHoldOnScreens(0, 0, 2560, 1440, usable, {primary}, frame), QRect(0, 0, 1912, 1022));
    // The position is that of the frame's outer corner while the size leaves the frame out: 1920 -
    // 790 - 8 = 1122 and 1050 - 600 - 28 = 422.
    EXPECT_EQ(ppHoldOnScreens(1500, 900, 790, 600, usable, {primary}, frame),
              QRect(1122, 422, 790, 600));
    // A place that fits together with its frame is not shifted by the margins.
    EXPECT_EQ(ppHoldOnScreens(100, 80, 790, 600, usable, {primary}, frame),
              QRect(100, 80, 790, 600));
    // Values at the ends of an int, and beyond once added, do not overflow.
    EXPECT_EQ(ppHoldOnScreens(INT_MAX, INT_MIN, INT_MAX, INT_MAX, usable, {primary}), primary);
    // With both coordinates at the far end the right screen is the nearest, and the size is cut to
    // that screen's.
    EXPECT_EQ(ppHoldOnScreens(INT_MAX, INT_MAX, INT_MAX, INT_MAX, {}, {primary, right}),
              QRect(1920, 0, 1280, 1024));
    // With no screen to hold to, the position stays and only the least size applies.
    EXPECT_EQ(ppHoldOnScreens(5, 5, 50, 50, usable, {}), QRect(5, 5, 200, 150));
}

// Gives each test a settings file of its own choosing. The storage class and name are static
// settings of the plug-in, so they are set before any instance is made.
class StoredPlace : public ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        TppIniStoragePlugIn::SetStorageClass(TppIniFile::Class());
        TppIniStoragePlugIn::SetStorageName(TppIniFile::DefaultName());
    }
    // The storage over a settings file holding text.
    TppIniStorage* Storage(const QByteArray& text) {
        // The text is on disk before the instance exists, so the storage reads this text. The
        // caller owns the result and has to Free it.
        WriteAll(PathOf(QStringLiteral("Quorvex.ini")), text);
        return TppIniStoragePlugIn::CreateInstance();
    }
};

// The default place has to fit the first screen as it is, because the unreadable values are
// expected to give it back unchanged.
TEST_F(StoredPlace, HostileValuesGiveAFormWholeOnTheScreen) {
    const QList<QRect> screens = ppScreenAreas();
    ASSERT_FALSE(screens.isEmpty());
    const QRect screen = screens.front();
    const QRect def(100, 80, 300, 200);
    const TSizeConstraints least{250, 120};
    struct Case {
        const char* Value;
        bool Number; // read as a number, held; else the default's
    };
    // The first two are the ends of a 32-bit int and still count as numbers. 99999999999 is beyond
    // that range, and "12x" has a tail after its digits, so both count as not stored.
    const Case values[] = {{"2147483647", true}, {"-2147483648", true},  {"abc", false},
                           {"", false},          {"99999999999", false}, {"12x", false}};
    for (const Case& v : values)
        for (bool edges : {false, true}) {
            // Names the value and the mode in a failure, as the same checks run twelve times.
            SCOPED_TRACE(std::string(v.Value) + (edges ? " as edges" : " as sizes"));
            TppPlaceKeys keys;
            // As edges, the width and height keys hold the right and bottom edges. All four keys
            // get the same value here, so left equals right and the computed width is 0, which the
            // least size must raise to 250.
            keys.Edges = edges;
            const QByteArray line = QByteArray("=") + v.Value + "\n";
            TppIniStorage* storage = Storage("[Form]\nFormLeft" + line + "FormTop" + line +
                                             "FormWidth" + line + "FormHeight" + line);
            // Frees the storage at the end of each pass, before the next one writes the file
            // again.
            auto release = qScopeGuard([storage] { storage->Free(); });
            const TppStoredPlace place =
                ppReadPlace(storage, QStringLiteral("Form"), keys, def, least);
            EXPECT_TRUE(screen.contains(place.Bounds))
                << place.Bounds.x() << "," << place.Bounds.y() << " " << place.Bounds.width() << "x"
                << place.Bounds.height();
            EXPECT_GE(place.Bounds.width(), least.MinWidth);
            EXPECT_GE(place.Bounds.height(), least.MinHeight);
            // PlaceStored tells a place read from the file from the default, even where the
            // numbers had to be moved onto the screen.
            EXPECT_EQ(place.PlaceStored, v.Number);
            if (!v.Number) {
                EXPECT_EQ(place.Bounds, def);
            }
        }
    // The data tree's place as issue reports found it: on the screen, not at -162,970.
    TppPlaceKeys floatKeys{QStringLiteral("FloatLeft"), QStringLiteral("FloatTop"),
                           QStringLiteral("FloatRight"), QStringLiteral("FloatBottom"), true};
    // Right minus left is -7 - 2147483647, which is below the least int, so the width cannot be
    // worked out in plain int arithmetic.
    TppIniStorage* storage = Storage("[DataTree]\nFloatLeft=2147483647\nFloatTop=-2147483648\n"
                                     "FloatRight=-7\n");
    auto release = qScopeGuard([storage] { storage->Free(); });
    const QRect tree =
        ppReadPlace(storage, QStringLiteral("DataTree"), floatKeys, def, least).Bounds;
    EXPECT_TRUE(screen.contains(tree));
    EXPECT_EQ(tree.height(), def.height()); // FloatBottom was not stored
}

TEST_F(StoredPlace, IsWrittenBackWithoutOverflowAndReadAsWritten) {
    const TppPlaceKeys edges{QStringLiteral("FloatLeft"), QStringLiteral("FloatTop"),
                             QStringLiteral("FloatRight"), QStringLiteral("FloatBottom"), true};
    TppIniStorage* storage = Storage("");
    auto release = qScopeGuard([storage] { storage->Free(); });
    // The right edge at the last int, not wrapped round.
    ppWritePlace(storage, QStringLiteral("Edges"), edges, QRect(INT_MAX - 100, -20, 100, 50));
    // The edge stored is left plus width, INT_MAX - 100 + 100. QRect::right() would give one less.
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("Edges"), QStringLiteral("FloatRight"), 0),
              INT_MAX);
    // The same sum with a negative top: -20 + 50 = 30.
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("Edges"), QStringLiteral("FloatBottom"), 0), 30);
    // Sizes kept at the form's pixels per inch: halved on the way out, doubled on the way in.
    const TppPlaceKeys sizes;
    // Only the size is divided by the scale: 400 by 240 is stored as 200 by 120. The position is
    // stored as it is, since the last read below passes no scale and still gets 20, 30.
    ppWritePlace(storage, QStringLiteral("Scaled"), sizes, QRect(20, 30, 400, 240), 2.0);
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("Scaled"), QStringLiteral("FormWidth"), 0), 200);
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("Scaled"), QStringLiteral("FormHeight"), 0), 120);
    // The default is an empty rectangle and no least size is given, so the whole result has to
    // come from the file.
    EXPECT_EQ(ppReadPlace(storage, QStringLiteral("Scaled"), sizes, QRect(), {}, 2.0).Bounds,
              QRect(20, 30, 400, 240));
    // Without size keys the size is the default's.
    const TppPlaceKeys placeOnly{QStringLiteral("FormLeft"), QStringLiteral("FormTop"), {}, {}};
    // The section still holds 200 by 120 from the write above, yet the default's 70 by 25 comes
    // back.
    EXPECT_EQ(ppReadPlace(storage, QStringLiteral("Scaled"), placeOnly, QRect(0, 0, 70, 25)).Bounds,
              QRect(20, 30, 70, 25));
}

} // namespace
