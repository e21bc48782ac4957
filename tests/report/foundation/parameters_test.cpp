/*
 * Checks a parameter, which is a named value with a data type, and the list that holds parameters
 * by name. Changing the type converts the value held, and a change that fails leaves both type and
 * value alone. The list finds names in any case and, in insert mode, hands out a spare for a
 * missing name that joins the list once it is given a value. The last test drives the same
 * operations through by-name access, where arguments and results travel as addresses.
 */
#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "report/foundation/errors.h"
#include "report/foundation/parameters.h"

#include <gtest/gtest.h>

namespace {

struct Params {
    // Must stay ahead of list: members are initialised in order, and the list is created with this
    // owner. The list is a plain pointer because its lifetime is left to the owner.
    TOwned<TComponent> owner{NewObject<TComponent>(nullptr)};
    TppParameterList* list = NewObject<TppParameterList>(owner.get());
};

TEST(Parameter, StartsAsAnEmptyString) {
    TOwned<TppParameter> p(NewObject<TppParameter>(nullptr));
    EXPECT_EQ(p->DataType(), dtString);
    EXPECT_EQ(p->Value().VarType(), varString);
    EXPECT_EQ(p->Value().AsString(), QString());
    EXPECT_FALSE(p->IsNull());
}

struct TypeChangeCase {
    const char* name;
    Variant start;
    TppDataType to;
    TVarType expectedType;
    const char* expectedText;
};

// GoogleTest finds this by argument type when it prints a case, so it has to stay in the namespace
// of TypeChangeCase; without it a failure would show raw bytes.
void PrintTo(const TypeChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class TypeChanges : public ::testing::TestWithParam<TypeChangeCase> {};

TEST_P(TypeChanges, ConvertTheValue) {
    const TypeChangeCase& c = GetParam();
    TOwned<TppParameter> p(NewObject<TppParameter>(nullptr));
    // The value goes in first, so that SetDataType has something to convert.
    p->SetValue(c.start);
    p->SetDataType(c.to);
    EXPECT_EQ(p->Value().VarType(), c.expectedType);
    EXPECT_EQ(p->Value().AsString(), QString::fromLatin1(c.expectedText));
}

// Empty text converts to 0 or False instead of failing, unlike text such as "abc". 5000000000 does
// not fit in 32 bits and so shows that the conversion keeps the full width. The names become part
// of the test names and must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Parameter, TypeChanges,
    ::testing::Values(
        TypeChangeCase{"EmptyToInteger", Variant(QString()), dtInteger, varInteger, "0"},
        TypeChangeCase{"TextToInteger", Variant(QStringLiteral("12")), dtInteger, varInteger, "12"},
        TypeChangeCase{"EmptyToBoolean", Variant(QString()), dtBoolean, varBoolean, "False"},
        TypeChangeCase{"TextToLargeInt", Variant(QStringLiteral("5000000000")), dtLargeInt,
                       varInt64, "5000000000"},
        TypeChangeCase{"TextToCurrency", Variant(QStringLiteral("12.5")), dtCurrency, varCurrency,
                       "12.5"}),
    [](const ::testing::TestParamInfo<TypeChangeCase>& info) { return info.param.name; });

// The reverse of empty text becoming 0: an integer 0 turns into "" and not "0", while 7 turns into
// "7". A zero therefore does not survive a change to string as visible text.
TEST(Parameter, ZeroBecomesAnEmptyStringAgain) {
    TOwned<TppParameter> p(NewObject<TppParameter>(nullptr));
    p->SetDataType(dtInteger);
    EXPECT_EQ(p->Value().AsInteger(), 0);
    p->SetDataType(dtString);
    EXPECT_EQ(p->Value().VarType(), varString);
    EXPECT_TRUE(p->Value().AsString().isEmpty());
    p->SetDataType(dtInteger);
    p->SetValue(Variant(7));
    p->SetDataType(dtString);
    EXPECT_EQ(p->Value().AsString(), QStringLiteral("7"));
}

TEST(Parameter, TextThatIsNoNumberFailsTheTypeChange) {
    TOwned<TppParameter> p(NewObject<TppParameter>(nullptr));
    p->SetValue(Variant(QStringLiteral("abc")));
    // The conversion has to succeed before the new type is stored, otherwise the parameter would
    // claim to be an integer while holding "abc".
    EXPECT_THROW(p->SetDataType(dtInteger), EVariantError);
    EXPECT_EQ(p->DataType(), dtString);
    EXPECT_EQ(p->Value().AsString(), QStringLiteral("abc"));
}

TEST(Parameter, UnsupportedTypesAreRefusedByName) {
    TOwned<TppParameter> p(NewObject<TppParameter>(nullptr));
    for (TppDataType t : {dtDate, dtMemo}) {
        try {
            p->SetDataType(t);
            // Reached when nothing was thrown. EXPECT_THROW would not give access to the message,
            // which must name the refused type.
            ADD_FAILURE() << "no error";
        } catch (const EParameterError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("TppParameter.SetDataType: %1 data type is not supported")
                          .arg(TypeInfoOf<TppDataType>()->EnumName(t)));
        }
    }
    EXPECT_EQ(p->DataType(), dtString);
}

