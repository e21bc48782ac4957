/*
 * Decides how each of the wizard's layouts decorates a report's bands and which band takes the
 * field labels. Once a layout is constructed, AfterConstruction walks the report's bands, makes a
 * TppWizardBandLayout for each and lets the virtual FillBandLayout set it up. The overrides switch
 * on ppWizardLayoutBand, which reduces a band to the few positions the layouts tell apart. Stepped
 * and Block share one fill routine, the Outline and Align Left layouts another; the grouped and
 * stepped flags come from the constructors.
 */
#include "designer/wizards/reportlayout.h"

#include "designer/wizards/bandcategory.h"
#include "report/model/bands/band.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppWizardBandLayout) {}

TppWizardBandLayout::TppWizardBandLayout(TComponent* owner) : TComponent(owner) {}

// Group headers are told apart by their group's index. With three groups, index 0 is the first, 1
// is wlOther and 2 is the last. A single group has index 0 and count 1 and counts as the last,
// because that test comes first; layouts that put labels in the last group header rely on this.
TppWizardLayoutBand ppWizardLayoutBand(const TppBand* band) {
    switch (ppWizardBandCategory(band)) {
    case wbCaption:
        // Captions are split by band type: a title band becomes wlChildTitle, any other caption
        // band wlHeader.
        return band->GetBandType() == ppbtTitle ? wlChildTitle : wlHeader;
    case wbTitle:
        return wlMainTitle;
    case wbFooter:
        return wlFooter;
    case wbDetail:
        return wlDetail;
    case wbGroupHeader: {
        const TppCustomReport* report = band->Report();
        TppGroup* group = band->GetGroup();
        if (!report || !group) return wlOther;
        const int count = report->GroupCount();
        const int index = report->IndexOfGroup(group);
        if (index == count - 1) return wlLastGroupHeader;
        if (index == 0 && count > 1) return wlFirstGroupHeader;
        return wlOther;
    }
    default:
        return wlOther;
    }
}

RL_DEFINE_CLASS(TppReportLayout) {}

TppReportLayout::TppReportLayout(TComponent* owner) : TComponent(owner) {}

// Null when the owner is not a report; AfterConstruction then leaves the layout without band
// layouts.
TppCustomReport* TppReportLayout::Report() const {
    return dynamic_cast<TppCustomReport*>(Owner());
}

// The filling is done here and not in the constructor because a virtual call from a C++ base
// constructor does not reach the descendant's override. The bands are read once, so a band added
// later has no band layout.
void TppReportLayout::AfterConstruction() {
    TComponent::AfterConstruction();
    TppCustomReport* report = Report();
    if (!report) return;
    for (int i = 0; i < report->BandCount(); ++i) {
        TppBand* band = report->Bands(i);
        auto* layout = NewObject<TppWizardBandLayout>(report);
        // bands_ and layouts_ run in parallel: BandLayout finds a band's index in one and uses it
        // in the other, so both must grow together.
        bands_.push_back(band);
        layouts_.push_back(layout);
        FillBandLayout(layout, band);
    }
}

void TppReportLayout::BeforeDestruction() {
    for (TppWizardBandLayout* layout : layouts_)
        layout->Free();
    layouts_.clear();
    bands_.clear();
    TComponent::BeforeDestruction();
}

// Matches by pointer and returns null for a band that was not in the report when the layout was
// made.
TppWizardBandLayout* TppReportLayout::BandLayout(const TppBand* band) const {
    for (size_t i = 0; i < bands_.size(); ++i)
        if (bands_[i] == band) return layouts_[i];
    return nullptr;
}

// The base class sets nothing, so its bands keep wdNone and LabelBand stays null.
void TppReportLayout::FillBandLayout(TppWizardBandLayout*, TppBand*) {}

#define RL_LAYOUT_CLASS(Name, grouped, stepped)                                                    \
    RL_DEFINE_CLASS(Name) {}                                                                       \
    Name::Name(TComponent* owner) : TppReportLayout(owner) {                                       \
        SetGrouped(grouped);                                                                       \
        SetStepped(stepped);                                                                       \
    }

// The two flags are grouped, then stepped. The Align Left layouts group without stepping; no
// layout here steps without grouping.
RL_LAYOUT_CLASS(TppVerticalLayout, false, false)
RL_LAYOUT_CLASS(TppTabularLayout, false, false)
RL_LAYOUT_CLASS(TppSteppedLayout, true, true)
RL_LAYOUT_CLASS(TppBlockLayout, false, false)
RL_LAYOUT_CLASS(TppOutline1Layout, true, true)
RL_LAYOUT_CLASS(TppOutline2Layout, true, true)
RL_LAYOUT_CLASS(TppAlignLeft1Layout, true, false)
RL_LAYOUT_CLASS(TppAlignLeft2Layout, true, false)

#undef RL_LAYOUT_CLASS

