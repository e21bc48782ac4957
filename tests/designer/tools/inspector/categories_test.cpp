// The property categories: the collection's rules, the order the inspector shows for real
// report classes, and that order against categories.py, which applies the table itself.

#include "designer/tools/inspector/propertycategories.h"
#include "inspector_fixtures.h"
#include "platform/core/classes.h"
#include "platform/core/lists.h"
#include "rl_test_data.h"

#include <QProcess>
#include <QStringList>

namespace {

// The steps build on one another: each check counts on the categories and names added before it,
// so a new add in the middle shifts the counts and indexes below.
TEST(PropertyCategoryCollection, NamesCompareWithoutRegardToCase) {
    TOwned<TppPropertyCategoryCollection> c(NewObject<TppPropertyCategoryCollection>());
    TppPropertyCategory* text = c->AddProperty(QStringLiteral("Text"), QStringLiteral("Font"));
    // Pointer equality shows that an existing name, in whatever case, returns the category already
    // there instead of a second one.
    EXPECT_EQ(c->AddCategory(QStringLiteral("TEXT")), text);
    c->AddProperty(QStringLiteral("text"), QStringLiteral("font"));
    c->AddProperty(QStringLiteral("Text"), QStringLiteral("Caption"));
    // Font, font and Caption were added; font matches Font, so two names remain.
    EXPECT_EQ(text->PropertyNames()->Count(), 2) << "a name added twice is kept once";
    EXPECT_EQ(text->PropertyNames()->Strings(0), QStringLiteral("Caption")) << "names sorted";
    c->AddProperty(QStringLiteral("Layout"), QStringLiteral("FONT"));
    // Layout is the second category made and so has index 1, which also shows that TEXT and text
    // added none of their own.
    EXPECT_EQ(c->IndexOfCategory(QStringLiteral("layout")), 1);
    EXPECT_EQ(c->IndexOfCategory(QStringLiteral("Data")), -1);
    // The preset text shows that the lookup writes its out parameter both times: Text on the hit,
    // an empty string on the miss.
    QString found = QStringLiteral("stale");
    ASSERT_TRUE(c->FindPropertyCategory(QStringLiteral("fOnT"), found));
    EXPECT_EQ(found, QStringLiteral("Text")) << "the first category that lists it wins";
    EXPECT_FALSE(c->FindPropertyCategory(QStringLiteral("Width"), found));
    EXPECT_EQ(found, QString());
}

class Categories : public InspectorTest {};

TEST_F(Categories, LabelShowsTheOrderOfItsFirstPropertyOfEachCategory) {
    inspector->SetObject(label);
    const QStringList expected = {"Layout - Dynamic", "Text",          "Appearance",
                                  "Layout",           "Output - File", "Identity"};
    EXPECT_EQ(inspector->Categories(), expected);
    // A position in Categories() is the index PropertyNames() takes, so the two calls must be made
    // for the same inspected object.
    const int dynamic = static_cast<int>(inspector->Categories().indexOf("Layout - Dynamic"));
    EXPECT_TRUE(inspector->PropertyNames(dynamic).contains("ReprintOnOverFlow"))
        << "the table's ReprintOnOverflow matches without regard to case";
    for (const char* hidden : {"Name", "Owner", "Tag"})
        EXPECT_EQ(Item(hidden), nullptr) << hidden;
}

TEST_F(Categories, EventsNeverAppearAndUnlistedNamesAreMiscellaneous) {
    // A variable publishes events (OnCalc) and names the table lacks.
    auto* variable = Add<TppVariable>("ppVariable1");
    inspector->SetObject(variable);
    for (const TPropInfo* p : variable->ClassType()->Properties())
        if (p->Kind() == tkMethod) {
            EXPECT_EQ(Item(qPrintable(p->Name)), nullptr) << qPrintable(p->Name);
        }
    QString category;
    const QStringList shown = inspector->Categories();
    // This has to be fatal: without the category indexOf would give -1, which is no index for
    // PropertyNames().
    ASSERT_TRUE(shown.contains("Miscellaneous"));
    // A name may land here just when the table has no category for it; the category variable
    // merely receives the lookup's unused result.
    for (const QString& name :
         inspector->PropertyNames(static_cast<int>(shown.indexOf("Miscellaneous"))))
        EXPECT_FALSE(ppPropertyCategoryTable()->FindPropertyCategory(name, category))
            << qPrintable(name);
}

// Every report class the inspector shows, through the script's own reading of the table.
TEST_F(Categories, EveryReportClassAgreesWithTheScript) {
    const char* classes[] = {
        "TppReport",          "TppChildReport", "TppHeaderBand",     "TppDetailBand",
        "TppFooterBand",      "TppTitleBand",   "TppSummaryBand",    "TppGroup",
        "TppGroupHeaderBand", "TppLabel",       "TppMemo",           "TppDBText",
        "TppDBMemo",          "TppVariable",    "TppSystemVariable", "TppDBCalc",
        "TppImage",           "TppDBImage",     "TppRichText",       "TppDBRichText",
        "TppShape",           "TppLine",        "TppBarCode",        "TppDBBarCode",
        "TppSubReport",       "TppRegion",      "TppPageBreak"};
    // Both sides use one line per class. The script gets the class name, a tab and the published
    // names joined by commas; it must answer with the name, a tab and groups such as
    // Text:Font,Caption joined by bars.
    QString input;
    QStringList expected;
    for (const char* name : classes) {
        TClass cls = GetClass(QString::fromLatin1(name));
        ASSERT_NE(cls, nullptr) << name;
        // The form is passed as owner, so the objects stay alive through the loop and go with the
        // form in TearDown.
        TObject* obj = cls->Create(form);
        QStringList published;
        // Events are left out because the inspector shows none; the script would otherwise be
        // given names the expected lines can't contain.
        for (const TPropInfo* p : obj->ClassType()->Properties())
            if (p->Kind() != tkMethod) published << p->Name;
        input += QString::fromLatin1(name) + '\t' + published.join(',') + '\n';
        inspector->SetObject(obj);
        QStringList parts;
        const QStringList categories = inspector->Categories();
        for (int i = 0; i < categories.size(); ++i)
            parts << categories.at(i) + ':' + inspector->PropertyNames(i).join(',');
        expected << QString::fromLatin1(name) + '\t' + parts.join('|');
    }
    inspector->SetObject(nullptr);
    QProcess script;
    script.start(QStringLiteral("python3"),
                 {QStringLiteral(RL_TEST_DATA "/../designer/tools/inspector/categories.py")});
    ASSERT_TRUE(script.waitForStarted(10000));
    script.write(input.toUtf8());
    // Closing the channel gives the script its end of input; a reader waiting for more would run
    // into the timeout below.
    script.closeWriteChannel();
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().constData();
    // The output's last newline would leave an empty piece after it, and the sizes compared next
    // would differ by one.
    const QStringList got =
        QString::fromUtf8(script.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i)
        EXPECT_EQ(expected.at(i), got.at(i));
}

} // namespace
