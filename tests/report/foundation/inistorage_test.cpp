/*
 * Writes settings through storage objects and reads them back, once for ini files and once for the
 * registry kind. CreateInstance builds an object from a storage class and a name that are held for
 * the whole process, so a test sets both before it creates one. The fixture redirects the
 * configuration folder to a temporary one and restores class, name and environment afterwards.
 * Round trips read through a second object, so the values must have left the first.
 */
#include "report/foundation/inistorage.h"

#include "platform/core/datetime.h"
#include "platform/storage/inifiles.h"
#include "platform/storage/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points the configuration folder at a scratch folder and keeps the current storage
// choice of the process as it was.
class IniStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // qgetenv gives an empty array both for an unset variable and for an empty one; this flag
        // lets TearDown tell whether to restore or unset it.
        hadDir_ = qEnvironmentVariableIsSet("RL_CONFIG_DIR");
        oldDir_ = qgetenv("RL_CONFIG_DIR");
        qputenv("RL_CONFIG_DIR", dir_.path().toUtf8());
        oldClass_ = TppIniStoragePlugIn::GetStorageClass();
        oldName_ = TppIniStoragePlugIn::GetStorageName();
    }
    void TearDown() override {
        TppIniStoragePlugIn::SetStorageClass(oldClass_);
        TppIniStoragePlugIn::SetStorageName(oldName_);
        if (hadDir_)
            qputenv("RL_CONFIG_DIR", oldDir_);
        else
            qunsetenv("RL_CONFIG_DIR");
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    static QString ReadFile(const QString& path) {
        QFile f(path);
        // A file that is missing or cannot be opened reads as empty text, so a check for its
        // content fails in the ordinary way.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Removes its folder when the fixture object is destroyed, which happens after TearDown; each
    // test gets a folder of its own.
    QTemporaryDir dir_;
    bool hadDir_ = false;
    QByteArray oldDir_;
    TppIniStorageClass oldClass_ = nullptr;
    QString oldName_;
};

TEST_F(IniStorageTest, StartupChoosesTheIniFileKindWithItsDefaultName) {
    EXPECT_EQ(TppIniStoragePlugIn::GetStorageClass(), TppIniFile::Class());
    EXPECT_EQ(TppIniStoragePlugIn::GetStorageName(), QStringLiteral("($WINSYS)\\Quorvex.ini"));
    // An assertion that stops the test, because the next two lines index entries 0 and 1.
    ASSERT_EQ(TppIniStoragePlugIns::Count(), 2);
    EXPECT_EQ(TppIniStoragePlugIns::PlugIn(0), TppIniFile::Class());
    EXPECT_EQ(TppIniStoragePlugIns::PlugIn(1), TppRegistry::Class());
    EXPECT_EQ(TppRegistry::DefaultName(), QStringLiteral("Quorvex"));
}

TEST_F(IniStorageTest, PlugInClassIsFoundByDescriptionInAnyCase) {
    struct Case {
        const char* name;
        TppIniStorageClass expected;
    };
    // Unknown and empty names give null and not some default class, so a caller has to check the
    // result before using it.
    const Case cases[] = {{"Registry", TppRegistry::Class()},
                          {"registry", TppRegistry::Class()},
                          {"REGISTRY", TppRegistry::Class()},
                          {"inifile", TppIniFile::Class()},
                          {"Database", nullptr},
                          {"", nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(TppIniStoragePlugIns::GetPlugInClass(QString::fromUtf8(c.name)), c.expected)
            << c.name;
}

TEST_F(IniStorageTest, UnknownKindKeepsStorageObjectsIniFiles) {
    // The null result for an unknown kind skips the call, so the class chosen at startup stays and
    // the new object is still an ini file.
    if (TppIniStorageClass cls = TppIniStoragePlugIns::GetPlugInClass(QStringLiteral("Nope")))
        TppIniStoragePlugIn::SetStorageClass(cls);
    TOwned<TppIniStorage> storage(TppIniStoragePlugIn::CreateInstance());
    EXPECT_EQ(storage->ClassType(), TppIniFile::StaticClass());
}

TEST_F(IniStorageTest, IniFileRoundTripReachesTheFileAtOnce) {
    TppIniStoragePlugIn::SetStorageClass(TppIniFile::Class());
    // The placeholder is written in lower case here and still leads to the configuration folder,
    // as the check on the file below shows.
    TppIniStoragePlugIn::SetStorageName(QStringLiteral("($winsys)\\Quorvex.ini"));
    const TDateTime when = EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 10, 0);
    {
        TOwned<TppIniStorage> storage(TppIniStoragePlugIn::CreateInstance());
        storage->WriteString(QStringLiteral("Designer"), QStringLiteral("Layout"),
                             QStringLiteral("Grid"));
        storage->WriteInteger(QStringLiteral("Designer"), QStringLiteral("Left"), -12);
        storage->WriteBool(QStringLiteral("Designer"), QStringLiteral("Snap"), true);
        storage->WriteFloat(QStringLiteral("Designer"), QStringLiteral("Zoom"), 1.25);
        // The same moment is stored in three ways: WriteDateTime keeps all of it, WriteDate reads
        // back as the bare day and WriteTime as the time alone.
        storage->WriteDateTime(QStringLiteral("Designer"), QStringLiteral("Saved"), when);
        storage->WriteDate(QStringLiteral("Designer"), QStringLiteral("Day"), when);
        storage->WriteTime(QStringLiteral("Designer"), QStringLiteral("At"), when);
        // Written through without any flush: the file already holds it.
        EXPECT_TRUE(
            ReadFile(Path(QStringLiteral("Quorvex.ini"))).contains(QStringLiteral("Left=-12")));
    }
    TOwned<TppIniStorage> storage(TppIniStoragePlugIn::CreateInstance());
    // Section and key names match in any case, although they were written as Designer and Layout.
    EXPECT_EQ(storage->ReadString(QStringLiteral("designer"), QStringLiteral("LAYOUT"), {}),
              QStringLiteral("Grid"));
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("Designer"), QStringLiteral("Left"), 0), -12);
    EXPECT_TRUE(storage->ReadBool(QStringLiteral("Designer"), QStringLiteral("Snap"), false));
    EXPECT_DOUBLE_EQ(storage->ReadFloat(QStringLiteral("Designer"), QStringLiteral("Zoom"), 0),
                     1.25);
    // The unit is a day, so 1e-6 is about 0.09 seconds: enough for rounding in the stored text,
    // yet far below one second, which is about 1.16e-5.
    EXPECT_NEAR(storage->ReadDateTime(QStringLiteral("Designer"), QStringLiteral("Saved"), 0), when,
                1e-6);
    EXPECT_DOUBLE_EQ(storage->ReadDate(QStringLiteral("Designer"), QStringLiteral("Day"), 0),
                     EncodeDate(2024, 2, 29));
    EXPECT_NEAR(storage->ReadTime(QStringLiteral("Designer"), QStringLiteral("At"), 0),
                EncodeTime(13, 45, 10, 0), 1e-6);
    // Never written: the caller's default.
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("Designer"), QStringLiteral("Top"), 77), 77);
    EXPECT_EQ(
        storage->ReadString(QStringLiteral("Other"), QStringLiteral("X"), QStringLiteral("d")),
        QStringLiteral("d"));

    storage->EraseSection(QStringLiteral("DESIGNER"));
    // The default 5 comes back where -12 was stored, so the section is gone even though it was
    // erased under an upper-case name.
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("Designer"), QStringLiteral("Left"), 5), 5);
}

