/*
 * Exercises TRegistry, whose keys live in a text file below the scratch settings folder, and
 * TRegistryIniFile, which shows such keys as ini sections. Values belong to the key opened last; a
 * path with a leading backslash starts at the root, another one at the open key. Most checks write
 * through one object and read through a new one, so they cover the stored text as well. Errors are
 * compared by message, because the message names the value or the file at fault.
 */
#include "platform/storage/registry.h"

#include "platform/core/lists.h"
#include "storage_fixture.h"

#include <QDir>

namespace {

using RegistryTest = ConfigDirTest;

// The new object has no key open yet, so a test has to call OpenKey before it reads or writes
// values.
TOwned<TRegistry> Reg() {
    return TOwned<TRegistry>(NewObject<TRegistry>());
}

// Runs f and returns the message of the E it throws. Without an exception it returns a marker
// text, so a comparison fails readably; an exception of another type passes through. E comes first
// so that a call can name it and leave F to deduction.
template <class E, class F> QString MessageOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

TEST_F(RegistryTest, TypedValuesRoundTripWithoutRegardToCase) {
    // The length is given because the first byte is NUL; as a plain C string the blob would be
    // empty.
    const QByteArray blob("\x00\x01\xfe\xff", 4);
    {
        auto reg = Reg();
        ASSERT_TRUE(reg->OpenKey("\\Software\\Quorvex\\Designer", true));
        reg->WriteInteger("Left", -7);
        // The line break, quotes and final backslash all have a meaning in the store's text, so
        // they come back intact just when they are escaped.
        reg->WriteString("Caption", "line1\nline2 \"q\" \\");
        reg->WriteFloat("Zoom", 1.25);
        reg->WriteBinaryData("Blob", blob);
        reg->WriteBool("Docked", true);
        // The empty name stands for the default value of the key; the store writes it as "@".
        reg->WriteString("", "default value");
    }
    auto reg = Reg();
    // With false as second argument a missing key is reported and not created.
    EXPECT_FALSE(reg->OpenKey("\\software\\nowhere", false));
    ASSERT_TRUE(reg->OpenKey("SOFTWARE\\quorvex\\designer", false));
    // The path comes back in the spelling used when the key was made, without a leading backslash,
    // whatever case opened it.
    EXPECT_EQ(reg->CurrentPath(), "Software\\Quorvex\\Designer");
    EXPECT_EQ(reg->ReadInteger("LEFT"), -7);
    EXPECT_EQ(reg->ReadString("caption"), "line1\nline2 \"q\" \\");
    EXPECT_EQ(reg->ReadFloat("zoom"), 1.25);
    EXPECT_EQ(reg->ReadBinaryData("BLOB"), blob);
    EXPECT_TRUE(reg->ReadBool("docked"));
    EXPECT_EQ(reg->ReadString(""), "default value");
    EXPECT_EQ(reg->GetDataType("Zoom"), rdFloat);
    EXPECT_EQ(reg->GetDataSize("Blob"), 4);

    TStringList names;
    reg->GetValueNames(&names);
    // Names keep the order in which they were written, and the default value is listed under its
    // empty name.
    EXPECT_EQ(Lines(names), QStringList({"Left", "Caption", "Zoom", "Blob", "Docked", ""}));
    reg->OpenKey("\\Software", false);
    reg->GetKeyNames(&names);
    EXPECT_EQ(Lines(names), QStringList({"Quorvex"}));
    EXPECT_TRUE(reg->KeyExists("Quorvex\\DESIGNER")); // relative to the open key
    EXPECT_TRUE(reg->HasSubKeys());
}

TEST_F(RegistryTest, ValuesOfAnotherTypeRaiseAClearError) {
    auto reg = Reg();
    reg->OpenKey("\\Quorvex", true);
    reg->WriteString("Text", "12");
    reg->WriteInteger("Number", 12);
    EXPECT_EQ(MessageOf<ERegistryException>([&] { reg->ReadInteger("Text"); }),
              "Invalid data type for 'Text'");
    EXPECT_EQ(MessageOf<ERegistryException>([&] { reg->ReadString("Number"); }),
              "Invalid data type for 'Number'");
    // Types are not converted, not even from integer to float.
    EXPECT_THROW(reg->ReadFloat("Number"), ERegistryException);
    EXPECT_THROW(reg->ReadBinaryData("Text"), ERegistryException);
    EXPECT_EQ(MessageOf<ERegistryException>([&] { reg->ReadInteger("Missing"); }),
              "Failed to get data for 'Missing'");
    // A missing string reads as empty, while the missing integer above raises.
    EXPECT_EQ(reg->ReadString("Missing"), "");
    // The value is still there and intact.
    EXPECT_EQ(reg->ReadString("Text"), "12");
}

TEST_F(RegistryTest, DeletingKeysAndValues) {
    auto reg = Reg();
    reg->OpenKey("\\A\\B\\C", true);
    reg->WriteInteger("V", 1);
    reg->OpenKey("\\A", false);
    reg->WriteInteger("W", 2);
    // The open key is now A, so this removes a value of A, not of C.
    EXPECT_TRUE(reg->DeleteValue("w"));
    EXPECT_FALSE(reg->ValueExists("W"));
    EXPECT_FALSE(reg->DeleteValue("W"));
    // The key goes together with its subkey C, though \A is the open key and the path uses another
    // case.
    EXPECT_TRUE(reg->DeleteKey("\\a\\b"));
    EXPECT_FALSE(reg->KeyExists("\\A\\B\\C"));
    EXPECT_TRUE(reg->KeyExists("\\A"));
    // A new object checks that the deletion reached the store and not just the memory of reg.
    EXPECT_FALSE(Reg()->KeyExists("\\A\\B"));
}

TEST_F(RegistryTest, ReadOnlyKeyRefusesWrites) {
    auto reg = Reg();
    reg->OpenKey("\\K", true);
    reg->WriteInteger("V", 1);
    // The same object had opened this key for writing; the last opening decides what is allowed.
    ASSERT_TRUE(reg->OpenKeyReadOnly("\\K"));
    EXPECT_EQ(reg->ReadInteger("V"), 1);
    EXPECT_THROW(reg->WriteInteger("V", 2), ERegistryException);
    EXPECT_EQ(Reg()->OpenKey("\\K", false), true);
}

TEST_F(RegistryTest, AFolderInTheStoresPlaceIsTheReasonAWriteFails) {
    const QString file = Reg()->StoreFileName();
    // Makes a folder with the very name of the store file. Either of the two calls below may
    // raise, so both stand in the try block.
    ASSERT_TRUE(QDir().mkpath(file));
    auto reg = Reg();
    try {
        reg->OpenKey("\\K", true);
        reg->WriteInteger("V", 1);
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Unable to write to %1 (a folder of that name is in its place)")
                      .arg(file));
    }
}

