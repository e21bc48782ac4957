/*
 * Creates missing bands and looks existing ones up by type and group index. CreateBand does
 * nothing for a band that is already there, so EnsureBands can run before every job and fill only
 * the gaps. The named accessors cast the result of GetBand and return null when the band is
 * absent, except DetailBand, which creates it first.
 */
#include "report/model/report/bandedreport.h"

#include "report/model/bands/detailband.h"
#include "report/model/bands/groupbands.h"
#include "report/model/components/classutils.h"
#include "report/model/groups/group.h"

RL_DEFINE_CLASS(TppBandedReport) {
    b.Abstract();
}

TppBandedReport::TppBandedReport(TComponent* owner) : TppCustomReport(owner) {}

TppBand* TppBandedReport::CreateBand(int bandType, int groupIndex) {
    if (GetBand(bandType, groupIndex)) return nullptr;
    const bool groupBand = bandType == ppbtGroupHeader || bandType == ppbtGroupFooter;
    TppGroup* group = nullptr;
    if (groupBand) {
        // Valid group indexes run from 0 to GroupCount() - 1: with two groups, index 2 yields
        // null. Other band types skip this check.
        if (groupIndex < 0 || groupIndex >= GroupCount()) return nullptr;
        group = Groups(groupIndex);
    }
    TClass cls = GetBandClass(bandType);
    if (!cls) return nullptr;
    auto* band = dynamic_cast<TppBand*>(ppCreateReportComponent(this, cls));
    if (!band) return nullptr;
    // A group band is attached through its group, any other band directly to the report.
    if (auto* g = dynamic_cast<TppGroupBand*>(band))
        g->SetGroup(group);
    else
        band->SetReport(this);
    return band;
}

void TppBandedReport::EnsureBands() {
    // Defaults are added only to a report with no bands at all. The calls after it then complete
    // it: with two groups they ensure one detail band, two group headers and two group footers.
    if (BandCount() == 0) EnsureDefaultBands();
    CreateBand(ppbtDetail, 0);
    for (int i = 0; i < GroupCount(); ++i) {
        CreateBand(ppbtGroupHeader, i);
        CreateBand(ppbtGroupFooter, i);
    }
}

void TppBandedReport::StartJob() {
    // Must come before the inherited start, so that the job begins with its bands in place.
    EnsureBands();
    inherited::StartJob();
}

TppColumnHeaderBand* TppBandedReport::ColumnHeaderBand() const {
    return dynamic_cast<TppColumnHeaderBand*>(GetBand(ppbtColumnHeader, 0));
}

TppColumnFooterBand* TppBandedReport::ColumnFooterBand() const {
    return dynamic_cast<TppColumnFooterBand*>(GetBand(ppbtColumnFooter, 0));
}

TppTitleBand* TppBandedReport::TitleBand() const {
    return dynamic_cast<TppTitleBand*>(GetBand(ppbtTitle, 0));
}

TppHeaderBand* TppBandedReport::HeaderBand() const {
    return dynamic_cast<TppHeaderBand*>(GetBand(ppbtHeader, 0));
}

TppDetailBand* TppBandedReport::DetailBand() {
    if (!GetBand(ppbtDetail, 0)) CreateBand(ppbtDetail, 0);
    return dynamic_cast<TppDetailBand*>(GetBand(ppbtDetail, 0));
}

TppFooterBand* TppBandedReport::FooterBand() const {
    return dynamic_cast<TppFooterBand*>(GetBand(ppbtFooter, 0));
}

TppSummaryBand* TppBandedReport::SummaryBand() const {
    return dynamic_cast<TppSummaryBand*>(GetBand(ppbtSummary, 0));
}

TppGroupHeaderBand* TppBandedReport::GroupHeaderBand(int groupIndex) const {
    return dynamic_cast<TppGroupHeaderBand*>(GetBand(ppbtGroupHeader, groupIndex));
}

TppGroupFooterBand* TppBandedReport::GroupFooterBand(int groupIndex) const {
    return dynamic_cast<TppGroupFooterBand*>(GetBand(ppbtGroupFooter, groupIndex));
}
