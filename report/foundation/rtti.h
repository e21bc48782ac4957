#pragma once
// By-name access: a by-name class (TraRTTI and its descendants) describes, reads, writes
// and calls the properties and methods of one report class, so tools need no compiled
// knowledge of the classes. A by-name class is a stateless singleton standing for a
// class; its operations are class-level. Published properties come from the class
// metadata table of platform/core; by-name classes add only what is not published.
// Values travel in typed slots (TraValue) and parameters point at typed variables
// (TraValueRef), so no value is ever copied at a width that does not fit it.

#include "platform/core/lists.h"
#include "platform/core/object.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <variant>
#include <vector>

// Whether a by-name name is b, without regard to case.
inline bool raSameName(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The entry of a table whose Name is name (without regard to case), or none.
template <class Table>
auto raFindByName(const Table& table, const QString& name) -> decltype(&*std::begin(table)) {
    for (const auto& entry : table)
        if (raSameName(name, entry.Name)) return &entry;
    return nullptr;
}

// An event property that a by-name class describes with the numbered event it also sends.
struct TraEventName {
    const char* Name;
    int EventID;
};

// Data type codes of by-name values.
enum TraDataType : std::uint8_t {
    daNotSupported = 0,
    daInteger = 1,
    daSingle = 2,
    daDouble = 3,
    daExtended = 4,
    daCurrency = 5,
    daChar = 6,
    daString = 7,
    daDateTime = 8,
    daDate = 9,
    daTime = 10,
    daBoolean = 11,
    daVariant = 12,
    daObjectInPlace = 13,
    daClass = 14,
    daEnumerated = 15,
    daMethod = 16,
};

// A by-name value. The alternative that belongs to each code: 1 int32; 2 float; 3, 4 and
// 8 to 10 double; 5 Currency; 6 QChar; 7 QString; 11 bool; 12 Variant; 14 TObject*;
// 15 uint8 (the ordinal).
using TraValue = std::variant<std::monostate, std::int32_t, float, double, Currency, QChar, QString,
                              bool, Variant, TObject*, std::uint8_t>;

// The address of a caller's variable of the code's type; code 13 holds the object itself.
struct TraObjectInPlace {
    TObject* Object = nullptr;
};
using TraValueRef =
    std::variant<std::monostate, std::int32_t*, float*, double*, Currency*, QChar*, QString*, bool*,
                 Variant*, TObject**, std::uint8_t*, TraObjectInPlace>;

// An empty slot of the type that belongs to the code (monostate for 0, 13 and 16).
TraValue TraEmptyValue(TraDataType code);
// Whether the slot holds the type that belongs to the code.
bool TraValueFits(const TraValue& value, TraDataType code);

struct TraParamRec {
    QString Name;
    TraDataType DataType = daNotSupported;
    TClass ParamClass = nullptr; // codes 13 and 14
    QString TypeName;            // code 15
    bool IsConst = false;
    bool IsVar = false;
    TraValueRef ValueAddress; // unset until the caller points it at its variable
};

// The parameters of a method, an indexed property or an event; the last parameter of a
// function is "Result".
class TraParamList {
public:
    int AppendParam(const QString& name, TraDataType dataType, bool isVar = false,
                    bool isConst = false, const QString& typeName = {},
                    TClass paramClass = nullptr);
    int Count() const { return static_cast<int>(params_.size()); }
    // Without regard to case; -1 when absent.
    int IndexOf(const QString& name) const;
    QString Names(int index) const { return GetParamRec(index).Name; }
    // A copy of the record; raises EListError for an index out of range.
    TraParamRec GetParamRec(int index) const;
    void SetParamValueAddress(int index, TraValueRef address);
    template <class T> void SetParamValueAddress(int index, T* variable) {
        SetParamValueAddress(index, TraValueRef(variable));
    }
    // Copy from the parameter's variable into dest, and from source into it. An unset
    // address reads as an empty slot and ignores writes; a slot or variable of another
    // type than the code's raises EInvalidCast.
    void ReadParamValue(int index, TraValue& dest) const;
    void WriteParamValue(int index, const TraValue& source);
    // The object of a code 13 parameter.
    TObject* ObjectInPlace(int index) const;

private:
    const TraParamRec& Rec(int index) const;
    std::vector<TraParamRec> params_;
};

// Names of properties and methods, in the order they were added.
class TraPropList : public TStringList {
public:
    void AddPropName(const QString& name) { Add(name); }
    void AddMethodName(const QString& name) { Add(name); }
    void RemovePropName(const QString& name);
};

struct TraPropDescription {
    QString Name;
    TClass PropClass = nullptr;
    QString EnumTypeName;
    TraDataType DataType = daNotSupported;
    bool Published = false;
    bool ReadOnly = false;
    bool IsConstructor = false;
    bool IsArrayProperty = false;
    int EventID = -1;
    std::unique_ptr<TraParamList> Params;
};

class TraRTTI : public TObject {
    RL_CLASS(TraRTTI, TObject)
public:
    TraRTTI() = default;
    // The singleton that stands for this by-name class.
    static const TraRTTI* Class();

    virtual void GetPropList(TObject* obj, TraPropList* list) const;
    virtual void GetEventList(TObject* obj, TraPropList* list) const;
    virtual TClass DescribedClass() const;
    virtual bool GetPropDescription(TClass cls, const QString& name,
                                    TraPropDescription& desc) const;
    virtual bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const;
    // A new list, or none when the name has no parameters or is unknown.
    virtual std::unique_ptr<TraParamList> GetParams(const QString& name) const;
    virtual bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const;
    virtual QString GetPropValueAsString(TObject* obj, const QString& name) const;
    virtual bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const;

    bool SetPropValueFromString(TObject* obj, const QString& name, const QString& text) const;
    // Whether this by-name class is cls or derives from it.
    bool InheritsFromRTTI(const TraRTTI* cls) const;

    // Description builders.
    static void InitPropRec(TraPropDescription& desc, const QString& name, TraDataType code,
                            bool readOnly);
    static void InitClassPropRec(TraPropDescription& desc, const QString& name, TClass cls,
                                 bool readOnly);
    static void InitEnumPropRec(TraPropDescription& desc, const QString& name,
                                const QString& typeName, bool readOnly);
    void InitMethodParams(TraPropDescription& desc, const QString& name, bool withParams) const;
    void InitMethodRec(TraPropDescription& desc, const QString& name) const;
    void InitConstructorRec(TraPropDescription& desc, const QString& name, TClass cls) const;
    void InitEventRec(TraPropDescription& desc, const QString& name, int eventID,
                      bool withParams) const;
};

// Declares a by-name class: its singleton and its class metadata.
#define RA_RTTI_CLASS(Name, Base)                                                                  \
    RL_CLASS(Name, Base)                                                                           \
public:                                                                                            \
    Name() = default;                                                                              \
    static const TraRTTI* Class() {                                                                \
        static const Name instance{};                                                              \
        return &instance;                                                                          \
    }                                                                                              \
                                                                                                   \
private:

class TraTObjectRTTI : public TraRTTI {
    RA_RTTI_CLASS(TraTObjectRTTI, TraRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
};

class TraTPersistentRTTI : public TraTObjectRTTI {
    RA_RTTI_CLASS(TraTPersistentRTTI, TraTObjectRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
};

class TraTComponentRTTI : public TraTPersistentRTTI {
    RA_RTTI_CLASS(TraTComponentRTTI, TraTPersistentRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

class TraTppCommunicatorRTTI : public TraTComponentRTTI {
    RA_RTTI_CLASS(TraTppCommunicatorRTTI, TraTComponentRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

class TraTppRelativeRTTI : public TraTppCommunicatorRTTI {
    RA_RTTI_CLASS(TraTppRelativeRTTI, TraTppCommunicatorRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

// The registry of by-name classes, keyed by the described class's name.
class TraRTTIClassRegistry {
public:
    // The by-name class of the nearest described ancestor of cls, or none.
    static const TraRTTI* GetRTTIClass(TClass cls);
    static int Count();
};

void ppRegisterRTTI(const TraRTTI* rttiClass);
void ppUnRegisterRTTI(const TraRTTI* rttiClass);
// The description of name for obj's class through rttiClass.
bool ppGetPropDescriptionForObject(const TraRTTI* rttiClass, TObject* obj, const QString& name,
                                   TraPropDescription& desc);
// The data type code of a published property.
TraDataType ppPropDataType(const TPropInfo* prop);
// Every write by name asks it: raises EInvalidPropertyError, saying the range in the
// library's words, when obj publishes a property name that declares a range and value is a
// number outside it (or not finite). Other values pass.
void raCheckRange(TObject* obj, const QString& name, const TraValue& value);
