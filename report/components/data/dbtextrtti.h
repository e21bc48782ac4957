/*
 * Declares two layers of by-name access that mirror the component classes: the calculation's layer
 * derives from that of the plain data text. A request goes from the most derived layer down to the
 * base until one knows the name.
 */
#pragma once
// By-name access to data-aware texts and data calculations: the names each adds to what its
// class publishes, and the calculation's methods.

#include "report/components/text/textrtti.h"

// Overrides only property access; method calls and their parameters are left to the base class.
class TraTppDBTextRTTI : public TraTppCustomTextRTTI {
    RA_RTTI_CLASS(TraTppDBTextRTTI, TraTppCustomTextRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

// Adds methods to the properties, so CallMethod and GetParams must agree on each method's
// parameter order and count.
class TraTppDBCalcRTTI : public TraTppDBTextRTTI {
    RA_RTTI_CLASS(TraTppDBCalcRTTI, TraTppDBTextRTTI)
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
