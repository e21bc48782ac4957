/*
 * Checks that a report field keeps its properties consistent and reads its values through a
 * pipeline, that master records map to ranges of detail positions, and that pipelines can be
 * listed for a root object. Tests of a field on its own create it without a pipeline, while the
 * others build one from a name, field definitions and rows and reach the fields through it. A
 * field's position in its pipeline picks the column it reads, and moving the pipeline to another
 * record changes what the same field object returns.
 */
#include "pipeline_fixtures.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "platform/ui/forms.h"
#include "report/foundation/designerintf.h"
#include "report/foundation/errors.h"
#include "report/model/data/field.h"
#include "report/model/data/linkrangeindex.h"
#include "report/model/data/pipelinelist.h"

namespace {

// --- fields ---------------------------------------------------------------------------------

TEST(Field, TheAliasFollowsTheNameOnlyWhileItRepeatsIt) {
    TOwned<TppField> f(NewObject<TppField>(nullptr));
    f->SetFieldName("Amount");
    EXPECT_EQ(f->FieldAlias(), "Amount");
    // The alias still equals the old name "Amount", so the rename carries it along to "Total".
    f->SetFieldName("Total");
    EXPECT_EQ(f->FieldAlias(), "Total");
    f->SetFieldAlias("Sum paid");
    // "Sum paid" differs from the old name "Total", which marks it as chosen by the user, and the
    // rename leaves it alone.
    f->SetFieldName("Paid");
    EXPECT_EQ(f->FieldAlias(), "Sum paid");
    f->SetFieldAlias("paid"); // differs in case only: not a repeat
    f->SetFieldName("Due");
    EXPECT_EQ(f->FieldAlias(), "paid");
}

TEST(Field, MandatoryAndShowAllValuesExcludeEachOther) {
    struct {
        bool mandatory;
        bool showAll;
        bool setMandatoryLast;
        bool expectMandatory;
        bool expectShowAll;
    } cases[] = {
        {true, true, true, true, false},   // Mandatory set last clears ShowAllValues
        {true, true, false, false, true},  // ShowAllValues set last clears Mandatory
        {false, true, true, false, true},  // false leaves the other alone
        {true, false, false, true, false}, // likewise
    };
    for (const auto& c : cases) {
        // Each case needs a new field, because the flags left by one pair of setters would change
        // the result of the next.
        TOwned<TppField> f(NewObject<TppField>(nullptr));
        if (c.setMandatoryLast) {
            f->SetShowAllValues(c.showAll);
            f->SetMandatory(c.mandatory);
        } else {
            f->SetMandatory(c.mandatory);
            f->SetShowAllValues(c.showAll);
        }
        EXPECT_EQ(f->Mandatory(), c.expectMandatory);
        EXPECT_EQ(f->ShowAllValues(), c.expectShowAll);
    }
}

TEST(Field, WithoutAPipelineItReadsAsEmpty) {
    TOwned<TppField> f(NewObject<TppField>(nullptr));
    f->SetFieldName("Amount");
    EXPECT_EQ(f->GetDataPipeline(), nullptr);
    // The typed readers do not fail without a pipeline; each falls back to the empty value of its
    // type.
    EXPECT_TRUE(f->IsNull());
    EXPECT_EQ(f->AsDouble(), 0.0);
    EXPECT_EQ(f->AsString(), QString());
    EXPECT_EQ(f->AsPicture(), nullptr);
    EXPECT_TRUE(f->Value().IsEmpty());
}

TEST_F(DataTest, AFieldReadsTheCurrentRecordThroughItsPipeline) {
    TppTestPipeline* p = Make("plPayments", {{"Amount", dtDouble}}, {{12.5}, {Variant::Null()}});
    TppField* f = p->Fields(0);
    EXPECT_EQ(f->GetDataPipeline(), p);
    EXPECT_EQ(f->AsDouble(), 12.5);
    EXPECT_EQ(f->AsString(), "12.5");
    EXPECT_FALSE(f->IsNull());
    p->Next();
    EXPECT_TRUE(f->IsNull());
}

TEST_F(DataTest, ThePipelineFindsItsFieldsAgainAfterOneGoesOrComes) {
    TppTestPipeline* p =
        Make("plPayments", {{"Amount", dtDouble}, {"Payer", dtString}}, {{12.5, "Ann"}});
    // This lookup comes first so that the later ones run against a pipeline that has already
    // resolved names once; nothing found then may survive the removal below.
    EXPECT_EQ(p->GetFieldAsString("Payer"), "Ann");
    p->Fields(0)->Free();
    EXPECT_EQ(p->GetFieldCount(), 1);
    EXPECT_EQ(p->Fields(0)->FieldName(), "Payer");
    // The two lookups treat an unknown name differently: GetFieldObject returns null, while
    // GetFieldValue throws.
    EXPECT_EQ(p->GetFieldObject("Amount"), nullptr);
    EXPECT_THROW(p->GetFieldValue("Amount"), EDataError);
    p->AddField("Due", dtDouble);
    EXPECT_EQ(p->GetFieldCount(), 2);
    EXPECT_EQ(p->Fields(1)->FieldName(), "Due");
    // With "Amount" gone, "Due" stands at index 1 and reads the value at index 1 of the row,
    // "Ann", although it was declared as a double.
    EXPECT_EQ(p->GetFieldAsString("Due"), "Ann"); // the second column
    p->Fields(1)->SetFieldName("Owed");
    EXPECT_THROW(p->GetFieldValue("Due"), EDataError);
    // A rename takes effect in the lookup at once, and the lookup ignores case: "owed" finds
    // "Owed".
    EXPECT_EQ(p->GetFieldAsString("owed"), "Ann");
}

TEST_F(DataTest, ATypeThePipelineRefusesIsAnErrorAndTheOldTypeStays) {
    TppTestPipeline* p = Make("plPayments", {{"Amount", dtDouble}}, {});
    p->RefuseDataType(dtGraphic);
    TppField* f = p->Fields(0);
    // The error is caught by hand because its text matters too: it names the class of the pipeline
    // that refused the type.
    try {
        f->SetDataType(dtGraphic);
        FAIL() << "no error";
    } catch (const EInvalidPropertyError& e) {
        EXPECT_EQ(e.Message(), "DataType not supported by TppTestPipeline");
    }
    EXPECT_EQ(f->DataType(), dtDouble);
    TOwned<TppField> loose(NewObject<TppField>(nullptr));
    loose->SetDataType(dtGraphic); // no pipeline to ask
    EXPECT_EQ(loose->DataType(), dtGraphic);
}

TEST_F(DataTest, AssignCopiesEveryPropertyAndIsEqualComparesThemExactly) {
    TppTestPipeline* p = Make("plA", {{"A"}, {"B"}, {"C"}}, {});
    TppTestPipeline* q = Make("plB", {{"X"}, {"Y"}, {"Z"}}, {});
    // The third field is used because its position, 2, differs from the target's 0, so the copied
    // position can be seen.
    TppField* source = p->Fields(2);
    source->SetFieldAlias("Customer");
    source->SetDataType(dtMemo);
    source->SetSortType(soDescending);
    source->SetMandatory(true);
    source->SetSearchExpression("A*");
    source->SetTableName("Customers");
    TppField* target = q->Fields(0);
    EXPECT_FALSE(target->IsEqual(source));
    target->Assign(source);
    EXPECT_TRUE(target->IsEqual(source));
    EXPECT_EQ(target->FieldName(), "C");
    EXPECT_EQ(target->GetPosition(), 2) << "moved within its own pipeline";
    // Table names are compared with case: "customers" against "Customers" is enough to make the
    // fields unequal.
    target->SetTableName("customers");
    EXPECT_FALSE(target->IsEqual(source));
    TOwned<TppMasterFieldLink> link(NewObject<TppMasterFieldLink>(nullptr));
    // Assign accepts a field as its source but refuses a link with a conversion error.
    EXPECT_THROW(target->Assign(link.get()), EConvertError);
}

// Setters announce the change by name and report it; an unchanged value does neither.
class TPropertyChangeRecorder : public TComponent, public IppDesigner {
    RL_CLASS(TPropertyChangeRecorder, TComponent)
public:
    explicit TPropertyChangeRecorder(TComponent* owner) : TComponent(owner) {}
    void HandleDesignerMessage(int, int, TObject*) override {}
    // Both callbacks write to the same list, so the test sees that the name is announced before
    // the change is reported.
    void PropertyChanging(const QString& name, TObject*) override { calls << name; }
    void ObjectModified() override { calls << QStringLiteral("modified"); }
    QStringList calls;
};
RL_DEFINE_CLASS(TPropertyChangeRecorder) {}

TEST(Field, SettersFollowThePropertyChangeProtocol) {
    // The designer is declared before the field and so is destroyed after it; the field never
    // outlives the designer it points to.
    TOwned<TPropertyChangeRecorder> designer(NewObject<TPropertyChangeRecorder>(nullptr));
    TOwned<TppField> f(NewObject<TppField>(nullptr));
    f->SetComponentDesigner(designer.get());
    f->SetSortOrder(3);
    // Setting 3 again adds nothing, which is why the list has four entries and not six.
    f->SetSortOrder(3);
    f->SetTableAlias("c");
    EXPECT_EQ(designer->calls, QStringList({"SortOrder", "modified", "TableAlias", "modified"}));
}

TEST_F(DataTest, OnlyValuesOffTheirDefaultsAreStored) {
    TppTestPipeline* p = Make("plA", {{"A"}}, {});
    // The link is owned by the form, which is the object written below, and SetParent ties it to
    // the pipeline.
    auto* link = NewObject<TppMasterFieldLink>(form.get());
    link->SetParent(p);
    TMemoryStream stream;
    WriteComponentToStream(stream, form.get(), sfText);
    QByteArray text = stream.Bytes();
    for (const char* stored : {"FieldLength = 10", "DisplayWidth = 10", "FieldAlias = 'A'",
                               "DetailSortOrder = soAscending", "GuidCollationType = gcString"})
        EXPECT_TRUE(text.contains(stored)) << stored;
    // The space before "CollationType" matters: without it the search would also match inside
    // "GuidCollationType", which is stored.
    for (const char* omitted : {"DataType", "Alignment", "Sortable", "GroupOrder", "ShowAllValues",
                                " CollationType =", "IsCaseSensitive"})
        EXPECT_FALSE(text.contains(omitted)) << omitted;
}

// --- link range index -----------------------------------------------------------------------

TEST(LinkRangeIndex, AnswersOnlyForKnownMastersWithKnownEnds) {
    TppLinkRangeIndex index;
    index.Add(0, 0, 1);
    // An end of -1 means the range has begun but its last position is not known yet.
    index.Add(2, 4, -1);
    // The starting value -9 is no valid position, so the 0 expected next can only have been
    // written by the call.
    int position = -9;
    EXPECT_TRUE(index.GetRangeBegin(0, position));
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(index.GetRangeEnd(0, position));
    EXPECT_EQ(position, 1);
    EXPECT_FALSE(index.GetRangeBegin(1, position)) << "no entry";
    EXPECT_TRUE(index.GetRangeBegin(2, position));
    EXPECT_FALSE(index.GetRangeEnd(2, position)) << "end not known yet";
    // Adding a master that is already there completes its entry instead of making a second one, so
    // the count stays at 2.
    index.Add(2, 4, 6);
    EXPECT_TRUE(index.GetRangeEnd(2, position));
    EXPECT_EQ(position, 6);
    EXPECT_EQ(index.Count(), 2);
    // The result is the entry's place in the index, not the master number: master 1 has no entry,
    // so master 2 comes second, at 1.
    EXPECT_EQ(index.IndexOfMaster(2), 1);
    index.Clear();
    EXPECT_EQ(index.FindEntry(0), nullptr);
}

// --- pipeline list --------------------------------------------------------------------------

class PipelineList : public ::testing::Test {
protected:
    TppTestPipeline* Add(TComponent* owner, const char* name, bool visible = true) {
        auto* p = NewObject<TppTestPipeline>(owner);
        p->SetName(QString::fromLatin1(name));
        p->SetVisible(visible);
        return p;
    }
    TOwned<TForm> home{NewObject<TForm>(nullptr)};
    TOwned<TForm> other{NewObject<TForm>(nullptr)};
};

TEST_F(PipelineList, ListsVisiblePipelinesOfTheRootsOwnerThenOfOtherWindows) {
    TppTestPipeline* customers = Add(home.get(), "plCustomers");
    Add(home.get(), "plHidden", false);
    // The root is not a form itself; the list looks at its owner, which puts the pipelines of home
    // before those of other.
    auto* root = NewObject<TComponent>(home.get());
    TppTestPipeline* elsewhere = Add(other.get(), "plCustomers");
    customers->SetUserName("Customers");
    elsewhere->SetUserName("Customers");
    TppDataPipelineList list(root);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetPipeline(0), customers);
    EXPECT_EQ(list.GetPipeline(1), elsewhere);
    EXPECT_EQ(list[0], "Customers");
    // Both listed pipelines carry this user name; the search ignores case and returns the first,
    // the one from the root's own window.
    EXPECT_EQ(list.FindByUserName("CUSTOMERS"), customers);
    EXPECT_EQ(list.FindByName("plcustomers"), customers);
    // A hidden pipeline is left out of the list, so it cannot be found by name either.
    EXPECT_EQ(list.FindByName("plHidden"), nullptr);
    EXPECT_EQ(list.FindByUserName("Nobody"), nullptr);
}

TEST_F(PipelineList, RefreshFollowsChangesAndANewRoot) {
    auto* root = NewObject<TComponent>(home.get());
    TppDataPipelineList list(root);
    EXPECT_EQ(list.Count(), 0);
    Add(home.get(), "plLater");
    list.Refresh();
    EXPECT_EQ(list.Count(), 1);
    // Without a root the list is empty, even though plLater still exists.
    list.SetRoot(nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Root(), nullptr);
}

} // namespace
