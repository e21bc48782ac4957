/*
 * Writes values through one TIniFile and reads them back through a fresh one, or as raw bytes, so
 * that both the parser and the exact text on disk are pinned. Paths come from the fixture's
 * scratch folder, which is also the settings folder during a test; the path tests near the end
 * rely on that. Tests of failing writes compare the file's contents afterwards, because a refused
 * or broken write has to leave the old contents in place.
 */
#include "platform/storage/inifiles.h"

#include "platform/core/lists.h"
#include "storage_fixture.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <cmath>
#include <functional>

namespace {

using IniFileTest = ConfigDirTest;

// Gives a separate object per call, so a test can tell what is stored in the file from what an
// earlier object may still remember.
TOwned<TIniFile> Open(const QString& path) {
    return TOwned<TIniFile>(NewObject<TIniFile>(path));
}

TEST_F(IniFileTest, TypedValuesRoundTripWithoutRegardToCase) {
    const QString path = PathOf("a.ini");
    {
        auto ini = Open(path);
        ini->WriteString("Designer", "Caption", "Receipt \u00e9");
        ini->WriteInteger("Designer", "Left", -120);
        ini->WriteBool("Designer", "Visible", true);
        ini->WriteBool("Designer", "Docked", false);
        // 0.1 has no exact binary form. The exact comparison further down and the text
        // "Spacing=0.1" together ask for the shortest digits that read back to the same double.
        ini->WriteFloat("Grid", "Spacing", 0.1);
        ini->WriteDate("Grid", "Day", EncodeDate(2003, 12, 31));
        ini->WriteTime("Grid", "At", EncodeTime(10, 30, 5, 250));
        ini->WriteDateTime("Grid", "Stamp", EncodeDateTime(1999, 1, 2, 3, 4, 5, 0));
    }
    // Every write is already in the file; a fresh object reads it back.
    auto ini = Open(path);
    // The defaults in these reads differ from the stored values, so a lookup that missed because
    // of letter case would show up as a wrong result.
    EXPECT_EQ(ini->ReadString("DESIGNER", "caption", "?"), "Receipt \u00e9");
    EXPECT_EQ(ini->ReadInteger("designer", "LEFT", 0), -120);
    EXPECT_TRUE(ini->ReadBool("Designer", "visible", false));
    EXPECT_FALSE(ini->ReadBool("Designer", "docked", true));
    EXPECT_EQ(ini->ReadFloat("grid", "spacing", 0), 0.1);
    EXPECT_EQ(ini->ReadDate("Grid", "Day", 0), EncodeDate(2003, 12, 31));
    // Times are fractions of a day, so 1e-9 is less than 0.1 ms: rounding passes, but losing the
    // 250 ms would not.
    EXPECT_NEAR(ini->ReadTime("Grid", "At", 0), EncodeTime(10, 30, 5, 250), 1e-9);
    EXPECT_NEAR(ini->ReadDateTime("Grid", "Stamp", 0), EncodeDateTime(1999, 1, 2, 3, 4, 5, 0),
                1e-9);

    const QByteArray text = ReadAll(path);
    EXPECT_TRUE(text.contains("Visible=1\n")) << text.constData();
    EXPECT_TRUE(text.contains("Docked=0\n"));
    EXPECT_TRUE(text.contains("Spacing=0.1\n"));
    EXPECT_TRUE(text.contains("Day=2003-12-31\n"));
    // Milliseconds are written when there are some; the stamp below has none and ends at the
    // seconds.
    EXPECT_TRUE(text.contains("At=10:30:05.250\n"));
    EXPECT_TRUE(text.contains("Stamp=1999-01-02 03:04:05\n"));

    // A write through another letter case replaces the value and keeps the first spelling.
    ini->WriteInteger("DESIGNER", "left", 7);
    EXPECT_EQ(ini->ReadInteger("Designer", "Left", 0), 7);
    EXPECT_TRUE(ReadAll(path).contains("Left=7\n"));
}

TEST_F(IniFileTest, MissingValuesGiveTheDefault) {
    auto ini = Open(PathOf("missing.ini"));
    EXPECT_EQ(ini->ReadString("S", "K", "def"), "def");
    EXPECT_EQ(ini->ReadInteger("S", "K", 42), 42);
    EXPECT_TRUE(ini->ReadBool("S", "K", true));
    EXPECT_EQ(ini->ReadFloat("S", "K", 2.5), 2.5);
    EXPECT_EQ(ini->ReadDate("S", "K", 12.0), 12.0);
    EXPECT_FALSE(ini->SectionExists("S"));
    EXPECT_FALSE(ini->ValueExists("S", "K"));
    EXPECT_FALSE(QFile::exists(PathOf("missing.ini"))); // reading never creates the file
}

// One text as it stands after "K=", and a check that picks the read method and the default itself
// and returns true when the result is the expected one.
struct Lenient {
    const char* stored;
    std::function<bool(TIniFile&)> check;
};

TEST_F(IniFileTest, StoredTextIsReadLeniently) {
    // Numbers other than 0 are true, and text that does not parse as a whole gives the default:
    // "12abc" is not read as 12, and 99999999999 does not fit an int. "$1F" is hexadecimal, 1 * 16
    // + 15 = 31. A comma serves as decimal point. Dotted dates put the day first, slashed ones the
    // month. A time read from "37986.5" keeps just the fraction, 0.5. February 30 is no date, so
    // the default 7 comes back. Enclosing double quotes are removed and the blanks inside them
    // kept.
    const Lenient cases[] = {
        {"2", [](TIniFile& f) { return f.ReadBool("S", "K", false); }},
        {"-1", [](TIniFile& f) { return f.ReadBool("S", "K", false); }},
        {"0", [](TIniFile& f) { return !f.ReadBool("S", "K", true); }},
        {"yes", [](TIniFile& f) { return f.ReadBool("S", "K", true); }}, // not a number
        {"$1F", [](TIniFile& f) { return f.ReadInteger("S", "K", 0) == 31; }},
        {"0x10", [](TIniFile& f) { return f.ReadInteger("S", "K", 0) == 16; }},
        {" 12 ", [](TIniFile& f) { return f.ReadInteger("S", "K", 0) == 12; }},
        {"12abc", [](TIniFile& f) { return f.ReadInteger("S", "K", -5) == -5; }},
        {"99999999999", [](TIniFile& f) { return f.ReadInteger("S", "K", -5) == -5; }},
        {"1,5", [](TIniFile& f) { return f.ReadFloat("S", "K", 0) == 1.5; }},
        {"-2.25e2", [](TIniFile& f) { return f.ReadFloat("S", "K", 0) == -225; }},
        {"abc", [](TIniFile& f) { return f.ReadFloat("S", "K", 3) == 3; }},
        {"31.12.2003",
         [](TIniFile& f) { return f.ReadDate("S", "K", 0) == EncodeDate(2003, 12, 31); }},
        {"12/31/2003",
         [](TIniFile& f) { return f.ReadDate("S", "K", 0) == EncodeDate(2003, 12, 31); }},
        {"2003-12-31T10:30",
         [](TIniFile& f) {
             return std::abs(f.ReadDateTime("S", "K", 0) -
                             EncodeDateTime(2003, 12, 31, 10, 30, 0, 0)) < 1e-9;
         }},
        {"37986.5", [](TIniFile& f) { return f.ReadTime("S", "K", 0) == 0.5; }},
        {"2003-02-30", [](TIniFile& f) { return f.ReadDate("S", "K", 7) == 7; }},
        {"\"  padded \"", [](TIniFile& f) { return f.ReadString("S", "K", "") == "  padded "; }},
    };
    for (const auto& c : cases) {
        WriteAll(PathOf("l.ini"), QByteArray("[S]\nK=") + c.stored + "\n");
        auto ini = Open(PathOf("l.ini"));
        EXPECT_TRUE(c.check(*ini)) << "stored " << c.stored;
    }
}

TEST_F(IniFileTest, ValuesThatProfileFilesWouldAlterRoundTrip) {
    const QString path = PathOf("q.ini");
    // Reading strips one pair of enclosing double quotes, so a value such as "quoted" written bare
    // would lose its own. The writer has to protect such values, outer blanks and a lone quote.
    const QString values[] = {" lead", "trail ", "\"quoted\"", "'single'", "a=b", "", "\""};
    {
        auto ini = Open(path);
        for (int i = 0; i < 7; ++i)
            ini->WriteString("S", QStringLiteral("K%1").arg(i), values[i]);
    }
    auto ini = Open(path);
    // The default "?" tells the empty value at index 5 apart from a key that was not stored.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ini->ReadString("S", QStringLiteral("K%1").arg(i), "?"), values[i]) << i;
}

TEST_F(IniFileTest, DamagedFileReadsAsFarAsItMakesSenseAndKeepsItsLines) {
    const QString path = PathOf("damaged.ini");
    static const char raw[] = "stray=before any section\r\n"
                              "; comment\r\n"
                              "[Good]\r\n"
                              "Name=caf\xe9\r\n" // Latin-1, not UTF-8
                              "no equals sign here\r\n"
                              "=no key\r\n"
                              "Name=second copy\r\n"
                              "[Broken header\r\n"
                              "X=1\r\n"
                              "\x01\x02\xff\x00garbage\r\n"
                              "[good]\r\n"
                              "Other=2";
    // The size has to be passed: the garbage line holds a NUL byte, and building from the pointer
    // alone would cut off everything after it.
    const QByteArray junk(raw, sizeof(raw)); // ends in a NUL byte
    WriteAll(path, junk);
    auto ini = Open(path);
    // Two rules meet here: the first of two equal keys wins, and bytes that are not valid UTF-8
    // are read as Latin-1.
    EXPECT_EQ(ini->ReadString("good", "name", ""), QString::fromLatin1("caf\xe9"));
    // A header without its closing bracket still starts a section, named by the rest of the line.
    EXPECT_EQ(ini->ReadInteger("Broken header", "X", 0), 1);
    EXPECT_EQ(ini->ReadString("", "stray", "none"), "none");
    TStringList sections;
    ini->ReadSections(&sections);
    // The later "[good]" differs just in case, so it counts as the same section and is not listed
    // twice.
    EXPECT_EQ(Lines(sections), QStringList({"Good", "Broken header"}));

    // The new key goes to the end of the first "[Good]" block, not to the later "[good]" one.
    // Lines that mean nothing to the parser are written back, with line ends turned into "\n".
    ini->WriteString("Good", "Added", "v");
    const QString text = QString::fromUtf8(ReadAll(path));
    EXPECT_TRUE(text.startsWith("stray=before any section\n; comment\n[Good]\n"));
    EXPECT_TRUE(text.contains("no equals sign here\n=no key\nName=second copy\nAdded=v\n"));
    EXPECT_TRUE(text.contains("garbage"));
    EXPECT_EQ(Open(path)->ReadString("GOOD", "Name", ""), QString::fromLatin1("caf\xe9"));
}

TEST_F(IniFileTest, SectionListingAndErasing) {
    auto ini = Open(PathOf("s.ini"));
    ini->WriteString("One", "A", "1");
    ini->WriteString("One", "B", "2");
    ini->WriteString("Two", "C", "3");
    TStringList list;
    ini->ReadSection("ONE", &list);
    EXPECT_EQ(Lines(list), QStringList({"A", "B"}));
    // The list still holds the names from the call above; the expected result shows that a read
    // replaces the contents and does not append.
    ini->ReadSectionValues("one", &list);
    EXPECT_EQ(Lines(list), QStringList({"A=1", "B=2"}));
    EXPECT_TRUE(ini->ValueExists("one", "b"));

    ini->DeleteKey("one", "a");
    EXPECT_FALSE(ini->ValueExists("One", "A"));
    ini->EraseSection("TWO");
    EXPECT_FALSE(ini->SectionExists("Two"));
    ini->ReadSections(&list);
    EXPECT_EQ(Lines(list), QStringList({"One"}));
    EXPECT_EQ(ReadAll(PathOf("s.ini")), QByteArray("[One]\nB=2\n"));
}

TEST_F(IniFileTest, TwoObjectsOnOneFileSeeEachOthersWrites) {
    auto a = Open(PathOf("shared.ini"));
    auto b = Open(PathOf("shared.ini"));
    // Neither object may answer from an old copy, and a write has to start from what the file
    // holds now. If the last write through a used its own earlier picture, key B would be lost.
    a->WriteInteger("S", "A", 1);
    EXPECT_EQ(b->ReadInteger("S", "A", 0), 1);
    b->WriteInteger("S", "B", 2);
    a->WriteInteger("S", "C", 3); // must not drop B
    EXPECT_EQ(Open(PathOf("shared.ini"))->ReadInteger("S", "B", 0), 2);
}

TEST_F(IniFileTest, NamesTheFileCannotHoldAreRefused) {
    const QString path = PathOf("names.ini");
    auto ini = Open(path);
    ini->WriteString("S", "Keep", "1");
    const QByteArray before = ReadAll(path);
    // These texts would read back as something else: "a=b" would split at the first equals sign,
    // "[x" would look like a section header, and a line break would start a new line. The write
    // raises before it touches the file.
    EXPECT_THROW(ini->WriteString("S", "", "x"), EIniFileException);
    EXPECT_THROW(ini->WriteString("S", "a=b", "x"), EIniFileException);
    EXPECT_THROW(ini->WriteString("S", "[x", "x"), EIniFileException);
    EXPECT_THROW(ini->WriteString("S\nT", "k", "x"), EIniFileException);
    EXPECT_THROW(ini->WriteString("S", "k", "two\nlines"), EIniFileException);
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(IniFileTest, UnwritableFileRaisesAndKeepsItsContents) {
    const QString path = PathOf("ro.ini");
    WriteAll(path, "[S]\nK=old\n");
    // The folder stays writable, so it is the mode of the file itself that has to stop the write.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    auto ini = Open(path);
    try {
        ini->WriteString("S", "K", "new");
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_TRUE(e.Message().startsWith("Unable to write to " + path)) << e.what();
    }
    // The failed value is not reported as stored.
    EXPECT_EQ(ini->ReadString("S", "K", ""), "old");
    EXPECT_EQ(ReadAll(path), QByteArray("[S]\nK=old\n"));

    // A folder that cannot be made.
    WriteAll(PathOf("plainfile"), "x");
    // Opening raises nothing, since the path is not needed until a value is stored. The write then
    // fails because a plain file stands where a folder is needed.
    auto nested = Open(PathOf("plainfile/sub/a.ini"));
    EXPECT_THROW(nested->WriteBool("S", "K", true), EIniFileException);
}

// A folder where the file should be is the reason given, not an unreadable file; the folder
// stays as it was.
TEST_F(IniFileTest, AFolderInTheFilesPlaceIsTheReasonAWriteFails) {
    const QString path = PathOf("Quorvex.ini");
    ASSERT_TRUE(QDir(Dir()).mkdir("Quorvex.ini"));
    auto ini = Open(path);
    // Reading treats the folder like a missing file and gives the default; the write below is what
    // reports it.
    EXPECT_EQ(ini->ReadInteger("S", "K", 7), 7);
    try {
        ini->WriteInteger("S", "K", 1);
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to %1 (a folder of that name is in "
                                              "its place)")
                                   .arg(path));
    }
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(IniFileTest, AWriteThatStopsShortKeepsTheOldFile) {
    const QString path = PathOf("full.ini");
    WriteAll(path, "[S]\nK=old\n");
    auto ini = Open(path);
    {
        // The disk fills up halfway through the new contents.
        FileSizeLimit limit(64);
        // The new contents need about 507 bytes, 6 for "[S]" with its line end and "K=", 500 for
        // the value and 1 for the last line end, so the limit of 64 stops them midway. The limit
        // ends with this block, before the file is checked.
        EXPECT_THROW(ini->WriteString("S", "K", QString(500, QLatin1Char('n'))), EIniFileException);
    }
    EXPECT_EQ(ReadAll(path), QByteArray("[S]\nK=old\n"));
    // No half-written second file may be left beside the old one.
    EXPECT_EQ(QDir(Dir()).entryList(QDir::Files), QStringList{QStringLiteral("full.ini")});
}

TEST_F(IniFileTest, WinsysNamesLandInTheConfigFolder) {
    auto ini = Open(QStringLiteral("($WINSYS)\\Quorvex.ini"));
    EXPECT_EQ(ini->FileName(), Dir() + "/Quorvex.ini");
    ini->WriteString("S", "K", "v");
    EXPECT_TRUE(QFile::exists(Dir() + "/Quorvex.ini"));
}

struct PathCase {
    const char* given;
    const char* expected; // "@" stands for the config folder
};

TEST_F(IniFileTest, WindowsPathsMapOntoThisSystem) {
    // The prefix is matched in either letter case, and a bare file name also lands in the config
    // folder. A name that starts with ".\" stays relative to the working folder, an absolute path
    // is unchanged, and other relative paths just get forward slashes.
    const PathCase cases[] = {
        {"($WINSYS)\\Quorvex.ini", "@/Quorvex.ini"},
        {"($winsys)\\Sub\\Deep.ini", "@/Sub/Deep.ini"},
        {"Quorvex.ini", "@/Quorvex.ini"},
        {".\\Vantorin.rtm", "./Vantorin.rtm"},
        {"/abs/path/x.ini", "/abs/path/x.ini"},
        {"rel\\dir\\x.ini", "rel/dir/x.ini"},
    };
    for (const auto& c : cases) {
        QString expected = QString::fromUtf8(c.expected);
        expected.replace("@", Dir());
        EXPECT_EQ(MapWindowsPath(QString::fromUtf8(c.given)), expected) << c.given;
    }
}

TEST_F(IniFileTest, ConfigFolderFollowsXdgWithoutTheOverride) {
    // RL_CONFIG_DIR wins over the XDG variable, so it has to go first. TearDown puts both
    // variables back, also after a failed expectation.
    unsetenv("RL_CONFIG_DIR");
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-home", 1);
    EXPECT_EQ(UserConfigDir(), "/tmp/xdg-home/receipt-layout");
    setenv("XDG_CONFIG_HOME", "relative/dir", 1); // not absolute: ignored
    EXPECT_EQ(UserConfigDir(), QDir::homePath() + "/.config/receipt-layout");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserConfigDir(), QDir::homePath() + "/.config/receipt-layout");
}

} // namespace
