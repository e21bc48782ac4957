/*
 * Checks that a designer's data settings survive component streams and an ini file, and that a
 * data dictionary copies its column names and lets go of freed pipelines. Save and Load work on
 * whatever settings points to and share one file, so a test can save from one designer, repoint
 * settings and load into another. The form owns the designers, dictionaries and pipelines, and
 * Load receives it so that a stored dictionary name can be turned back into an object. A Python
 * process reads the same file, so a mistake shared by saving and loading would still show.
 */
#include "designer/core/datadictionary.h"
#include "designer/core/datasettings.h"
#include "designer/core/designer.h"
#include "platform/core/streams.h"
#include "platform/storage/inifiles.h"
#include "platform/streaming/componentstream.h"
#include "report/foundation/inistorage.h"
#include "tests/platform/storage/storage_fixture.h"
#include "tests/support/test_pipeline.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

class DataDictionaryTest : public ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        form = NewObject<TComponent>(nullptr);
        designer = NewObject<TppDesigner>(form);
        designer->SetName(QStringLiteral("ppDesigner1"));
        dictionary = NewObject<TppDataDictionary>(form);
        dictionary->SetName(QStringLiteral("ppDataDictionary1"));
        // This user name is what the ini file stores, not the component name: the tests expect the
        // line DataDictionary=Dictionary.
        dictionary->SetUserName(QStringLiteral("Dictionary"));
        settings = designer->DataSettings();
    }
    void TearDown() override {
        form->Free();
        ConfigDirTest::TearDown();
    }

    QString IniPath() const { return PathOf(QStringLiteral("settings.ini")); }
    void Save() {
        // Each Save and Load uses a storage object of its own and frees it before returning, so
        // what a later Load sees has come through the file and not from memory.
        TppIniStorage* storage = NewObject<TppIniFile>(IniPath());
        settings->SaveToIniStorage(storage);
        storage->Free();
    }
    void Load() {
        TppIniStorage* storage = NewObject<TppIniFile>(IniPath());
        settings->LoadFromIniStorage(storage, form);
        storage->Free();
    }
    // The "DataAccess" section as an independent reader sees it: "key=value" lines.
    QString ReadWithConfigParser() const {
        QProcess python;
        // Error output is merged into the result, so a Python traceback shows up in the message of
        // a failing expectation.
        python.setProcessChannelMode(QProcess::MergedChannels);
        // Setting optionxform to str keeps the case of the keys. The parser lowers them by
        // default, and DatabaseType would come back as databasetype.
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import configparser,sys\n"
                                     "c=configparser.ConfigParser()\n"
                                     "c.optionxform=str\n"
                                     "c.read(sys.argv[1])\n"
                                     "for k,v in c['DataAccess'].items(): print(k+'='+v)\n"),
                      IniPath()});
        // After ten seconds, or if Python cannot be started, this text takes the place of the
        // file's contents, and the expectations that print what was seen show the cause.
        if (!python.waitForFinished(10000)) return QStringLiteral("python3 did not finish");
        return QString::fromUtf8(python.readAll());
    }

    // Whole lines are compared. A search for part of a line would also accept a longer key that
    // ends the same way, such as UseDataDictionary.
    bool HasDictionaryKey() const {
        return ReadWithConfigParser()
            .split(QLatin1Char('\n'))
            .contains(QStringLiteral("DataDictionary=Dictionary"));
    }

    TComponent* form = nullptr;
    TppDesigner* designer = nullptr;
    TppDataDictionary* dictionary = nullptr;
    TppDataSettings* settings = nullptr;
};