TEST_F(RegistryTest, DamagedStoreKeepsWhatItCanRead) {
    auto reg = Reg();
    reg->OpenKey("\\Good", true); // makes the store file
    const QString file = reg->StoreFileName();
    EXPECT_EQ(file, Dir() + "/registry/HKEY_CURRENT_USER.reg");
    // Damage is limited to the line it is on: B is no number, C has a "g" among its hex digits,
    // and D lacks its closing quote. Orphan stands before the first key, so it belongs to none.
    WriteAll(file, "\"Orphan\"=int:1\n"
                   "[Good]\n"
                   "\"A\"=int:5\n"
                   "\"B\"=int:notanumber\n"
                   "\"C\"=hex:0g\n"
                   "\"D\"=\"unterminated\n"
                   "\"E\"=float:2.5\n"
                   "garbage line\n"
                   "[Broken\n"
                   "\"F\"=\"after broken header\"\n"
                   "[Good\\Sub]\n"
                   "@=\"default\"\n");
    auto fresh = Reg();
    ASSERT_TRUE(fresh->OpenKey("\\good", false));
    TStringList names;
    fresh->GetValueNames(&names);
    // F is missing too: the broken header ends the Good key, so the value after it is not added
    // there.
    EXPECT_EQ(Lines(names), QStringList({"A", "E"}));
    EXPECT_EQ(fresh->ReadInteger("A"), 5);
    EXPECT_EQ(fresh->ReadFloat("E"), 2.5);
    ASSERT_TRUE(fresh->OpenKey("Sub", false));
    EXPECT_EQ(fresh->ReadString(""), "default");
    // Writing again leaves a clean store with the readable values.
    fresh->WriteInteger("New", 1);
    EXPECT_EQ(Reg()->OpenKey("\\Good", false), true);
}

