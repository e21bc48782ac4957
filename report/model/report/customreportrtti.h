#pragma once
// By-name access to a report: the engine's state, its bands and groups, the report events
// with their numbered ids, and the commands that stop generation.

#include "report/model/producer/producerrtti.h"

class TraTppCustomReportRTTI : public TraTppProducerRTTI {
    RA_RTTI_CLASS(TraTppCustomReportRTTI, TraTppProducerRTTI)
public:
    TClass DescribedClass() const override;
    void GetPropList(TObject* obj, TraPropList* list) const override;
    void GetEventList(TObject* obj, TraPropList* list) const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
