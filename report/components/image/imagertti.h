#pragma once
// By-name access to images: the layout switches, and the data-aware image's picture (read
// loads the current record's), its picture event and "LoadPicture", which the designer
// calls before it paints one.

#include "report/model/components/componentrtti.h"

class TraTppCustomImageRTTI : public TraTppComponentRTTI {
    RA_RTTI_CLASS(TraTppCustomImageRTTI, TraTppComponentRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

class TraTppDBImageRTTI : public TraTppCustomImageRTTI {
    RA_RTTI_CLASS(TraTppDBImageRTTI, TraTppCustomImageRTTI)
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
