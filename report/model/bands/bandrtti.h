#pragma once
// By-name access to bands and generating bands: the names each adds to what its class
// publishes, the indexed lists of a band, how they read and how they write.

#include "report/model/cache/cacheable.h"

class TraTppBandRTTI : public TraTppCacheableRTTI {
    RA_RTTI_CLASS(TraTppBandRTTI, TraTppCacheableRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

class TraTppCustomBandRTTI : public TraTppBandRTTI {
    RA_RTTI_CLASS(TraTppCustomBandRTTI, TraTppBandRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
};