TEST_F(DataDictionaryTest, StreamedSettingsKeepOtherDatabaseAndCaseInsensitivity) {
    settings->SetDatabaseType(dtOther);
    settings->SetIsCaseSensitive(false);
    TMemoryStream text;
    WriteComponentToStream(text, designer, sfText);
    // The stream's memory is not a terminated string, so the size is passed along.
    const QByteArray written(static_cast<const char*>(text.Memory()), text.Size());
    EXPECT_TRUE(written.contains("DataSettings.DatabaseType = dtOther")) << written.constData();
    EXPECT_TRUE(written.contains("DataSettings.IsCaseSensitive = False")) << written.constData();

    TMemoryStream binary;
    WriteComponentToStream(binary, designer);
    // Writing leaves the position at the end of the stream; without going back to the start the
    // reader would find nothing.
    binary.Seek(0, soBeginning);
    TComponent* otherForm = NewObject<TComponent>(nullptr);
    auto* copy = NewObject<TppDesigner>(otherForm);
    ReadComponentFromStream(binary, copy);
    EXPECT_EQ(copy->DataSettings()->DatabaseType(), dtOther);
    EXPECT_FALSE(copy->DataSettings()->IsCaseSensitive());
    otherForm->Free();
}

// The file holds numbers, not names: dtOther is 12, sqSQL2 is 2, and false and true are 0 and 1.
// Changing the order of these enumerations would change the meaning of files already saved.
TEST_F(DataDictionaryTest, IniRoundTripReadByConfigParserAndByTheSettings) {
    settings->SetDatabaseType(dtOther);
    settings->SetIsCaseSensitive(false);
    settings->SetSQLType(sqSQL2);
    settings->SetUseDataDictionary(true);
    settings->SetDataDictionary(dictionary);
    Save();
    const QString seen = ReadWithConfigParser();
    for (const char* line : {"DatabaseType=12", "IsCaseSensitive=0", "SQLType=2",
                             "UseDataDictionary=1", "DataDictionary=Dictionary"})
        EXPECT_TRUE(seen.contains(QLatin1String(line))) << line << "\n" << seen.toStdString();

    auto* other = NewObject<TppDesigner>(form);
    // From here Load fills the second designer's settings, which were never set by hand, so the
    // values checked below can only come from the file.
    settings = other->DataSettings();
    Load();
    EXPECT_EQ(settings->DatabaseType(), dtOther);
    EXPECT_FALSE(settings->IsCaseSensitive());
    EXPECT_EQ(settings->SQLType(), sqSQL2);
    EXPECT_EQ(settings->DataDictionary(), dictionary);
}

TEST_F(DataDictionaryTest, AClearedDictionaryDoesNotComeBack) {
    settings->SetDataDictionary(dictionary);
    Save();
    settings->SetDataDictionary(nullptr);
    // Saves over the file that already has the key. Merely skipping an empty dictionary would
    // leave the old line in place, and Load would link the dictionary again.
    Save();
    EXPECT_FALSE(HasDictionaryKey());
    Load();
    EXPECT_EQ(settings->DataDictionary(), nullptr);
}

TEST_F(DataDictionaryTest, OutOfRangeEnumerationsReadAsTheirDefaults) {
    struct Case {
        const char* Text;
        TppDatabaseType Database;
        TppCollationType Collation;
        TppSQLType Sql;
    };
    // 99 and -7 lie outside all three enumerations and give the defaults. 2 is valid in each of
    // them and gives dtMSAccess, ctVariant and sqSQL2, which shows that the fallback does not
    // swallow good values.
    const Case cases[] = {
        {"99", dtParadox, ctANSI, sqBDELocal},
        {"-7", dtParadox, ctANSI, sqBDELocal},
        {"2", dtMSAccess, ctVariant, sqSQL2},
    };
    for (const Case& c : cases) {
        const QByteArray value(c.Text);
        WriteAll(IniPath(), "[DataAccess]\nDatabaseType=" + value + "\nCollationType=" + value +
                                "\nSQLType=" + value + "\n");
        Load();
        EXPECT_EQ(settings->DatabaseType(), c.Database) << c.Text;
        EXPECT_EQ(settings->CollationType(), c.Collation) << c.Text;
        EXPECT_EQ(settings->SQLType(), c.Sql) << c.Text;
    }
}

