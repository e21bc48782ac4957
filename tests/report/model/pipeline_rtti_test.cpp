/*
 * Reads, writes and calls a data pipeline and its fields by name through their type information,
 * and compares the results with the direct C++ calls. Values travel in a TraValue, which holds one
 * of several types; arguments and results of methods travel as addresses in a parameter list, with
 * the result after the arguments. The fixture places the pipeline on a filled record, and one Next
 * leads to a record of nulls. The last test links a pipeline to a data view and needs the view's
 * class registered for that time.
 */
#include "pipeline_fixtures.h"

#include "platform/core/lists.h"
#include "report/model/data/datartti.h"
#include "report/model/data/field.h"

namespace {

const TraRTTI* PipelineRTTI() {
    return TraTppDataPipelineRTTI::Class();
}

class PipelineByName : public DataTest {
protected:
    void SetUp() override {
        // The second record has a null in each of the three columns, an integer, a text and a
        // boolean, for the tests of null handling.
        p = Make("plCustomers", {{"CustNo", dtInteger}, {"Name"}, {"Paid", dtBoolean}},
                 {{1, "Ann", true}, {Variant::Null(), Variant::Null(), Variant::Null()}});
        // The pipeline is alone in the list, so it has no details and no record is skipped.
        p->ResetState({p});
        p->First();
    }
    // T must be exactly the type the property delivers, such as std::int32_t for a count. For a
    // value of another type the result is an empty T.
    template <class T> T Read(const char* name) {
        TraValue v;
        EXPECT_TRUE(PipelineRTTI()->GetPropValue(p, QLatin1String(name), v)) << name;
        const T* value = std::get_if<T>(&v);
        return value ? *value : T{};
    }
    // Calls a function by name with one argument and returns its Result.
    template <class Arg> TraValue Call(const char* name, Arg arg) {
        auto params = PipelineRTTI()->GetParams(QLatin1String(name));
        EXPECT_TRUE(params) << name;
        // Parameter 0 is the argument and parameter 1 the result. The value is first given the
        // result's declared type, so that the call has a place of the right type to write to.
        TraValue result = TraEmptyValue(params->GetParamRec(1).DataType);
        params->SetParamValueAddress(0, &arg);
        // The address has to be that of the value held inside, not of the TraValue around it. The
        // empty alternative has no storage and gets no address.
        std::visit(
            [&](auto& slot) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(slot)>, std::monostate>)
                    params->SetParamValueAddress(1, &slot);
            },
            result);
        EXPECT_TRUE(PipelineRTTI()->CallMethod(p, QLatin1String(name), params.get())) << name;
        return result;
    }
    TppTestPipeline* p = nullptr;
};

TEST_F(PipelineByName, ListsItsAdditionsAfterItsBasesNames) {
    TraPropList list;
    PipelineRTTI()->GetPropList(p, &list);
    QStringList names = list.ToStringList();
    const QStringList added{"FieldObjects", "FieldValues", "GetFieldValue",
                            "FirstRecord",  "LastRecord",  "NoRecords",
                            "IsLinked",     "AddLink",     "FreeLinks"};
    ASSERT_GE(names.size(), added.size());
    // Only the end of the list is compared, so names added to the base classes do not disturb the
    // test.
    EXPECT_EQ(names.mid(names.size() - added.size()), added);
    EXPECT_FALSE(names.contains("BOF")) << "described but not listed";
}

TEST_F(PipelineByName, ReadsTheTraversalState) {
    EXPECT_TRUE(Read<bool>("Active"));
    // Written in small letters on purpose of the lookup: names are found regardless of case.
    EXPECT_TRUE(Read<bool>("bof"));
    EXPECT_FALSE(Read<bool>("EOF"));
    EXPECT_TRUE(Read<bool>("FirstRecord"));
    EXPECT_FALSE(Read<bool>("NoRecords"));
    EXPECT_EQ(Read<std::int32_t>("FieldCount"), 3);
    EXPECT_EQ(Read<std::int32_t>("TraversalCount"), 0);
    p->Next();
    // The count starts at 0 on the first record and grows by one with the move.
    EXPECT_EQ(Read<std::int32_t>("TraversalCount"), 1);
    EXPECT_TRUE(Read<bool>("DataTraversed"));
}

