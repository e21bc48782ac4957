#pragma once
// TppBandedReport: the report that guarantees the bands a job needs (a detail band always,
// both bands of every group) and reaches each band kind by name. TppReport and
// TppChildReport complete it.

#include "report/model/report/customreport.h"

class TppColumnFooterBand;
class TppColumnHeaderBand;
class TppDetailBand;
class TppFooterBand;
class TppGroupFooterBand;
class TppGroupHeaderBand;
class TppHeaderBand;
class TppSummaryBand;
class TppTitleBand;

class TppBandedReport : public TppCustomReport {
    RL_CLASS(TppBandedReport, TppCustomReport)
public:
    explicit TppBandedReport(TComponent* owner);

    // A new band of that type (a group band for the group at groupIndex); none when the
    // report has one already.
    TppBand* CreateBand(int bandType, int groupIndex);
    // The default bands on a report without any, then the detail band and both bands of
    // every group.
    void EnsureBands() override;
    void StartJob() override;

    TppColumnHeaderBand* ColumnHeaderBand() const;
    TppColumnFooterBand* ColumnFooterBand() const;
    TppTitleBand* TitleBand() const;
    TppHeaderBand* HeaderBand() const;
    // Made when there is none.
    TppDetailBand* DetailBand();
    TppFooterBand* FooterBand() const;
    TppSummaryBand* SummaryBand() const;
    TppGroupHeaderBand* GroupHeaderBand(int groupIndex) const;
    TppGroupFooterBand* GroupFooterBand(int groupIndex) const;
};
