// The recent-reports list: its menu items, its entries and what it keeps in the settings
// file, read back by Python's configparser where the stored form matters.

#include "designer/core/commands/dochistory.h"
#include "platform/core/component.h"
#include "platform/ui/menus.h"
#include "tests/platform/storage/storage_fixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Fixture around a menu that holds a single "&Close" item, so that what the list adds can be told
// from what stood there before. SetUp() makes no list: a test calls Make() itself, and can write
// the settings file first to choose what the list loads.
class DocHistory : public ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        owner = NewObject<TComponent>(nullptr);
        menu = NewObject<TMenuItem>(owner);
        auto* close = NewObject<TMenuItem>(owner);
        close->SetCaption(QStringLiteral("&Close"));
        menu->Add(close);
    }
    // The list is freed first, while its menu and the settings directory still exist, because
    // freeing it saves it.
    void TearDown() override {
        FreeAndNil(history);
        owner->Free();
        ConfigDirTest::TearDown();
    }
    // Calling this again stands for a restart of the designer: the old list is freed, and so
    // saved, before the new one reads the settings file.
    TppDocHistory* Make() {
        FreeAndNil(history);
        history = NewObject<TppDocHistory>(owner, menu);
        return history;
    }
    // An entry is three strings: the name, the storage ("1" for a file, "0" for the database) and
    // the offset.
    static QStringList FileData(const QString& name) {
        return {name, QStringLiteral("1"), QStringLiteral("0")};
    }
    QString Ini() const { return PathOf(QStringLiteral("Quorvex.ini")); }
    // Call this only while no list is alive, or the save on freeing that list would replace the
    // lines written here.
    void WriteSection(const QByteArray& lines) {
        WriteAll(Ini(), "[Last Reports Accessed]\n" + lines);
    }
    QStringList Captions() const {
        QStringList out;
        for (int i = 0; i < menu->Count(); ++i)
            out << menu->Items(i)->Caption();
        return out;
    }
    // The section as Python's configparser reads it: "key=value" lines in file order.
    QStringList ReadWithConfigParser() const {
        QProcess py;
        // Interpolation is off so that a % in a name is read as it stands, and optionxform=str
        // keeps the case of the keys, which configparser would otherwise turn to lower case ("Max"
        // into "max").
        py.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\n"
                                 "c=configparser.ConfigParser(interpolation=None)\n"
                                 "c.optionxform=str\n"
                                 "c.read(sys.argv[1])\n"
                                 "for k,v in c['Last Reports Accessed'].items(): print(k+'='+v)\n"),
                  Ini()});
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(py.waitForFinished(10000));
        EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
        return QString::fromUtf8(py.readAllStandardOutput())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    TComponent* owner = nullptr;
    TMenuItem* menu = nullptr;
    TppDocHistory* history = nullptr;
};

