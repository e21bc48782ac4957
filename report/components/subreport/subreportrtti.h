/*
 * Declares a layer over the by-name access of stretchable components: apart from DescribedClass,
 * each override serves the sub-report's own names or adds them to the list, and leaves the rest to
 * the inherited method.
 */
#pragma once
// By-name access to sub-reports: their child report, how they print, drill-down and the
// expansion keys.

#include "report/model/components/componentrtti.h"

class TraTppSubReportRTTI : public TraTppStretchableRTTI {
    RA_RTTI_CLASS(TraTppSubReportRTTI, TraTppStretchableRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    // Parameters are matched by position, in the order GetParams gives them.
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
