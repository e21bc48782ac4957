/*
 * Tests access to properties and methods by name at run time. A registry maps a class to the
 * nearest descriptor registered for it or an ancestor, and the descriptor then describes, reads,
 * writes or calls members of an object. Sample classes publish fields of many kinds, and the
 * parameterized tests check each field's type code and its conversion to and from text. Other
 * tests cover declared ranges, typed values, parameter lists, calls by name and concurrent
 * lookups. Descriptors registered by a test are removed again, as the registry is shared.
 */
#include "fixtures.h"

#include "platform/core/format.h"
#include "report/foundation/errors.h"
#include "report/foundation/rtti.h"
#include "report/foundation/types.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A report object with published properties of every kind by-name access handles.
class TppSample : public TppRelative {
    RL_CLASS(TppSample, TppRelative)
public:
    explicit TppSample(TComponent* owner) : TppRelative(owner) {}
    int count = 0;
    float ratio = 0;
    double width = 0;
    double extent = 0;
    Currency amount;
    QChar letter;
    QString caption;
    bool visible = false;
    TppUnitType units = utInches;
    Variant value;
    TppRelative* link = nullptr;
    int Count() const { return count; }
    int ReadOnlyCount() const { return count; }
};

// Describes TppSample without adding names of its own, so tests can register and remove it freely
// and watch which descriptor a lookup finds.
class TraTppSampleRTTI : public TraTppRelativeRTTI {
    RA_RTTI_CLASS(TraTppSampleRTTI, TraTppRelativeRTTI)
public:
    TClass DescribedClass() const override { return TppSample::StaticClass(); }
};

// Never gets a descriptor of its own, so looking it up has to climb to an ancestor.
class TppSampleChild : public TppSample {
    RL_CLASS(TppSampleChild, TppSample)
public:
    explicit TppSampleChild(TComponent* owner) : TppSample(owner) {}
};

RL_DEFINE_CLASS(TppSample) {
    b.Field("Count", &TppSample::count);
    b.Field("Ratio", &TppSample::ratio);
    b.Field("Width", &TppSample::width);
    // The field is a plain double, but the explicit type information makes it appear as daExtended
    // where Width appears as daDouble.
    b.Field("Extent", &TppSample::extent, TypeInfoExtended());
    b.Field("Amount", &TppSample::amount);
    b.Field("Letter", &TppSample::letter);
    b.Field("Caption", &TppSample::caption);
    b.Field("Visible", &TppSample::visible);
    b.Field("Units", &TppSample::units);
    b.Field("Value", &TppSample::value);
    b.Field("Link", &TppSample::link);
    // Given a getter and no setter, which is what makes the property read-only.
    b.Property("ReadOnlyCount", &TppSample::ReadOnlyCount);
}
RL_DEFINE_CLASS(TppSampleChild) {}

// Numbers that declare the values they take.
class TppRangedSample : public TppRelative {
    RL_CLASS(TppRangedSample, TppRelative)
public:
    explicit TppRangedSample(TComponent* owner) : TppRelative(owner) {}
    // Both initial values lie inside the declared ranges and serve below as proof that a refused
    // write changed nothing.
    int size = 10;
    float weight = 1;
};

RL_DEFINE_CLASS(TppRangedSample) {
    // Both ends belong to the range: 1 and 100 themselves are allowed.
    b.Field("Size", &TppRangedSample::size).Range(1, 100);
    b.Field("Weight", &TppRangedSample::weight).Range(0, 72);
}
RL_DEFINE_CLASS(TraTppSampleRTTI) {}