TEST_F(IniStorageTest, FullPathOpensThatFile) {
    // The folder is made first, so that the write below only has to create the file.
    QDir(dir_.path()).mkpath(QStringLiteral("elsewhere"));
    const QString file = Path(QStringLiteral("elsewhere/mine.ini"));
    TppIniStoragePlugIn::SetStorageClass(TppIniFile::Class());
    TppIniStoragePlugIn::SetStorageName(file);
    TOwned<TppIniStorage> storage(TppIniStoragePlugIn::CreateInstance());
    storage->WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V"));
    EXPECT_TRUE(ReadFile(file).contains(QStringLiteral("K=V")));
    // A full path must be used as it stands; keeping only its file name would have put the file in
    // the configuration folder.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("mine.ini"))));
}

TEST_F(IniStorageTest, RegistryRoundTripKeepsApartFromIniFiles) {
    TppIniStorageClass cls = TppIniStoragePlugIns::GetPlugInClass(QStringLiteral("registry"));
    ASSERT_NE(cls, nullptr);
    TppIniStoragePlugIn::SetStorageClass(cls);
    // The name has to change along with the class: the ini kind takes a file path, while this
    // kind's default name is a single word with no folder or extension.
    TppIniStoragePlugIn::SetStorageName(TppRegistry::DefaultName());
    {
        TOwned<TppIniStorage> storage(TppIniStoragePlugIn::CreateInstance());
        EXPECT_EQ(storage->ClassType(), TppRegistry::StaticClass());
        storage->WriteInteger(QStringLiteral("Preview"), QStringLiteral("Width"), 640);
        storage->WriteString(QStringLiteral("Preview"), QStringLiteral("Title"),
                             QStringLiteral("Receipt"));
        storage->WriteBool(QStringLiteral("Preview"), QStringLiteral("Max"), true);
        storage->WriteFloat(QStringLiteral("Preview"), QStringLiteral("Zoom"), 0.5);
    }
    TOwned<TppIniStorage> storage(TppIniStoragePlugIn::CreateInstance());
    // Names ignore case in this kind as well, as they do in ini files.
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("PREVIEW"), QStringLiteral("width"), 0), 640);
    EXPECT_EQ(storage->ReadString(QStringLiteral("Preview"), QStringLiteral("Title"), {}),
              QStringLiteral("Receipt"));
    EXPECT_TRUE(storage->ReadBool(QStringLiteral("Preview"), QStringLiteral("Max"), false));
    EXPECT_DOUBLE_EQ(storage->ReadFloat(QStringLiteral("Preview"), QStringLiteral("Zoom"), 0), 0.5);
    // A value of another type gives the default rather than an error.
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("Preview"), QStringLiteral("Title"), 9), 9);
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("Preview"), QStringLiteral("Height"), 480), 480);
    // The registry values must not end up in the default ini file of the same configuration
    // folder.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Quorvex.ini"))));

    storage->EraseSection(QStringLiteral("Preview"));
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("Preview"), QStringLiteral("Width"), 1), 1);
}