TEST_F(DocHistory, NewestFirstNumberedAfterASeparatorAndMovedUpWhenAddedAgain) {
    Make();
    // An empty list leaves the menu alone; the separator comes with the first entry.
    EXPECT_EQ(menu->Count(), 1);
    history->AddDocument(QStringLiteral("/r/a.rtm"), FileData(QStringLiteral("/r/a.rtm")));
    history->AddDocument(QStringLiteral("/r/b&c.rtm"), FileData(QStringLiteral("/r/b&c.rtm")));
    history->AddDocument(QStringLiteral("/r/a.rtm"), FileData(QStringLiteral("/r/a.rtm")));
    // Three adds give two entries, because the second add of a.rtm moves it from place 2 back to
    // place 1. The & in b&c.rtm is doubled so that the menu shows it and does not take it for a
    // shortcut mark.
    EXPECT_EQ(Captions(),
              (QStringList{QStringLiteral("&Close"), QStringLiteral("-"),
                           QStringLiteral("&1 /r/a.rtm"), QStringLiteral("&2 /r/b&&c.rtm")}));
    // Items 0 and 1 are "&Close" and the separator, so item 3 is the second entry. Its name comes
    // back with the single &, not as the caption spells it.
    EXPECT_EQ(history->GetNameForMenuItem(menu->Items(3)), QStringLiteral("/r/b&c.rtm"));

    int clicks = 0;
    // The handler is set after the items were made and still has to reach them.
    history->SetOnMenuItemClick(TNotifyEvent::FromFunction([&clicks](TObject*) { ++clicks; }));
    // GetMenuItem() counts entries and not menu positions: 1 here is the menu's item 3.
    history->GetMenuItem(1)->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DocHistory, SavedAgainOnTopTakesTheNewStorage) {
    Make();
    history->AddDocument(QStringLiteral("Sales"),
                         {QStringLiteral("Sales"), QStringLiteral("1"), QStringLiteral("0")});
    // The name is already on top, so nothing moves; the entry must still take the new storage and
    // offset, or reopening it would look in the old place.
    history->AddDocument(QStringLiteral("Sales"),
                         {QStringLiteral("Sales"), QStringLiteral("0"), QStringLiteral("12")});
    EXPECT_EQ(history->Count(), 1);
    EXPECT_EQ(history->GetData(QStringLiteral("Sales")),
              (QStringList{QStringLiteral("Sales"), QStringLiteral("0"), QStringLiteral("12")}));
}

TEST_F(DocHistory, FilesDifferingInCaseStayTwoDatabaseNamesDoNot) {
    Make();
    history->AddDocument(QStringLiteral("/r/Sales.rtm"), FileData(QStringLiteral("/r/Sales.rtm")));
    history->AddDocument(QStringLiteral("/r/sales.rtm"), FileData(QStringLiteral("/r/sales.rtm")));
    // The storage "1" makes these files, whose names are compared with case.
    EXPECT_EQ(history->Count(), 2);
    const QStringList db{QStringLiteral("Orders"), QStringLiteral("0"), QStringLiteral("0")};
    history->AddDocument(QStringLiteral("Orders"), db);
    history->AddDocument(QStringLiteral("ORDERS"),
                         {QStringLiteral("ORDERS"), QStringLiteral("0"), QStringLiteral("0")});
    EXPECT_EQ(history->Count(), 3);
    // The entry was on top already, so it keeps the spelling it was first added with, "Orders" and
    // not "ORDERS".
    EXPECT_EQ(history->GetNameForMenuItem(history->GetMenuItem(0)), QStringLiteral("Orders"));
    // Further down, the entry moves up under the name given now.
    history->AddDocument(QStringLiteral("/r/x.rtm"), FileData(QStringLiteral("/r/x.rtm")));
    history->AddDocument(QStringLiteral("orders"),
                         {QStringLiteral("orders"), QStringLiteral("0"), QStringLiteral("0")});
    // Three entries and x.rtm make four; "orders" replaces "Orders" and adds none.
    EXPECT_EQ(history->Count(), 4);
    EXPECT_EQ(history->GetNameForMenuItem(history->GetMenuItem(0)), QStringLiteral("orders"));
}

TEST_F(DocHistory, SixFilesKeepTheNewestFiveInMenuAndSettingsFile) {
    Make();
    for (int i = 1; i <= 6; ++i) {
        const QString name = QStringLiteral("/r/f%1.rtm").arg(i);
        history->AddDocument(name, FileData(name));
    }
    EXPECT_EQ(history->Count(), 5);
    // The 2 are "&Close" and the separator.
    EXPECT_EQ(menu->Count(), 2 + 5);
    history->Save();
    // R0 is the newest entry. With no Max stored the limit is 5, so the sixth add drops f1.rtm,
    // and Max is written out with the entries.
    EXPECT_EQ(
        ReadWithConfigParser(),
        (QStringList{QStringLiteral("Max=5"), QStringLiteral("R0=/r/f6.rtm,1,0"),
                     QStringLiteral("R1=/r/f5.rtm,1,0"), QStringLiteral("R2=/r/f4.rtm,1,0"),
                     QStringLiteral("R3=/r/f3.rtm,1,0"), QStringLiteral("R4=/r/f2.rtm,1,0")}));
}