namespace {

// The climb stops at the first described class: TPersistent has no descriptor and yields that of
// TObject, while TppLabel yields that of TppRelative. With the sample's descriptor in place its
// child finds that one, and once it is removed the same lookup falls back to TppRelative.
TEST(RTTIRegistry, FindsTheNearestDescribedAncestor) {
    EXPECT_EQ(TraRTTIClassRegistry::GetRTTIClass(TObject::StaticClass()), TraTObjectRTTI::Class());
    EXPECT_EQ(TraRTTIClassRegistry::GetRTTIClass(TPersistent::StaticClass()),
              TraTObjectRTTI::Class());
    EXPECT_EQ(TraRTTIClassRegistry::GetRTTIClass(TComponent::StaticClass()),
              TraTComponentRTTI::Class());
    EXPECT_EQ(TraRTTIClassRegistry::GetRTTIClass(TppLabel::StaticClass()),
              TraTppRelativeRTTI::Class());
    ppRegisterRTTI(TraTppSampleRTTI::Class());
    EXPECT_EQ(TraRTTIClassRegistry::GetRTTIClass(TppSampleChild::StaticClass()),
              TraTppSampleRTTI::Class());
    ppUnRegisterRTTI(TraTppSampleRTTI::Class());
    EXPECT_EQ(TraRTTIClassRegistry::GetRTTIClass(TppSampleChild::StaticClass()),
              TraTppRelativeRTTI::Class());
}

// Registrations are not counted per call. Two of them add one entry, and a single removal takes it
// away.
TEST(RTTIRegistry, ASecondByNameClassForTheSameClassIsIgnored) {
    int before = TraRTTIClassRegistry::Count();
    ppRegisterRTTI(TraTppSampleRTTI::Class());
    ppRegisterRTTI(TraTppSampleRTTI::Class());
    EXPECT_EQ(TraRTTIClassRegistry::Count(), before + 1);
    ppUnRegisterRTTI(TraTppSampleRTTI::Class());
    EXPECT_EQ(TraRTTIClassRegistry::Count(), before);
}

TEST(RTTIRegistry, LookupsRunBesideRegistrations) {
    // Both variables are shared between the threads without a lock, so they have to be atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (!stop) {
                const TraRTTI* r =
                    TraRTTIClassRegistry::GetRTTIClass(TppSampleChild::StaticClass());
                // At any moment either the sample's descriptor is registered or its ancestor's
                // applies, so these two are the only valid answers. Anything else, null included,
                // counts as wrong.
                if (r != TraTppSampleRTTI::Class() && r != TraTppRelativeRTTI::Class()) ++wrong;
            }
        });
    // Each round adds and removes the descriptor, so lookups keep meeting a registry that is
    // changing, and it ends as it began.
    for (int i = 0; i < 500; ++i) {
        ppRegisterRTTI(TraTppSampleRTTI::Class());
        ppUnRegisterRTTI(TraTppSampleRTTI::Class());
    }
    stop = true;
    // The threads use locals by reference, so they must finish before the result is checked and
    // the test returns.
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(wrong, 0);
}

// The members are initialized in the order declared, and each needs the one before it: the owner,
// then the object it owns, then the descriptor looked up from the object's class. While the
// sample's own descriptor is not registered, this is the one for TppRelative, and the published
// fields are found through the class passed in.
struct Sample {
    TOwned<TComponent> owner{NewObject<TComponent>(nullptr)};
    TppSample* obj = NewObject<TppSample>(owner.get());
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(obj->ClassType());
};

// What the description of one property should say. The enum name is empty except for Boolean and
// enumerated types.
struct CodeCase {
    const char* name;
    TraDataType code;
    const char* enumType;
    bool readOnly;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.name;
}

class PublishedCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(PublishedCodes, DescribeThePublishedProperty) {
    Sample s;
    TraPropDescription d;
    // Asks in lower case and expects the name back as it was published, so the lookup ignores case
    // and the result does not echo the request.
    ASSERT_TRUE(s.rtti->GetPropDescription(s.obj->ClassType(),
                                           QString::fromLatin1(GetParam().name).toLower(), d));
    EXPECT_EQ(d.Name, QString::fromLatin1(GetParam().name));
    EXPECT_EQ(d.DataType, GetParam().code);
    EXPECT_EQ(d.EnumTypeName, QString::fromLatin1(GetParam().enumType));
    EXPECT_EQ(d.ReadOnly, GetParam().readOnly);
    EXPECT_TRUE(d.Published);
    // An ordinary property has no event number, shown as -1.
    EXPECT_EQ(d.EventID, -1);
}

