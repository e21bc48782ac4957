/*
 * Three accessors form an inheritance chain, printable to component to stretchable, so each level
 * can answer for the names it knows and hand others to its base. They declare no data members
 * here: the object to read or write comes in as an argument, and values travel in a TraValue.
 */
#pragma once
// By-name access to printables, components and stretchables: the names each adds to what
// its class publishes, how they read and how they write.

#include "report/model/cache/cacheable.h"

class TraTppPrintableRTTI : public TraTppCacheableRTTI {
    RA_RTTI_CLASS(TraTppPrintableRTTI, TraTppCacheableRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    // Overridden only at this level, so the component and stretchable accessors inherit it. The
    // unique_ptr hands the list to the caller.
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

class TraTppComponentRTTI : public TraTppPrintableRTTI {
    RA_RTTI_CLASS(TraTppComponentRTTI, TraTppPrintableRTTI)
public:
    // Takes an instance where GetPropDescription takes a class, so the list can be fitted to the
    // object asked about.
    void GetPropList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

class TraTppStretchableRTTI : public TraTppComponentRTTI {
    RA_RTTI_CLASS(TraTppStretchableRTTI, TraTppComponentRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