// Under ASan: the dictionary found by name is linked, so freeing it clears the setting.
TEST_F(DataDictionaryTest, ADictionaryFreedAfterLoadingIsForgotten) {
    // The name is in lower case while the user name is "Dictionary", so the lookup has to ignore
    // case.
    WriteAll(IniPath(), "[DataAccess]\nDataDictionary=dictionary\n");
    Load();
    ASSERT_EQ(settings->DataDictionary(), dictionary);
    dictionary->Free();
    EXPECT_EQ(settings->DataDictionary(), nullptr);
    Save();
    EXPECT_FALSE(HasDictionaryKey());
}

TEST_F(DataDictionaryTest, ColumnNamesDefaultToTheirOwnNamesAndCopyOnlyTheirClass) {
    EXPECT_EQ(dictionary->TableFieldNames()->TableAlias, QStringLiteral("TableAlias"));
    EXPECT_EQ(dictionary->FieldFieldNames()->Searchable, QStringLiteral("Searchable"));
    EXPECT_EQ(dictionary->JoinFieldNames()->Operators, QStringLiteral("Operators"));
    TppJoinFieldNames joins(nullptr);
    joins.TableName1 = QStringLiteral("LEFT_TABLE");
    // Join names assigned to table names: the classes differ, so nothing is copied and TableName
    // keeps its default.
    dictionary->TableFieldNames()->Assign(&joins);
    EXPECT_EQ(dictionary->TableFieldNames()->TableName, QStringLiteral("TableName"));
    // Between two sets of join names the copy does take place, and the changed TableName1 arrives.
    dictionary->SetJoinFieldNames(&joins);
    EXPECT_EQ(dictionary->JoinFieldNames()->TableName1, QStringLiteral("LEFT_TABLE"));
}

TEST_F(DataDictionaryTest, AssignCopiesAndAutoJoinFollowsTheJoinPipeline) {
    auto* tables = NewObject<TppTestPipeline>(form);
    auto* joins = NewObject<TppTestPipeline>(form);
    auto* source = NewObject<TppDataDictionary>(form);
    source->SetTablePipeline(tables);
    source->SetJoinPipeline(joins);
    // Set to false after the join pipeline is in place. The copy is still expected to have
    // AutoJoin true, because there the flag follows the assigned join pipeline and not the
    // source's value.
    source->SetAutoJoin(false);
    source->SetValidateFieldNames(false);
    source->FieldFieldNames()->FieldName = QStringLiteral("FIELD_NAME");
    source->BuilderSettings()->SetDatabaseName(QStringLiteral("Receipts"));
    dictionary->Assign(source);
    EXPECT_TRUE(dictionary->AutoJoin());
    EXPECT_EQ(dictionary->TablePipeline(), tables);
    EXPECT_EQ(dictionary->JoinPipeline(), joins);
    EXPECT_FALSE(dictionary->ValidateFieldNames());
    EXPECT_EQ(dictionary->FieldFieldNames()->FieldName, QStringLiteral("FIELD_NAME"));
    EXPECT_EQ(dictionary->BuilderSettings()->DatabaseName(), QStringLiteral("Receipts"));

    // One pipeline in two roles: freeing it clears both.
    dictionary->SetFieldPipeline(tables);
    // Both roles must become null through this one free, while the join role, which holds another
    // pipeline, stays as it is.
    tables->Free();
    EXPECT_EQ(dictionary->TablePipeline(), nullptr);
    EXPECT_EQ(dictionary->FieldPipeline(), nullptr);
    EXPECT_EQ(dictionary->JoinPipeline(), joins);

    // One of two roles lets go: the other still hears of the pipeline's end.
    dictionary->SetFieldPipeline(joins);
    // The field role lets go while the join role still holds the same pipeline. If this ended the
    // dictionary's notice of the pipeline's end, JoinPipeline would point to freed memory after
    // the next line.
    dictionary->SetFieldPipeline(nullptr);
    joins->Free();
    EXPECT_EQ(dictionary->JoinPipeline(), nullptr);
}

} // namespace
