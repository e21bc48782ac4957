#pragma once
// TppReportLayout places a report the wizard builds: which band receives the field labels,
// whether group fields print in their group headers (grouped) and indent by level (stepped),
// and one TppWizardBandLayout (the decoration of one band) per band. Each of the eight
// layouts is a class of its own, found by name (ppReportLayoutClassName), made with the
// report as owner for one build.

#include "platform/core/component.h"

#include <vector>

class TppBand;
class TppCustomReport;

// The report model's TppBandLayout is the band's generation layout; this one is a
// decoration.
enum TppWizardDecoration : unsigned char {
    wdNone,
    wdLinesAboveAndBelow,
    wdDoubleLinesAboveAndBelow,
    wdLineAbove,
    wdLineBelow,
    wdRectangle,
    wdBoxEach
};

class TppWizardBandLayout : public TComponent {
    RL_CLASS(TppWizardBandLayout, TComponent)
public:
    explicit TppWizardBandLayout(TComponent* owner);

    TppWizardDecoration Decoration() const { return decoration_; }
    void SetDecoration(TppWizardDecoration value) { decoration_ = value; }

private:
    TppWizardDecoration decoration_ = wdNone;
};

// Where a band stands for the layouts' tables.
enum TppWizardLayoutBand {
    wlOther,
    wlChildTitle,
    wlMainTitle,
    wlHeader,
    wlDetail,
    wlFooter,
    wlLastGroupHeader,
    wlFirstGroupHeader // of group 0 when there are several
};
TppWizardLayoutBand ppWizardLayoutBand(const TppBand* band);

class TppReportLayout : public TComponent {
    RL_CLASS(TppReportLayout, TComponent)
public:
    explicit TppReportLayout(TComponent* owner);
    // One band layout per band of the report, filled by the layout.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TppCustomReport* Report() const;
    TppWizardBandLayout* BandLayout(const TppBand* band) const;
    int BandLayoutCount() const { return static_cast<int>(layouts_.size()); }
    int LabelRowTop() const { return labelRowTop_; }
    void SetLabelRowTop(int value) { labelRowTop_ = value; }
    bool Grouped() const { return grouped_; }
    bool Stepped() const { return stepped_; }
    // None when the report has no band the layout puts its labels in.
    TppBand* LabelBand() const { return labelBand_; }
    void SetGrouped(bool value) { grouped_ = value; }
    void SetStepped(bool value) { stepped_ = value; }
    void SetLabelBand(TppBand* band) { labelBand_ = band; }

protected:
    virtual void FillBandLayout(TppWizardBandLayout* bandLayout, TppBand* band);

private:
    std::vector<TppBand*> bands_;
    std::vector<TppWizardBandLayout*> layouts_;
    int labelRowTop_ = 5;
    bool grouped_ = false;
    bool stepped_ = false;
    TppBand* labelBand_ = nullptr;
};

#define RL_WIZARD_LAYOUT(Name)                                                                     \
    class Name : public TppReportLayout {                                                          \
        RL_CLASS(Name, TppReportLayout)                                                            \
    public:                                                                                        \
        explicit Name(TComponent* owner);                                                          \
                                                                                                   \
    protected:                                                                                     \
        void FillBandLayout(TppWizardBandLayout* bandLayout, TppBand* band) override;              \
    };

RL_WIZARD_LAYOUT(TppVerticalLayout)
RL_WIZARD_LAYOUT(TppTabularLayout)
RL_WIZARD_LAYOUT(TppSteppedLayout)
RL_WIZARD_LAYOUT(TppBlockLayout)
RL_WIZARD_LAYOUT(TppOutline1Layout)
RL_WIZARD_LAYOUT(TppOutline2Layout)
RL_WIZARD_LAYOUT(TppAlignLeft1Layout)
RL_WIZARD_LAYOUT(TppAlignLeft2Layout)

#undef RL_WIZARD_LAYOUT