TEST(Parameter, NullKeepsThePreviousValueAndRaisesNoChange) {
    TOwned<TppParameter> p(NewObject<TppParameter>(nullptr));
    int changes = 0;
    p->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
    p->SetValue(Variant(QStringLiteral("x")));
    // Null sets the null state but neither replaces "x" nor calls the handler, so the count stays
    // at the 1 from the first SetValue. Code that reads Value has to ask IsNull as well.
    p->SetValue(Variant::Null());
    EXPECT_TRUE(p->IsNull());
    EXPECT_EQ(p->Value().AsString(), QStringLiteral("x"));
    EXPECT_EQ(changes, 1);
}

TEST(Parameter, VariantTypesMapToDataTypes) {
    TOwned<TppParameter> p(NewObject<TppParameter>(nullptr));
    EXPECT_EQ(p->GetDataTypeForVarType(varByte), dtInteger);
    EXPECT_EQ(p->GetDataTypeForVarType(varOleStr), dtString);
    // A type number without a mapping of its own falls back to string, whereas varNull gives
    // dtNotKnown.
    EXPECT_EQ(p->GetDataTypeForVarType(static_cast<TVarType>(72)), dtString);
    EXPECT_EQ(p->GetDataTypeForVarType(varInt64), dtLargeInt);
    EXPECT_EQ(p->GetDataTypeForVarType(varNull), dtNotKnown);
    EXPECT_EQ(p->GetVarTypeForDataType(dtMemo), varUnknown);
}

TEST(Parameter, AssignCopiesNameTypeValueAndPickList) {
    TOwned<TppParameter> a(NewObject<TppParameter>(nullptr));
    a->SetName(QStringLiteral("Year"));
    a->SetDataType(dtInteger);
    a->SetValue(Variant(2024));
    a->PickList()->Add(QStringLiteral("2023"));
    TOwned<TppParameter> b(NewObject<TppParameter>(nullptr));
    // An entry already present shows that Assign replaces the pick list and does not append to it.
    b->PickList()->Add(QStringLiteral("old"));
    b->Assign(a.get());
    EXPECT_EQ(b->Name(), QStringLiteral("Year"));
    EXPECT_EQ(b->DataType(), dtInteger);
    EXPECT_EQ(b->Value().AsInteger(), 2024);
    EXPECT_EQ(b->PickList()->Text(), QStringLiteral("2023\r\n"));
}

TEST(ParameterList, AddRefusesANameInAnyCase) {
    Params p;
    p.list->Add(QStringLiteral("Year"), dtInteger, Variant(2024));
    try {
        // The message repeats the name as it was passed, "YEAR", not as it is stored.
        p.list->Add(QStringLiteral("YEAR"));
        ADD_FAILURE() << "no error";
    } catch (const EParameterError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("TppParameterList.Add: a Parameter named, YEAR, already exists."));
    }
    EXPECT_EQ(p.list->Count(), 1);
    // A space is not allowed in a component name, so this fails with the component's own error.
    // The count shows that the failed Add leaves no entry behind.
    EXPECT_THROW(p.list->Add(QStringLiteral("no name")), EComponentError);
    EXPECT_EQ(p.list->Count(), 1);
}

TEST(ParameterList, InsertModeAddsOnAValueNotOnARead) {
    Params p;
    // Reading a missing name gives an empty value and adds nothing, so a misspelt name goes
    // unnoticed here.
    EXPECT_EQ(p.list->Values(QStringLiteral("Region")).AsString(), QString());
    EXPECT_EQ(p.list->Count(), 0);
    // GetItemForName returns a parameter that is not yet counted; SetValue is what puts it in the
    // list, under the name that was asked for.
    p.list->GetItemForName(QStringLiteral("Region"))->SetValue(Variant(QStringLiteral("North")));
    ASSERT_EQ(p.list->Count(), 1);
    EXPECT_EQ(p.list->ItemsByIndex(0)->Name(), QStringLiteral("Region"));
    EXPECT_EQ(p.list->Values(QStringLiteral("region")).AsString(), QStringLiteral("North"));
    // The next missing name gets a fresh spare.
    p.list->GetItemForName(QStringLiteral("Zone"))->SetValue(Variant(QStringLiteral("5")));
    EXPECT_EQ(p.list->Count(), 2);
}

