/*
 * Declares three accessors on two branches: text components hang directly from the component
 * accessor, memos from the stretchable one, with the data-aware memo below the memo. Each
 * overrides the lookups it has names for and leaves the others to its base, so a name is searched
 * from the most derived class upwards. The object to read or write is passed with the call.
 */
#pragma once
// By-name access to text components and memos: the names each adds to what its class
// publishes, how they read and how they write.

#include "report/model/components/componentrtti.h"

class TraTppCustomTextRTTI : public TraTppComponentRTTI {
    RA_RTTI_CLASS(TraTppCustomTextRTTI, TraTppComponentRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    void GetEventList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

// Not derived from the text accessor, so a name the two share needs its own row in the memo's
// table.
class TraTppCustomMemoRTTI : public TraTppStretchableRTTI {
    RA_RTTI_CLASS(TraTppCustomMemoRTTI, TraTppStretchableRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

// Overrides no list method, so it lists the same names as the memo accessor.
class TraTppDBMemoRTTI : public TraTppCustomMemoRTTI {
    RA_RTTI_CLASS(TraTppDBMemoRTTI, TraTppCustomMemoRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