TEST_F(IniStorageTest, UnwritableIniFileRaisesThePlatformError) {
    // A folder where the file should be: the write cannot reach it.
    QDir(dir_.path()).mkpath(QStringLiteral("blocked.ini"));
    TppIniStoragePlugIn::SetStorageClass(TppIniFile::Class());
    TppIniStoragePlugIn::SetStorageName(QStringLiteral("($WINSYS)\\blocked.ini"));
    // Created outside EXPECT_THROW on purpose: opening the storage must succeed, and the error
    // belongs to the first write.
    TOwned<TppIniStorage> storage(TppIniStoragePlugIn::CreateInstance());
    EXPECT_THROW(storage->WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 1),
                 EIniFileException);
}

TEST_F(IniStorageTest, RegisteringAnotherKindMakesItSelectable) {
    TppIniStoragePlugIns::UnRegister(TppRegistry::Class());
    EXPECT_EQ(TppIniStoragePlugIns::GetPlugInClass(QStringLiteral("Registry")), nullptr);
    // The list of kinds is shared by the process and TearDown does not restore it, so this call
    // also puts the registry kind back for the other tests.
    TppIniStoragePlugIns::Register(TppRegistry::Class());
    EXPECT_EQ(TppIniStoragePlugIns::GetPlugInClass(QStringLiteral("Registry")),
              TppRegistry::Class());
}

} // namespace