TEST_F(DocHistory, ANameWithCommasComesBackWhole) {
    Make();
    const QString name = QStringLiteral("/r/Smith, Jones/a,b.rtm");
    history->AddDocument(name, FileData(name));
    FreeAndNil(history); // saves
    EXPECT_EQ(ReadWithConfigParser().value(1), QStringLiteral("R0=") + name + ",1,0");
    Make();
    ASSERT_EQ(history->Count(), 1);
    EXPECT_EQ(history->GetDataForMenuItem(history->GetMenuItem(0)), FileData(name));
}

TEST_F(DocHistory, StoredValuesSplitIntoNameStorageAndOffset) {
    struct Case {
        const char* Value;
        QStringList Data;
    };
    // Storage and offset are the last two fields, and all before them is the name, commas
    // included: "/r/a,b.rtm,0,16" gives "/r/a,b.rtm", "0" and "16". One trailing comma is dropped.
    // With "x" where the storage belongs, nothing is split off.
    const Case cases[] = {
        {"/r/a.rtm,1,0", {"/r/a.rtm", "1", "0"}},
        {"/r/a,b.rtm,0,16", {"/r/a,b.rtm", "0", "16"}},
        {"/r/a.rtm,1,0,", {"/r/a.rtm", "1", "0"}},
        // Not in the stored form: the whole value is the name.
        {"/r/a.rtm", {"/r/a.rtm"}},
        {"/r/a,b.rtm", {"/r/a,b.rtm"}},
        {"/r/a.rtm,x,0", {"/r/a.rtm,x,0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TppDocHistory::SplitValue(QString::fromUtf8(c.Value)), c.Data) << c.Value;
}

TEST_F(DocHistory, LoadReadsMaxEntriesAndTheListStaysAtMax) {
    WriteSection("Max=3\nR0=/r/a.rtm,1,0\nR1=/r/b.rtm,1,0\nR2=/r/c.rtm,1,0\n"
                 "R3=/r/d.rtm,1,0\nR4=/r/e.rtm,1,0\n");
    Make();
    EXPECT_EQ(history->Count(), 3);
    EXPECT_EQ(history->GetNameForMenuItem(history->GetMenuItem(0)), QStringLiteral("/r/a.rtm"));
    // The list holds a, b and c; n goes on top and c drops out.
    history->AddDocument(QStringLiteral("/r/n.rtm"), FileData(QStringLiteral("/r/n.rtm")));
    EXPECT_EQ(history->Count(), 3);
    history->Save();
    EXPECT_EQ(ReadWithConfigParser().size(), 4); // Max and R0..R2: R3 and R4 are gone
}

TEST_F(DocHistory, AStoredMaxOutOfRangeIsClamped) {
    WriteSection("Max=2000000000\nR0=/r/a.rtm,1,0\n");
    QElapsedTimer timer;
    timer.start();
    Make();
    // Catches a load that does work for each number up to the stored Max instead of up to the
    // limit.
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(history->Max(), TppDocHistory::kLargestMax);
    EXPECT_EQ(history->Count(), 1);

    // Freed before the section is written: were it left to Make(), the old list's save would
    // overwrite the new lines.
    FreeAndNil(history);
    WriteSection("Max=-4\nR0=/r/a.rtm,1,0\n");
    Make();
    EXPECT_EQ(history->Max(), 0);
    EXPECT_EQ(history->Count(), 0);
    // With a Max of 0 an added entry is not kept, though the separator stands in the menu.
    history->AddDocument(QStringLiteral("/r/b.rtm"), FileData(QStringLiteral("/r/b.rtm")));
    EXPECT_EQ(history->Count(), 0);
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("&Close"), QStringLiteral("-")}));
}

} // namespace
