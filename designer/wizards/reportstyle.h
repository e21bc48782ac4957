#pragma once
// TppReportStyle dresses a report the wizard builds: one TppBandStyle (font, line colour and
// width, fill) per band class. Each of the six styles is a class of its own, found by name
// (ppReportStyleClassName), made with the report as owner for one build.

#include "platform/core/component.h"
#include "platform/graphics/colors.h"

#include <vector>

class TFont;
class TppBand;
class TppCustomReport;

class TppBandStyle : public TComponent {
    RL_CLASS(TppBandStyle, TComponent)
public:
    explicit TppBandStyle(TComponent* owner);

    // White means no fill.
    TColor FillColor() const { return fillColor_; }
    void SetFillColor(TColor value) { fillColor_ = value; }
    TFont* Font() const { return font_.get(); }
    TColor LineColor() const { return lineColor_; }
    void SetLineColor(TColor value) { lineColor_ = value; }
    int LineWidth() const { return lineWidth_; }
    void SetLineWidth(int value) { lineWidth_ = value; }

private:
    TColor fillColor_ = clWhite;
    TOwned<TFont> font_;
    TColor lineColor_ = clBlack;
    int lineWidth_ = 1;
};

class TppReportStyle : public TComponent {
    RL_CLASS(TppReportStyle, TComponent)
public:
    explicit TppReportStyle(TComponent* owner);
    // One band style per band class of the report, in band order, filled by the style.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TppCustomReport* Report() const;
    // The style of the band's class; none for a band the report did not have when made.
    TppBandStyle* BandStyle(const TppBand* band) const;
    int BandStyleCount() const { return static_cast<int>(styles_.size()); }

protected:
    virtual void FillBandStyle(TppBandStyle* bandStyle, TppBand* band);

private:
    std::vector<TClass> bandClasses_;
    std::vector<TppBandStyle*> styles_;
};

#define RL_WIZARD_STYLE(Name)                                                                      \
    class Name : public TppReportStyle {                                                           \
        RL_CLASS(Name, TppReportStyle)                                                             \
    public:                                                                                        \
        explicit Name(TComponent* owner) : TppReportStyle(owner) {}                                \
                                                                                                   \
    protected:                                                                                     \
        void FillBandStyle(TppBandStyle* bandStyle, TppBand* band) override;                       \
    };

RL_WIZARD_STYLE(TppBoldStyle)
RL_WIZARD_STYLE(TppCasualStyle)
RL_WIZARD_STYLE(TppCompactStyle)
RL_WIZARD_STYLE(TppCorporateStyle)
RL_WIZARD_STYLE(TppFormalStyle)
RL_WIZARD_STYLE(TppSoftGrayStyle)

#undef RL_WIZARD_STYLE
