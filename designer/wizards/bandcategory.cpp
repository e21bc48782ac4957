/*
 * Sorts a band into the wizard's category by its type and by whether its report is a child report;
 * a band without a report is treated as outside a child report.
 */
#include "designer/wizards/bandcategory.h"

#include "report/model/bands/band.h"
#include "report/model/report/childreport.h"

TppWizardBandCategory ppWizardBandCategory(const TppBand* band) {
    const bool child =
        band->Report() && band->Report()->InheritsFrom(TppChildReport::StaticClass());
    switch (band->GetBandType()) {
    case ppbtHeader:
        return wbCaption;
    case ppbtTitle:
        return child ? wbCaption : wbTitle;
    case ppbtFooter:
        return wbFooter;
    case ppbtSummary:
        return child ? wbFooter : wbOther;
    case ppbtDetail:
        return wbDetail;
    case ppbtGroupHeader:
        return wbGroupHeader;
    default:
        return wbOther;
    }
}
