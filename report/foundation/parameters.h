#pragma once
// Named, typed report parameters and the list that holds them as its children. In insert
// mode the list hands out a spare parameter for a missing name, which joins the list the
// moment it is given a value.

#include "platform/core/variant.h"
#include "report/foundation/relative.h"
#include "report/foundation/rtti.h"
#include "report/foundation/types.h"

class TStrings;
class TStringList;

class TppParameterDataTypeInfo {
public:
    // One of the eight types a parameter can hold.
    static bool IsSupported(TppDataType dataType);
};

class TppParameter : public TppRelative {
    RL_CLASS(TppParameter, TppRelative)
public:
    explicit TppParameter(TComponent* owner);

    virtual void DoOnChange();
    virtual TppDataType GetDataTypeForVarType(TVarType varType) const;
    virtual TVarType GetVarTypeForDataType(TppDataType dataType) const;
    // An unassigned or null value sets the null flag and keeps the stored value; any other
    // is converted to the data type's variant type (EVariantError when it cannot be).
    virtual void SetValue(const Variant& value);

    TppDataType DataType() const { return dataType_; }
    // Raises EParameterError for an unsupported type; converts the value on a change.
    void SetDataType(TppDataType value);
    Variant Value() const { return value_; }
    bool IsNull() const { return null_; }
    // Made on first use.
    TStrings* PickList() const;
    void SetPickList(TStrings* value);
    bool HasPickList() const { return pickList_ != nullptr; }

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(const TNotifyEvent& handler) { onChange_ = handler; }

    void Assign(TPersistent* source) override;
    void BeforeDestruction() override;

private:
    TppDataType dataType_ = dtString;
    Variant value_;
    bool null_ = false;
    mutable TStringList* pickList_ = nullptr;
    TNotifyEvent onChange_;
};

class TppParameterList : public TppRelative {
    RL_CLASS(TppParameterList, TppRelative)
public:
    explicit TppParameterList(TComponent* owner);

    // The parameter of that name (without regard to case); in insert mode the spare
    // parameter under that name when there is none; EParameterError otherwise.
    virtual TppParameter* GetItemForName(const QString& name);
    virtual Variant Values(const QString& name);

    // EParameterError when the name is taken.
    TppParameter* Add(const QString& name);
    TppParameter* Add(const QString& name, TppDataType dataType, const Variant& value);
    bool InList(const QString& name) const;
    void Remove(const QString& name);
    void Clear() { FreeChildren(); }
    int Count() const { return GetChildCount(); }
    TppParameter* ItemsByIndex(int index) const;
    bool InsertMode() const { return insertMode_; }
    void SetInsertMode(bool value) { insertMode_ = value; }

    void Assign(TPersistent* source) override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

private:
    TppParameter* Find(const QString& name) const;
    void NewSpare();
    void SpareChanged(TObject* sender);

    TppParameter* spare_ = nullptr;
    bool insertMode_ = true;
};

class TraTppParameterListRTTI : public TraTppRelativeRTTI {
    RA_RTTI_CLASS(TraTppParameterListRTTI, TraTppRelativeRTTI)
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
