/*
 * Works out the look of each band class of a report: font, line colour and width, and fill. Once
 * constructed with a report as owner, a style walks the report's bands and, at the first band of
 * each class, makes a TppBandStyle and has the concrete style fill it through the virtual
 * FillBandStyle. The concrete styles start from SetBase and then change what differs by band
 * category. BandStyle later finds the entry by class, so the bands have to exist before the style
 * is made.
 */
#include "designer/wizards/reportstyle.h"

#include "designer/wizards/bandcategory.h"
#include "platform/graphics/graphics.h"
#include "report/model/bands/band.h"
#include "report/model/report/customreport.h"

#include <algorithm>

RL_DEFINE_CLASS(TppBandStyle) {}

TppBandStyle::TppBandStyle(TComponent* owner) : TComponent(owner), font_(NewObject<TFont>()) {}

RL_DEFINE_CLASS(TppReportStyle) {}

TppReportStyle::TppReportStyle(TComponent* owner) : TComponent(owner) {}

// Null when the owner is missing or is no TppCustomReport; AfterConstruction then leaves the style
// without entries.
TppCustomReport* TppReportStyle::Report() const {
    return dynamic_cast<TppCustomReport*>(Owner());
}

// The work is done here and not in the constructor because FillBandStyle is virtual: a call from
// the base constructor would not reach the derived style.
void TppReportStyle::AfterConstruction() {
    TComponent::AfterConstruction();
    TppCustomReport* report = Report();
    if (!report) return;
    for (int i = 0; i < report->BandCount(); ++i) {
        TppBand* band = report->Bands(i);
        const TClass cls = band->ClassType();
        // Two bands of the same class share one entry, and the first of them is the band the
        // category is taken from.
        if (std::find(bandClasses_.begin(), bandClasses_.end(), cls) != bandClasses_.end())
            continue;
        auto* style = NewObject<TppBandStyle>(report);
        // The two vectors are parallel: an index has to mean the same class in both, since
        // BandStyle relies on it.
        bandClasses_.push_back(cls);
        styles_.push_back(style);
        FillBandStyle(style, band);
    }
}

// The band styles have the report as owner, not this object, so they are freed by hand; otherwise
// they would stay with the report after the build.
void TppReportStyle::BeforeDestruction() {
    for (TppBandStyle* style : styles_)
        style->Free();
    styles_.clear();
    bandClasses_.clear();
    TComponent::BeforeDestruction();
}

TppBandStyle* TppReportStyle::BandStyle(const TppBand* band) const {
    for (size_t i = 0; i < bandClasses_.size(); ++i)
        if (bandClasses_[i] == band->ClassType()) return styles_[i];
    return nullptr;
}

// A plain TppReportStyle keeps the defaults of TppBandStyle: a white fill colour, so no fill, and
// black lines of width 1.
void TppReportStyle::FillBandStyle(TppBandStyle*, TppBand*) {}

namespace {

constexpr TFontStyles kBold{fsBold};
constexpr TFontStyles kBoldItalic{fsBold, fsItalic};

// Sets everything except the fill colour, which stays white unless a style sets it. It replaces
// the font style as a whole, so it has to come before the changes by category.
void SetBase(TppBandStyle* s, const char* fontName, int size, TFontStyles fontStyle, TColor color,
             TColor lineColor, int lineWidth) {
    TFont* font = s->Font();
    font->SetName(QString::fromLatin1(fontName));
    font->SetSize(size);
    font->SetStyle(fontStyle);
    font->SetColor(color);
    s->SetLineColor(lineColor);
    s->SetLineWidth(lineWidth);
}

void AddBold(TFont* font) {
    font->SetStyle(font->Style() + kBold);
}

void RemoveBold(TFont* font) {
    font->SetStyle(font->Style() - kBold);
}

} // namespace

RL_DEFINE_CLASS(TppBoldStyle) {}

void TppBoldStyle::FillBandStyle(TppBandStyle* s, TppBand* band) {
    SetBase(s, "TIMES NEW ROMAN", 10, kBold, clBlack, clBlack, 1);
    switch (ppWizardBandCategory(band)) {
    case wbCaption:
        s->Font()->SetName(QStringLiteral("ARIAL"));
        s->SetLineColor(clMaroon);
        s->SetLineWidth(2);
        break;
    case wbTitle:
        s->Font()->SetSize(20);
        s->Font()->SetColor(clMaroon);
        break;
    case wbFooter:
        s->SetLineWidth(3);
        break;
    case wbDetail:
        s->Font()->SetSize(9);
        break;
    default:
        break;
    }
}