TEST(ParameterList, WithoutInsertModeAMissingNameIsAnError) {
    Params p;
    // A new list starts in insert mode, so it has to be switched off for a missing name to raise
    // an error.
    p.list->SetInsertMode(false);
    try {
        p.list->GetItemForName(QStringLiteral("Region"));
        ADD_FAILURE() << "no error";
    } catch (const EParameterError& e) {
        EXPECT_EQ(
            e.Message(),
            QStringLiteral("TppParameterList.GetItemForName: No parameter named, Region, exists"));
    }
}

TEST(ParameterList, AssignCopiesParametersIntoTheOwner) {
    Params from;
    from.list->Add(QStringLiteral("A"), dtInteger, Variant(1));
    from.list->Add(QStringLiteral("B"), dtString, Variant(QStringLiteral("b")));
    Params to;
    to.list->Add(QStringLiteral("Old"));
    // The old content goes first, then copies are made in the same order. They belong to the
    // target's owner, so they do not depend on the source list staying alive.
    to.list->Assign(from.list);
    ASSERT_EQ(to.list->Count(), 2);
    EXPECT_EQ(to.list->ItemsByIndex(1)->Value().AsString(), QStringLiteral("b"));
    EXPECT_EQ(to.list->ItemsByIndex(0)->Owner(), to.owner.get());
    EXPECT_FALSE(to.list->InList(QStringLiteral("Old")));
    // Assigning nothing empties the list.
    to.list->Assign(nullptr);
    EXPECT_EQ(to.list->Count(), 0);
}

TEST(ParameterList, ByNameAccess) {
    Params p;
    const TraRTTI* rtti = TraTppParameterListRTTI::Class();
    auto add = rtti->GetParams("Add");
    // Three arguments and, in the last slot, the result.
    ASSERT_EQ(add->Count(), 4);
    QString name = QStringLiteral("Year");
    // By-name access passes the data type as a single byte, so the variable has to be that wide.
    std::uint8_t dataType = dtInteger;
    Variant value(2024);
    TObject* result = nullptr;
    // Addresses are stored, not values, so these variables must live until CallMethod has run.
    add->SetParamValueAddress(0, &name);
    add->SetParamValueAddress(1, &dataType);
    add->SetParamValueAddress(2, &value);
    add->SetParamValueAddress(3, &result);
    EXPECT_TRUE(rtti->CallMethod(p.list, "Add", add.get()));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(p.list->Count(), 1);

    // Values is called with two slots: the name goes in through slot 0 and the value comes back
    // through slot 1.
    auto values = rtti->GetParams("");
    Variant read;
    values->SetParamValueAddress(0, &name);
    values->SetParamValueAddress(1, &read);
    EXPECT_TRUE(rtti->CallMethod(p.list, "Values", values.get()));
    EXPECT_EQ(read.AsInteger(), 2024);

    TraPropDescription d;
    ASSERT_TRUE(rtti->GetPropDescription(p.list->ClassType(), "Items", d));
    EXPECT_TRUE(d.IsArrayProperty);
    EXPECT_EQ(d.PropClass, TppParameter::StaticClass());
    EXPECT_EQ(rtti->GetPropValueAsString(p.list, "Count"), QStringLiteral("1"));
    EXPECT_TRUE(rtti->SetPropValueFromString(p.list, "InsertMode", "False"));
    EXPECT_FALSE(p.list->InsertMode());

    // Assign takes its source in place.
    Params other;
    auto assign = rtti->GetParams("Assign");
    // The slot holds the object itself here, not the address of a pointer variable as with the
    // result of Add.
    assign->SetParamValueAddress(0, TraObjectInPlace{p.list});
    EXPECT_TRUE(rtti->CallMethod(other.list, "Assign", assign.get()));
    EXPECT_EQ(other.list->Count(), 1);
    // A name that cannot be called answers false and does not throw, so callers have to check the
    // result.
    EXPECT_FALSE(rtti->CallMethod(p.list, "EqualTo", nullptr));

    // A parameter's published value through by-name access.
    const TraRTTI* paramRtti = TraRTTIClassRegistry::GetRTTIClass(TppParameter::StaticClass());
    ASSERT_NE(paramRtti, nullptr);
    // The result of Add is the parameter in the list itself, still held by p. An enumerated value
    // reads as its name.
    EXPECT_EQ(paramRtti->GetPropValueAsString(result, "Value"), QStringLiteral("2024"));
    EXPECT_EQ(paramRtti->GetPropValueAsString(result, "DataType"), QStringLiteral("dtInteger"));
}

} // namespace