INSTANTIATE_TEST_SUITE_P(
    RTTI, PublishedCodes,
    ::testing::Values(
        CodeCase{"Count", daInteger, "", false}, CodeCase{"Ratio", daSingle, "", false},
        CodeCase{"Width", daDouble, "", false}, CodeCase{"Extent", daExtended, "", false},
        CodeCase{"Amount", daCurrency, "", false}, CodeCase{"Letter", daChar, "", false},
        CodeCase{"Caption", daString, "", false}, CodeCase{"Visible", daBoolean, "Boolean", false},
        CodeCase{"Units", daEnumerated, "TppUnitType", false},
        CodeCase{"Value", daVariant, "", false}, CodeCase{"Link", daClass, "", false},
        CodeCase{"ReadOnlyCount", daInteger, "", true}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return info.param.name; });

// An unknown name or a null class is answered with false and an unknown name read as text with an
// empty string, not with an exception.
TEST(RTTI, ClassPropertiesCarryTheirClassAndUnknownNamesAreRefused) {
    Sample s;
    TraPropDescription d;
    ASSERT_TRUE(s.rtti->GetPropDescription(s.obj->ClassType(), "Link", d));
    EXPECT_EQ(d.PropClass, TppRelative::StaticClass());
    EXPECT_FALSE(s.rtti->GetPropDescription(s.obj->ClassType(), "Nothing", d));
    EXPECT_FALSE(s.rtti->GetPropDescription(nullptr, "Count", d));
    TraValue v;
    EXPECT_FALSE(s.rtti->GetPropValue(s.obj, "Nothing", v));
    EXPECT_TRUE(s.rtti->GetPropValueAsString(s.obj, "Nothing").isEmpty());
}

