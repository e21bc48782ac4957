#pragma once
// By-name access to a group: its break, its state while the report generates and the page
// numbers of the current instance.

#include "report/model/cache/cacheable.h"

class TraTppGroupRTTI : public TraTppCacheableRTTI {
    RA_RTTI_CLASS(TraTppGroupRTTI, TraTppCacheableRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