TEST_F(RegistryTest, RootsAndIniFilesAreKeptApart) {
    auto reg = Reg();
    reg->OpenKey("\\Quorvex", true);
    reg->WriteInteger("X", 1);
    reg->SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg->KeyExists("\\Quorvex"));
    auto ini = TOwned<TIniFile>(NewObject<TIniFile>("($WINSYS)\\Quorvex"));
    EXPECT_FALSE(ini->SectionExists("Quorvex"));
    EXPECT_FALSE(QFile::exists(Dir() + "/Quorvex"));
    // The listing covers files directly in the settings folder; the store lies in the registry
    // subfolder, so nothing may show up here.
    EXPECT_EQ(QDir(Dir()).entryList(QDir::Files), QStringList());
}

TEST_F(RegistryTest, StoreThatCannotBeWrittenRaises) {
    WriteAll(PathOf("registry"), "a plain file where the folder should be");
    auto reg = Reg();
    EXPECT_THROW(reg->OpenKey("\\Quorvex", true), ERegistryException);
    // A key that could not be stored must not appear to exist afterwards.
    EXPECT_FALSE(reg->KeyExists("\\Quorvex"));
}

TEST_F(RegistryTest, IniViewUsesSubkeysAndToleratesOtherTypes) {
    {
        auto ini = TOwned<TRegistryIniFile>(NewObject<TRegistryIniFile>("Quorvex"));
        ini->WriteString("Designer", "Caption", "Report");
        ini->WriteInteger("Designer", "Left", 12);
        ini->WriteBool("Grid", "Snap", true);
        ini->WriteFloat("Grid", "Size", 0.5);
        ini->WriteDate("Grid", "Day", EncodeDate(2004, 2, 29));
    }
    auto reg = Reg();
    ASSERT_TRUE(reg->OpenKey("\\Quorvex\\Designer", false));
    // TRegistry does not convert types, so this passes just because the view stored a real integer
    // and not text.
    EXPECT_EQ(reg->ReadInteger("Left"), 12);
    reg->WriteBinaryData("Odd", QByteArray("\x01", 1));
    reg->WriteString("Number", "0x20");

    auto ini = TOwned<TRegistryIniFile>(NewObject<TRegistryIniFile>("QUORVEX"));
    EXPECT_EQ(ini->ReadString("designer", "caption", ""), "Report");
    // The view converts where TRegistry raises: the integer 12 reads as text, and the text "0x20"
    // as 2 * 16 = 32. What cannot be converted, such as binary data, gives the default.
    EXPECT_EQ(ini->ReadString("Designer", "Left", ""), "12");
    EXPECT_EQ(ini->ReadInteger("Designer", "Caption", -1), -1);
    EXPECT_EQ(ini->ReadInteger("Designer", "Number", -1), 32);
    EXPECT_EQ(ini->ReadString("Designer", "Odd", "def"), "def");
    EXPECT_EQ(ini->ReadFloat("Designer", "Odd", 9), 9);
    EXPECT_TRUE(ini->ReadBool("grid", "snap", false));
    EXPECT_EQ(ini->ReadFloat("Grid", "Size", 0), 0.5);
    EXPECT_EQ(ini->ReadDate("Grid", "Day", 0), EncodeDate(2004, 2, 29));
    EXPECT_EQ(ini->ReadInteger("Nowhere", "X", 3), 3);

    TStringList list;
    ini->ReadSections(&list);
    EXPECT_EQ(Lines(list), QStringList({"Designer", "Grid"}));
    ini->DeleteKey("Nowhere", "X"); // must not make the section
    EXPECT_FALSE(ini->SectionExists("Nowhere"));
    ini->EraseSection("grid");
    EXPECT_FALSE(ini->SectionExists("Grid"));
    EXPECT_FALSE(QFile::exists(Dir() + "/Quorvex.ini"));
}

} // namespace
