#pragma once
// By-name access to regions: their pen and brush, their children and the stretching child
// that reached lowest.

#include "report/model/components/componentrtti.h"

class TraTppCustomRegionRTTI : public TraTppStretchableRTTI {
    RA_RTTI_CLASS(TraTppCustomRegionRTTI, TraTppStretchableRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
