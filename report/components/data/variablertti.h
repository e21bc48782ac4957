#pragma once
// By-name access to variables and system variables: the typed value names of a variable,
// its compute and reset events and its cache method; the data type of a system variable.

#include "report/components/text/textrtti.h"

class TraTppVariableRTTI : public TraTppCustomTextRTTI {
    RA_RTTI_CLASS(TraTppVariableRTTI, TraTppCustomTextRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    void GetEventList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

class TraTppSystemVariableRTTI : public TraTppCustomTextRTTI {
    RA_RTTI_CLASS(TraTppSystemVariableRTTI, TraTppCustomTextRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
