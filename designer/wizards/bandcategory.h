#pragma once
// The kinds of band the wizard's styles and layouts tell apart. A child report has no header
// or footer band: its title band takes the header's part (the caption band) and its summary
// band the footer's.

class TppBand;

enum TppWizardBandCategory {
    wbOther,
    wbCaption,
    wbTitle,
    wbFooter,
    wbDetail,
    wbGroupHeader
};

TppWizardBandCategory ppWizardBandCategory(const TppBand* band);