void TppVerticalLayout::FillBandLayout(TppWizardBandLayout* l, TppBand* band) {
    // The labels go into the detail band itself, at the default row top of 5.
    switch (ppWizardLayoutBand(band)) {
    case wlDetail:
        l->SetDecoration(wdLineAbove);
        SetLabelBand(band);
        break;
    case wlFooter:
        l->SetDecoration(wdLineBelow);
        break;
    default:
        break;
    }
}

void TppTabularLayout::FillBandLayout(TppWizardBandLayout* l, TppBand* band) {
    switch (ppWizardLayoutBand(band)) {
    case wlChildTitle:
        l->SetDecoration(wdLineBelow);
        SetLabelBand(band);
        // In a title band the label row moves down from the default 5 to 41; in a header band it
        // keeps the default.
        SetLabelRowTop(41);
        break;
    case wlHeader:
        l->SetDecoration(wdLineBelow);
        SetLabelBand(band);
        break;
    case wlFooter:
        l->SetDecoration(wdLineBelow);
        break;
    default:
        break;
    }
}

namespace {
// A labelRowTop of -1 leaves the layout's current row top alone.
void SetLabelBand(TppReportLayout* layout, TppBand* band, int labelRowTop = -1) {
    layout->SetLabelBand(band);
    if (labelRowTop >= 0) layout->SetLabelRowTop(labelRowTop);
}

// Stepped and Block differ only in Block's box around every detail component.
void FillSteppedOrBlock(TppReportLayout* layout, TppWizardBandLayout* l, TppBand* band,
                        bool block) {
    // This covers decorations and the label band; the two layouts also get different grouped and
    // stepped flags in their constructors.
    switch (ppWizardLayoutBand(band)) {
    case wlChildTitle:
        l->SetDecoration(wdLinesAboveAndBelow);
        SetLabelBand(layout, band, 41);
        break;
    case wlMainTitle:
        l->SetDecoration(wdLineAbove);
        break;
    case wlHeader:
        l->SetDecoration(wdLinesAboveAndBelow);
        SetLabelBand(layout, band);
        break;
    case wlDetail:
        // Stepped leaves its detail band at wdNone.
        if (block) l->SetDecoration(wdBoxEach);
        break;
    case wlFooter:
        l->SetDecoration(wdLineBelow);
        break;
    default:
        break;
    }
}

// Outline 1 and Align Left 1 decorate alike, and so do Outline 2 and Align Left 2; only the
// stepping differs.
void FillOutlineOrAlignLeft(TppReportLayout* layout, TppWizardBandLayout* l, TppBand* band,
                            bool second) {
    // Labels go into the last group header, so a report without groups leaves LabelBand null. With
    // two groups, group 0 gets the first-header decoration and group 1 the labels; with one group,
    // that header takes the labels and no band gets the first-header decoration. Page header bands
    // are left undecorated.
    switch (ppWizardLayoutBand(band)) {
    case wlChildTitle:
    case wlMainTitle:
        l->SetDecoration(second ? wdLinesAboveAndBelow : wdDoubleLinesAboveAndBelow);
        break;
    case wlDetail:
        if (second) l->SetDecoration(wdLineBelow);
        break;
    case wlFooter:
        l->SetDecoration(wdLineBelow);
        break;
    case wlLastGroupHeader:
        l->SetDecoration(second ? wdLineAbove : wdLinesAboveAndBelow);
        SetLabelBand(layout, band);
        break;
    case wlFirstGroupHeader:
        l->SetDecoration(second ? wdRectangle : wdLineBelow);
        break;
    default:
        break;
    }
}
} // namespace

void TppSteppedLayout::FillBandLayout(TppWizardBandLayout* l, TppBand* band) {
    FillSteppedOrBlock(this, l, band, false);
}

void TppBlockLayout::FillBandLayout(TppWizardBandLayout* l, TppBand* band) {
    FillSteppedOrBlock(this, l, band, true);
}

// False selects the double lines around titles and leaves the detail band plain.
void TppOutline1Layout::FillBandLayout(TppWizardBandLayout* l, TppBand* band) {
    FillOutlineOrAlignLeft(this, l, band, false);
}

// True selects the single title lines, a line below the detail band and a rectangle for the first
// of several group headers.
void TppOutline2Layout::FillBandLayout(TppWizardBandLayout* l, TppBand* band) {
    FillOutlineOrAlignLeft(this, l, band, true);
}

void TppAlignLeft1Layout::FillBandLayout(TppWizardBandLayout* l, TppBand* band) {
    FillOutlineOrAlignLeft(this, l, band, false);
}

// A change made for Outline 2 in the shared routine shows up here too.
void TppAlignLeft2Layout::FillBandLayout(TppWizardBandLayout* l, TppBand* band) {
    FillOutlineOrAlignLeft(this, l, band, true);
}