TEST_F(PipelineByName, WritesOnlyWhatIsWritable) {
    EXPECT_TRUE(PipelineRTTI()->SetPropValue(p, "SkipWhenNoRecords", TraValue(false)));
    EXPECT_FALSE(p->SkipWhenNoRecords());
    EXPECT_TRUE(PipelineRTTI()->SetPropValue(p, "Visible", TraValue(false)));
    EXPECT_FALSE(p->Visible());
    // A property that can only be read answers false and throws nothing.
    EXPECT_FALSE(PipelineRTTI()->SetPropValue(p, "EOF", TraValue(true)));
    EXPECT_FALSE(PipelineRTTI()->SetPropValue(p, "TraversalCount", TraValue(std::int32_t{3})));
    TraPropDescription desc;
    ASSERT_TRUE(PipelineRTTI()->GetPropDescription(p->ClassType(), "CurrentField", desc));
    EXPECT_EQ(desc.DataType, daClass);
    // For a property that is an object, the description also names its class.
    EXPECT_EQ(desc.PropClass, TppField::StaticClass());
    EXPECT_TRUE(desc.ReadOnly);
}

TEST_F(PipelineByName, EventsCarryTheirIds) {
    // The ids are written as plain numbers, so a change to the constants behind them makes this
    // test fail.
    struct {
        const char* name;
        int id;
    } events[] = {{"BeforeOpen", 130},
                  {"AfterClose", 133},
                  {"OnRecordPositionChange", 37},
                  {"OnMasterRecordPositionChange", 38},
                  {"OnTraversal", 39},
                  {"OnGotoBookmark", 40},
                  {"OnDataChange", 41},
                  {"OnFirst", 42},
                  {"OnLast", 45}};
    for (const auto& e : events) {
        TraPropDescription desc;
        ASSERT_TRUE(PipelineRTTI()->GetPropDescription(p->ClassType(), e.name, desc)) << e.name;
        EXPECT_EQ(desc.EventID, e.id) << e.name;
        EXPECT_EQ(desc.DataType, daMethod) << e.name;
    }
}

// FieldValues gives the type's neutral value for a null, GetFieldValue the value unchanged.
TEST_F(PipelineByName, FieldValuesTurnsNullIntoTheNeutralValue) {
    // The argument is wrapped in a QString because Call passes on its address; a bare literal
    // would pass the address of a char pointer.
    EXPECT_EQ(std::get<Variant>(Call("FieldValues", QString("CustNo"))).AsInteger(), 1);
    p->Next(); // the record of nulls
    struct {
        const char* field;
        Variant expected;
    } cases[] = {{"CustNo", Variant(0)}, {"Name", Variant(QString())}, {"Paid", Variant(false)}};
    for (const auto& c : cases) {
        Variant v = std::get<Variant>(Call("FieldValues", QString(c.field)));
        // SameAs compares with a typed value: 0 for the integer, an empty text for the name and
        // false for the boolean.
        EXPECT_TRUE(v.SameAs(c.expected)) << c.field;
        EXPECT_TRUE(std::get<Variant>(Call("GetFieldValue", QString(c.field))).IsNull()) << c.field;
    }
    // The empty name is FieldValues too.
    EXPECT_TRUE(std::get<Variant>(Call("", QString("CustNo"))).SameAs(Variant(0)));
}