RL_DEFINE_CLASS(TppCasualStyle) {}

void TppCasualStyle::FillBandStyle(TppBandStyle* s, TppBand* band) {
    SetBase(s, "ARIAL", 10, {}, clBlack, clTeal, 2);
    switch (ppWizardBandCategory(band)) {
    case wbCaption:
        // The build's MakeLabel adds bold to labels in any style; this also reaches the data
        // components of the band, which take the style's font as it is.
        AddBold(s->Font());
        break;
    case wbTitle:
        s->Font()->SetSize(24);
        s->Font()->SetColor(clTeal);
        AddBold(s->Font());
        break;
    case wbFooter:
        s->Font()->SetSize(9);
        s->SetLineWidth(5);
        break;
    default:
        break;
    }
}

RL_DEFINE_CLASS(TppCompactStyle) {}

void TppCompactStyle::FillBandStyle(TppBandStyle* s, TppBand* band) {
    SetBase(s, "HAETTENSCHWEILER", 10, {}, clBlack, clBlack, 2);
    switch (ppWizardBandCategory(band)) {
    case wbCaption:
        s->Font()->SetSize(14);
        RemoveBold(s->Font());
        break;
    case wbTitle:
        s->Font()->SetSize(28);
        RemoveBold(s->Font());
        break;
    case wbFooter:
        s->Font()->SetName(QStringLiteral("ARIAL"));
        s->Font()->SetSize(8);
        s->SetLineColor(clGray);
        s->SetLineWidth(1);
        break;
    case wbDetail:
        s->Font()->SetName(QStringLiteral("ARIAL"));
        s->Font()->SetSize(8);
        break;
    default:
        break;
    }
}

RL_DEFINE_CLASS(TppCorporateStyle) {}

void TppCorporateStyle::FillBandStyle(TppBandStyle* s, TppBand* band) {
    SetBase(s, "TIMES NEW ROMAN", 9, {}, clNavy, clNavy, 2);
    switch (ppWizardBandCategory(band)) {
    case wbCaption:
        s->Font()->SetSize(11);
        s->Font()->SetStyle(kBoldItalic);
        break;
    case wbTitle:
        s->Font()->SetSize(20);
        s->Font()->SetStyle(kBoldItalic);
        break;
    case wbFooter:
        s->Font()->SetSize(9);
        s->SetLineColor(clGray);
        s->SetLineWidth(2);
        break;
    case wbDetail:
        s->Font()->SetName(QStringLiteral("ARIAL"));
        s->Font()->SetSize(8);
        s->Font()->SetColor(clBlack);
        break;
    default:
        break;
    }
}

RL_DEFINE_CLASS(TppFormalStyle) {}

void TppFormalStyle::FillBandStyle(TppBandStyle* s, TppBand* band) {
    SetBase(s, "TIMES NEW ROMAN", 8, {}, clBlack, clBlack, 2);
    switch (ppWizardBandCategory(band)) {
    case wbCaption:
        s->Font()->SetSize(10);
        AddBold(s->Font());
        break;
    case wbTitle:
        s->Font()->SetSize(24);
        break;
    case wbFooter:
        s->SetLineColor(clGray);
        s->SetLineWidth(1);
        break;
    default:
        break;
    }
}

RL_DEFINE_CLASS(TppSoftGrayStyle) {}

void TppSoftGrayStyle::FillBandStyle(TppBandStyle* s, TppBand* band) {
    SetBase(s, "ARIAL", 9, {}, clBlack, clGray, 3);
    switch (ppWizardBandCategory(band)) {
    case wbCaption:
        AddBold(s->Font());
        break;
    case wbTitle:
        // A fill other than white makes the build lay a filled shape behind the whole band; the
        // white title text depends on it to be readable.
        s->SetFillColor(clSilver);
        s->Font()->SetSize(24);
        AddBold(s->Font());
        s->Font()->SetColor(clWhite);
        break;
    case wbFooter:
        s->SetFillColor(clSilver);
        AddBold(s->Font());
        s->SetLineWidth(3);
        break;
    case wbDetail:
        s->Font()->SetName(QStringLiteral("TIMES NEW ROMAN"));
        s->Font()->SetSize(11);
        break;
    default:
        break;
    }
}
