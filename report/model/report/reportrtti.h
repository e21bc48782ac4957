/*
 * Answers for a report's members when the caller has just an object and a name: listing them,
 * describing them, calling methods, reading values. The report component's class extends the
 * banded one, which extends TraTppCustomReportRTTI, and each level overrides the same set of
 * lookups. The lookups are const and take the object as an argument, so one instance can serve
 * many reports.
 */
#pragma once
// By-name access to banded reports (each band kind by name) and to the report component
// (its events, auto-search criteria, cache and parameters).

#include "report/model/report/customreportrtti.h"

class TraTppBandedReportRTTI : public TraTppCustomReportRTTI {
    RA_RTTI_CLASS(TraTppBandedReportRTTI, TraTppCustomReportRTTI)
public:
    TClass DescribedClass() const override;
    void GetPropList(TObject* obj, TraPropList* list) const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    // The caller owns the returned list.
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
};

class TraTppReportRTTI : public TraTppBandedReportRTTI {
    RA_RTTI_CLASS(TraTppReportRTTI, TraTppBandedReportRTTI)
public:
    TClass DescribedClass() const override;
    void GetPropList(TObject* obj, TraPropList* list) const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    // Writing by name is overridden at this level alone; for a banded report it stays as
    // TraTppCustomReportRTTI has it.
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
