#pragma once
// By-name access to the producer: its settings, state, dialogs, devices and events.

#include "report/foundation/rtti.h"

class TraTppProducerRTTI : public TraTppRelativeRTTI {
    RA_RTTI_CLASS(TraTppProducerRTTI, TraTppRelativeRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

// The producer unit's start-up: the "qxPrint" language module, the streamable producer and
// printer setup classes and the by-name class; shutdown removes them in that order.
void ppProducerStartup();
void ppProducerShutdown();
