#pragma once
// By-name access to data pipelines and fields: computed values, field access by name and
// index, links and the pipeline events with their numbered ids.

#include "platform/core/variant.h"
#include "report/foundation/rtti.h"
#include "report/foundation/types.h"

class TraTppDataPipelineRTTI : public TraTppRelativeRTTI {
    RA_RTTI_CLASS(TraTppDataPipelineRTTI, TraTppRelativeRTTI)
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

class TraTppFieldRTTI : public TraTppRelativeRTTI {
    RA_RTTI_CLASS(TraTppFieldRTTI, TraTppRelativeRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

// The value FieldValues gives for an empty or null value of a field of that type.
Variant ppNeutralFieldValue(TppDataType dataType, const Variant& value);