struct TextCase {
    const char* name;
    const char* prop;
    const char* text;     // set from this text
    bool accepted;        // whether the text is taken
    const char* readBack; // text read back afterwards
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueText : public ::testing::TestWithParam<TextCase> {};

// An accepted text is compared with its expected form afterwards. For a refused one, the value
// read before the attempt must still be there, and readBack plays no part.
TEST_P(ValueText, RoundTrips) {
    Sample s;
    // Gives the caption a value that differs from the one the String case sets, so an ignored
    // write would show.
    s.obj->caption = QStringLiteral("before");
    const TextCase& c = GetParam();
    QString before = s.rtti->GetPropValueAsString(s.obj, c.prop);
    EXPECT_EQ(s.rtti->SetPropValueFromString(s.obj, c.prop, QString::fromUtf8(c.text)), c.accepted);
    QString after = s.rtti->GetPropValueAsString(s.obj, c.prop);
    if (c.accepted)
        EXPECT_EQ(after, QString::fromUtf8(c.readBack));
    else
        EXPECT_EQ(after, before);
}

// Reading back gives a normal form, not the input: 12.5 becomes $12.50, and UTSCREENPIXELS becomes
// utScreenPixels. Enum names ignore case, but Boolean takes only the exact True. A character is
// written as its code, so 65 is accepted while 70000 exceeds the 65535 that a QChar can hold.
// Number text must be consumed whole, which rules out 12x.
INSTANTIATE_TEST_SUITE_P(
    RTTI, ValueText,
    ::testing::Values(TextCase{"Integer", "Count", "-42", true, "-42"},
                      TextCase{"IntegerWithJunk", "Count", "12x", false, ""},
                      TextCase{"Single", "Ratio", "0.1", true, "0.1"},
                      TextCase{"Double", "Width", "2.5E-5", true, "2.5E-5"},
                      TextCase{"Currency", "Amount", "12.5", true, "$12.50"},
                      TextCase{"CurrencyBad", "Amount", "abc", false, ""},
                      TextCase{"CharIsItsCode", "Letter", "65", true, "65"},
                      TextCase{"CharOutOfRange", "Letter", "70000", false, ""},
                      TextCase{"String", "Caption", "Invoice", true, "Invoice"},
                      TextCase{"BooleanExact", "Visible", "True", true, "True"},
                      TextCase{"BooleanLowerCase", "Visible", "true", false, ""},
                      TextCase{"EnumByName", "Units", "utMillimeters", true, "utMillimeters"},
                      TextCase{"EnumIgnoresCase", "Units", "UTSCREENPIXELS", true,
                               "utScreenPixels"},
                      TextCase{"EnumUnknown", "Units", "utFeet", false, ""},
                      TextCase{"Variant", "Value", "abc", true, "abc"},
                      TextCase{"ClassNotFromText", "Link", "x", false, ""},
                      TextCase{"ReadOnly", "ReadOnlyCount", "5", false, ""},
                      TextCase{"UserName", "UserName", "Total", true, "Total"},
                      TextCase{"Tag", "Tag", "7", true, "7"},
                      TextCase{"ChildCountIsReadOnly", "ChildCount", "3", false, ""}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// Every write by name asks the range a number declares: a number outside it is refused with
// the library's words, and the property keeps its value; from text too, where text that is no
// number stays a plain refusal.
TEST(RTTI, ANumberOutsideItsDeclaredRangeIsRefusedWithTheRange) {
    TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
    auto* obj = NewObject<TppRangedSample>(owner.get());
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(obj->ClassType());
    ASSERT_NE(rtti, nullptr);
    // One value outside the range, together with the exact message expected for it.
    struct Refused {
        const char* Name;
        TraValue Value;
        const char* Said;
    };
    // Covers values just outside as well as extreme ones. The lowest 32-bit integer is written as
    // a subtraction because 2147483648 does not fit an int before the minus is applied.
    const Refused cases[] = {
        {"Size", TraValue(std::int32_t{0}), "Size must lie between 1 and 100."},
        {"Size", TraValue(std::int32_t{-2147483647 - 1}), "Size must lie between 1 and 100."},
        {"Weight", TraValue(1e30f), "Weight must lie between 0 and 72."},
        {"Weight", TraValue(-0.5f), "Weight must lie between 0 and 72."},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            // A value outside the range raises an exception, unlike a value of the wrong type,
            // which only returns false. Reaching the next line is therefore a failure.
            rtti->SetPropValue(obj, QLatin1String(c.Name), c.Value);
            ADD_FAILURE() << "taken";
        } catch (const EInvalidPropertyError& e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.Said));
        }
        EXPECT_EQ(obj->size, 10);
        EXPECT_EQ(obj->weight, 1.0f);
    }
    // Text goes through two steps: 500 is a valid number and fails on the range with an exception,
    // while abc never becomes a number and gives false.
    EXPECT_THROW(rtti->SetPropValueFromString(obj, QStringLiteral("Size"), QStringLiteral("500")),
                 EInvalidPropertyError);
    EXPECT_FALSE(rtti->SetPropValueFromString(obj, QStringLiteral("Size"), QStringLiteral("abc")));
    EXPECT_EQ(obj->size, 10);
    // The upper ends, 100 and 72, are accepted, once as a typed value and once from text.
    EXPECT_TRUE(rtti->SetPropValue(obj, QStringLiteral("Size"), TraValue(std::int32_t{100})));
    EXPECT_TRUE(rtti->SetPropValueFromString(obj, QStringLiteral("Weight"), QStringLiteral("72")));
    EXPECT_EQ(obj->size, 100);
    EXPECT_EQ(obj->weight, 72.0f);
}

