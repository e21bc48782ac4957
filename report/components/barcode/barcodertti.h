#pragma once
// By-name access to the bar code: its settings, written through their setters.

#include "report/model/components/componentrtti.h"

class TraTppBarCodeRTTI : public TraTppComponentRTTI {
    RA_RTTI_CLASS(TraTppBarCodeRTTI, TraTppComponentRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