TEST_F(PipelineByName, FieldsAndLinksByIndexAndName) {
    EXPECT_EQ(std::get<TObject*>(Call("Fields", std::int32_t{1})), p->Fields(1));
    // An index beyond the last field gives null; there are three fields, 0 to 2.
    EXPECT_EQ(std::get<TObject*>(Call("Fields", std::int32_t{9})), nullptr);
    // Field names, too, are found regardless of case.
    EXPECT_EQ(std::get<TObject*>(Call("FieldObjects", QString("name"))), p->Fields(1));
    TppTestPipeline* orders = Make("plOrders", {{"CustNo", dtInteger}}, {});
    auto params = PipelineRTTI()->GetParams("AddLink");
    ASSERT_TRUE(params);
    // The parameter takes the address of a TObject pointer, so the pipeline is copied into a
    // variable of that type.
    TObject* master = p;
    QString masterAlias = "CustNo";
    QString detailAlias = "CustNo";
    TObject* link = nullptr;
    params->SetParamValueAddress(0, &master);
    params->SetParamValueAddress(1, &masterAlias);
    params->SetParamValueAddress(2, &detailAlias);
    // AddLink has three arguments, which puts its result at index 3.
    params->SetParamValueAddress(3, &link);
    ASSERT_TRUE(PipelineRTTI()->CallMethod(orders, "AddLink", params.get()));
    EXPECT_EQ(link, orders->Links(0));
    // Linking by name sets the master as well, just as the direct call does.
    EXPECT_EQ(orders->MasterDataPipeline(), p);
    bool linked = false;
    auto isLinked = PipelineRTTI()->GetParams("IsLinked");
    // A function without arguments has its result at index 0.
    isLinked->SetParamValueAddress(0, &linked);
    ASSERT_TRUE(PipelineRTTI()->CallMethod(orders, "IsLinked", isLinked.get()));
    EXPECT_TRUE(linked);
    // A method with neither arguments nor a result can be called without a parameter list.
    ASSERT_TRUE(PipelineRTTI()->CallMethod(orders, "FreeLinks", nullptr));
    EXPECT_EQ(orders->GetLinkCount(), 0);
}

// --- fields by name -------------------------------------------------------------------------

TEST_F(PipelineByName, AFieldReadsItsValueThroughItsPipeline) {
    const TraRTTI* rtti = TraTppFieldRTTI::Class();
    TppField* name = p->Fields(1);
    // The field holds no value of its own. It gives that of the pipeline's current record, which
    // is the first one here.
    EXPECT_EQ(rtti->GetPropValueAsString(name, "AsString"), "Ann");
    EXPECT_EQ(rtti->GetPropValueAsString(name, "IsNull"), "False");
    TraValue v;
    ASSERT_TRUE(rtti->GetPropValue(name, "DataPipeline", v));
    EXPECT_EQ(std::get<TObject*>(v), p);
    EXPECT_FALSE(rtti->SetPropValue(name, "AsString", TraValue(QString("x"))));
    TraPropList list;
    rtti->GetPropList(name, &list);
    EXPECT_TRUE(list.ToStringList().contains("AsDouble"));
    EXPECT_TRUE(list.ToStringList().contains("FieldName"));
}

// --- data view ------------------------------------------------------------------------------

TEST_F(PipelineByName, ADataViewHoldsThePipelineAndAnswersItsSQL) {
    // The view's by-name class, unless the program has it already.
    bool registered = TraRTTIClassRegistry::GetRTTIClass(TTestDataView::StaticClass()) == nullptr;
    if (registered) ppRegisterRTTI(TraTppRelativeRTTI::Class());
    auto* view = NewObject<TTestDataView>(form.get());
    auto* sql = NewObject<TComponent>(form.get());
    view->sql = sql;
    EXPECT_EQ(p->GetSQL(), nullptr);
    // A field is not a data view. The call is ignored and the pipeline stays without one.
    p->SetDataView(p->Fields(0));
    EXPECT_EQ(p->GetDataView(), nullptr) << "only a data view is taken";
    p->SetDataView(view);
    EXPECT_EQ(p->GetDataView(), view);
    EXPECT_EQ(view->IndexOfChild(p), view->GetChildCount() - 1);
    // The pipeline has no SQL object itself and passes on the one of its view, so the answer was
    // null before there was a view.
    EXPECT_EQ(p->GetSQL(), sql);
    // The view outlives the pipeline and must not keep it as a child. The fixture's pointer must
    // not be used after this line.
    p->Free(); // leaves the view
    EXPECT_EQ(view->GetChildCount(), 0);
    if (registered) ppUnRegisterRTTI(TraTppRelativeRTTI::Class());
}

} // namespace