TEST(RTTI, ValuesTravelInSlotsOfTheirOwnType) {
    Sample s;
    // A code above 255, so a character cut down to one byte would not compare equal.
    s.obj->letter = QChar(0x20AC);
    s.obj->visible = true;
    auto* other = NewObject<TppSample>(s.owner.get());
    s.obj->link = other;
    TraValue v;
    ASSERT_TRUE(s.rtti->GetPropValue(s.obj, "Letter", v));
    // std::get throws when the value holds another type, so these reads check the type of the slot
    // as well as its content.
    EXPECT_EQ(std::get<QChar>(v), QChar(0x20AC));
    ASSERT_TRUE(s.rtti->GetPropValue(s.obj, "Visible", v));
    EXPECT_TRUE(std::get<bool>(v));
    ASSERT_TRUE(s.rtti->GetPropValue(s.obj, "Link", v));
    EXPECT_EQ(std::get<TObject*>(v), other); // the whole 64-bit reference
    // A slot of the wrong type is refused rather than reinterpreted.
    EXPECT_FALSE(s.rtti->SetPropValue(s.obj, "Visible", TraValue(std::int32_t{1})));
    EXPECT_FALSE(s.rtti->SetPropValue(s.obj, "Units", TraValue(std::uint8_t{9})));
    // An object of another class is refused rather than stored as nil.
    EXPECT_FALSE(
        s.rtti->SetPropValue(s.obj, "Link", TraValue(static_cast<TObject*>(s.owner.get()))));
    // The refused assignment leaves the earlier link in place instead of clearing it.
    EXPECT_EQ(s.obj->link, other);
}

// The list keeps the addresses of the caller's variables, not values. Writing a parameter changes
// the variable behind it, so each variable has to outlive its use through the list.
TEST(RTTI, ParameterListsCopyThroughTypedVariables) {
    TraParamList list;
    list.AppendParam("Text", daString, true);
    list.AppendParam("Flag", daBoolean, true);
    list.AppendParam("Page", daClass, false, false, {}, TppRelative::StaticClass());
    QString text = QStringLiteral("a");
    bool flag = false;
    TObject* page = nullptr;
    list.SetParamValueAddress(0, &text);
    list.SetParamValueAddress(1, &flag);
    list.SetParamValueAddress(2, &page);
    list.WriteParamValue(0, QStringLiteral("changed"));
    list.WriteParamValue(1, true);
    EXPECT_EQ(text, QStringLiteral("changed"));
    EXPECT_TRUE(flag);
    TraValue v;
    list.ReadParamValue(1, v);
    EXPECT_TRUE(std::get<bool>(v));
    // No conversion takes place between types: an integer is not accepted for a Boolean parameter.
    EXPECT_THROW(list.WriteParamValue(1, std::int32_t{1}), EInvalidCast);
    int wrong = 0;
    // Parameter 0 was declared as a string and now points to an int. Reading it must fail, because
    // treating that memory as a string would be undefined behavior.
    list.SetParamValueAddress(0, &wrong);
    EXPECT_THROW(list.ReadParamValue(0, v), EInvalidCast);
    EXPECT_EQ(list.IndexOf("flag"), 1);
    // The list has three parameters, with indexes 0 to 2, so 5 is out of bounds and raises an
    // error.
    EXPECT_THROW(list.GetParamRec(5), EListError);
}

