// Templates kept as records of a data pipeline: a name field and a BLOB or memo field.

#include "template_fixtures.h"

#include "report/foundation/errors.h"

namespace {

// Stores templates in a test pipeline and loads them back through the same settings a user would
// fill in. SetUp points the template at the Name and Template fields, under the record name
// Orders, and makes the database the place to save to. Tests then break one setting at a time or
// take over the search for the record, and read the pipeline directly to see what was written.
class DatabaseTemplate : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        // The record Invoices is there from the start, so a save under Orders has to add a second
        // one and leave the first alone. Note is a field that is not declared as a BLOB, used for
        // the wrong-type case.
        templates = Make("plTemplates", {{"Name"}, {"Template", dtBLOB}, {"Note"}},
                         {{"Invoices", "not a template", "x"}});
        TppTemplateDBSettings* settings = Template()->DatabaseSettings();
        settings->SetDataPipeline(templates);
        settings->SetNameField(QStringLiteral("Name"));
        settings->SetTemplateField(QStringLiteral("Template"));
        settings->SetName(QStringLiteral("Orders"));
        // Sends Save and Load to the pipeline instead of a file.
        Template()->SetSaveTo(stDatabase);
    }

    // Moves the pipeline to the record it finds, which later reads of its fields rely on. An empty
    // result means that there is no such record.
    QByteArray Stored(const QString& name) {
        if (!templates->Locate(QStringLiteral("Name"), Variant(name), {})) return {};
        // Latin-1 turns each character of the string back into one byte, so binary content can be
        // compared byte for byte.
        return templates->Value(QStringLiteral("Template")).AsString().toLatin1();
    }

    // The message of the error the call raises.
    template <class F> QString Failure(F call) {
        try {
            call();
        } catch (const Exception& e) {
            return e.Message();
        }
        // Matches none of the expected messages, so a call that wrongly succeeds fails the
        // comparison.
        return QStringLiteral("(no error)");
    }

    TppTestPipeline* templates = nullptr;
};

TEST_F(DatabaseTemplate, SavedRecordsLoadBackAndAreUpdatedInPlace) {
    report->SetModified(true);
    Template()->Save();
    EXPECT_FALSE(report->Modified());
    EXPECT_EQ(templates->RecordTotal(), 2);
    EXPECT_EQ(Stored(QStringLiteral("Orders")), SaveBytes(ftBinary));
    // Taken after the save, which clears the modified mark, so that it describes the state the
    // load has to restore.
    const QByteArray before = Snapshot();

    ChangeLayout();
    Template()->Load();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(report->Modified());

    // The record is found again without regard to case, and replaced.
    ChangeLayout();
    Template()->DatabaseSettings()->SetName(QStringLiteral("ORDERS"));
    Template()->SaveToDatabase();
    // Still two: a search that minded case would have missed Orders and added a third record named
    // ORDERS.
    EXPECT_EQ(templates->RecordTotal(), 2);
    EXPECT_EQ(Stored(QStringLiteral("Orders")), SaveBytes(ftBinary));
    // Reads the record on which Stored has just placed the pipeline. The name keeps its first
    // spelling, so an update does not write ORDERS over it.
    EXPECT_EQ(templates->Value(QStringLiteral("Name")).AsString(), QStringLiteral("Orders"));
}

TEST_F(DatabaseTemplate, EveryFailureSaysWhy) {
    TppTemplateDBSettings* settings = Template()->DatabaseSettings();
    // Creates the record Orders, so the failures below come from the setting just changed and not
    // from a missing record.
    Template()->Save();
    ChangeLayout();
    const QByteArray before = Snapshot();

    settings->SetName(QStringLiteral("Missing"));
    EXPECT_EQ(Failure([&] { Template()->Load(); }), QStringLiteral("Record not found: Missing"));
    settings->SetName(QStringLiteral("Orders"));

    settings->SetTemplateField(QStringLiteral("Note"));
    EXPECT_EQ(Failure([&] { Template()->Save(); }),
              QStringLiteral("Cannot store a template to a field of this type."));
    // The field's type is checked on loading too, with the same message as on saving.
    EXPECT_EQ(Failure([&] { Template()->Load(); }),
              QStringLiteral("Cannot store a template to a field of this type."));
    // Every setting is put right again before the next one is broken, so each message has a single
    // cause.
    settings->SetTemplateField(QStringLiteral("Template"));

    // A save that cannot happen is no silent success.
    settings->SetNameField(QString());
    EXPECT_EQ(Failure([&] { Template()->Save(); }),
              QStringLiteral("The template cannot be saved: no name field is set."));
    settings->SetNameField(QStringLiteral("Name"));
    settings->SetName(QString());
    EXPECT_TRUE(
        Failure([&] { Template()->Save(); }).endsWith(QStringLiteral("the template has no name.")));
    settings->SetName(QStringLiteral("Orders"));

    // Makes the pipeline fail on writing and on reading. The save passes on the pipeline's own
    // message, while the load replaces it with a general one.
    templates->SetFailStorage(true);
    EXPECT_EQ(Failure([&] { Template()->Save(); }),
              QStringLiteral("plTemplates: the field cannot be written"));
    // The changes are still unsaved after all these failed saves, so the mark must not have been
    // cleared.
    EXPECT_TRUE(report->Modified());
    EXPECT_EQ(Failure([&] { Template()->Load(); }),
              QStringLiteral("Error reading template from database."));
    templates->SetFailStorage(false);
    EXPECT_EQ(Snapshot(), before) << "no failure touched the report";

    settings->SetDataPipeline(nullptr);
    // Without a pipeline a load reports the record as not found, whereas a save names the missing
    // pipeline.
    EXPECT_EQ(Failure([&] { Template()->Load(); }), QStringLiteral("Record not found: Orders"));
    EXPECT_TRUE(
        Failure([&] { Template()->Save(); }).endsWith(QStringLiteral("no data pipeline is set.")));
}

TEST_F(DatabaseTemplate, AFindRecordHandlerDecidesWhichRecordIsTheTemplate) {
    Template()->Save();
    const QByteArray before = Snapshot();
    ChangeLayout();
    QStringList asked;
    Template()->OnFindRecord =
        TppTemplateFindRecordEvent::FromFunction([&](TObject*, const QString& name) {
            asked << name;
            // Refuses although the record exists, which shows that the handler replaces the
            // built-in search.
            return false;
        });
    EXPECT_EQ(Failure([&] { Template()->Load(); }), QStringLiteral("Record not found: Orders"));
    // The forwarded handler's answer wins; it finds the record itself.
    Template()->ForwardedOnFindRecord =
        TppTemplateFindRecordEvent::FromFunction([&](TObject*, const QString& name) {
            // Has to place the pipeline on the record as well as answer true, because the template
            // is then read from the current record.
            return templates->Locate(QStringLiteral("Name"), Variant(name), {});
        });
    Template()->Load();
    EXPECT_EQ(Snapshot(), before);
    // One entry per load: the template's own handler is still called in the second load, although
    // its false no longer decides.
    EXPECT_EQ(asked, (QStringList{"Orders", "Orders"}));
}

} // namespace