// Calls go through a parameter list whose last entry receives the result. For ClassName that is
// index 0, as the method takes no arguments.
TEST(RTTI, MethodsAndConstructorsByName) {
    Sample s;
    TraPropList names;
    s.rtti->GetPropList(s.obj, &names);
    // The list holds published fields such as Amount side by side with methods and the
    // constructor.
    for (const char* n : {"Amount", "Caption", "ClassName", "Create", "Free", "Assign", "Owner"})
        EXPECT_GE(names.IndexOf(n), 0) << n;
    EXPECT_LT(names.IndexOf("UserName"), 0); // described, not listed
    EXPECT_LT(names.IndexOf("Parent"), 0);

    auto params = s.rtti->GetParams("ClassName");
    ASSERT_TRUE(params);
    QString result;
    params->SetParamValueAddress(0, &result);
    EXPECT_TRUE(s.rtti->CallMethod(s.obj, "ClassName", params.get()));
    EXPECT_EQ(result, QStringLiteral("TppSample"));

    TraPropDescription d;
    ASSERT_TRUE(s.rtti->GetPropDescription(TppSample::StaticClass(), "Create", d));
    EXPECT_TRUE(d.IsConstructor);
    ASSERT_EQ(d.Params->Count(), 3);
    EXPECT_EQ(d.Params->Names(0), QStringLiteral("Owner"));
    EXPECT_EQ(d.Params->GetParamRec(1).ParamClass, TppSample::StaticClass());
    // The address handed over must be that of a TObject pointer, so the owner is first copied into
    // a variable of that type.
    TObject* owner = s.owner.get();
    TObject* made = nullptr;
    d.Params->SetParamValueAddress(0, &owner);
    d.Params->SetParamValueAddress(2, &made);
    // A constructor needs no existing object, so null is passed. Index 0 supplies the owner and
    // index 2 receives the new object, while index 1 is left without an address.
    EXPECT_TRUE(s.rtti->CallMethod(nullptr, "Create", d.Params.get()));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassType(), TppSample::StaticClass());
    EXPECT_EQ(static_cast<TComponent*>(made)->Owner(), s.owner.get());

    EXPECT_TRUE(s.rtti->CallMethod(made, "Free", nullptr));
    // Free has neither arguments nor a result, so it works without a list. Afterwards only the
    // original sample is left with the owner.
    EXPECT_EQ(s.owner->ComponentCount(), 1);
    EXPECT_FALSE(s.rtti->CallMethod(s.obj, "Nothing", nullptr));
    // An unknown method gives false, but a known one called without the list it needs for its
    // result raises an exception.
    EXPECT_THROW(s.rtti->CallMethod(s.obj, "ClassName", nullptr), EInvalidOperation);
}

// Writing the parent by name really moves the object in the tree: the parent then counts 1 child,
// and the object has index 0.
TEST(RTTI, RelativeNamesReadAndWriteTheTree) {
    Sample s;
    auto* parent = NewObject<TppSample>(s.owner.get());
    TraValue v = static_cast<TObject*>(parent);
    EXPECT_TRUE(s.rtti->SetPropValue(s.obj, "parent", v));
    EXPECT_EQ(s.obj->Parent(), parent);
    EXPECT_EQ(s.rtti->GetPropValueAsString(parent, "ChildCount"), QStringLiteral("1"));
    EXPECT_EQ(s.rtti->GetPropValueAsString(s.obj, "Index"), QStringLiteral("0"));
    EXPECT_EQ(s.rtti->GetPropValueAsString(s.obj, "OrderedChildren"), QStringLiteral("False"));
    // The owner is a plain component and cannot be a parent, so the write is refused and the
    // earlier parent stays.
    EXPECT_FALSE(
        s.rtti->SetPropValue(s.obj, "Parent", TraValue(static_cast<TObject*>(s.owner.get()))));
    EXPECT_EQ(s.obj->Parent(), parent);
}

// ReadOnly being false does not promise that a write succeeds. Callers have to look at what
// SetPropValue returns, which for Owner is false, with the owner unchanged.
TEST(RTTI, OwnerIsDescribedWritableButCannotBeWritten) {
    Sample s;
    TraPropDescription d;
    ASSERT_TRUE(s.rtti->GetPropDescription(s.obj->ClassType(), "Owner", d));
    EXPECT_FALSE(d.ReadOnly);
    EXPECT_EQ(d.PropClass, TComponent::StaticClass());
    EXPECT_FALSE(s.rtti->SetPropValue(s.obj, "Owner", TraValue(static_cast<TObject*>(nullptr))));
    EXPECT_EQ(s.obj->Owner(), s.owner.get());
}

} // namespace
