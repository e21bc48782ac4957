/*
 * Turns element widths into whole pixel columns and appends them until one would pass the limit.
 */
#include "report/components/barcode/barcodepattern.h"

#include "report/foundation/units.h"

#include <cmath>

// Width() reads product_ and max_, so both must stay declared ahead of narrow_ and wide_. A bar
// width of 254 at 300 pixels per inch gives 3 columns, and a ratio of 2.5 gives 7.5, rounded to 8.
TppBarCodePattern::TppBarCodePattern(int barWidth, float wideBarRatio, int resolution,
                                     int maxColumns)
    : product_(static_cast<float>(
          static_cast<double>(ppMMThousandthsToUnits(barWidth, utInches, 0, nullptr)) *
          resolution)),
      max_(maxColumns), narrow_(Width(1)), wide_(Width(wideBarRatio)) {}

int TppBarCodePattern::Width(float factor) const {
    const double v = std::nearbyint(static_cast<double>(static_cast<float>(product_ * factor)));
    if (std::isnan(v)) return 0;
    if (v > max_) return max_ + 1;
    if (v < -1) return -1;
    return static_cast<int>(v);
}

void TppBarCodePattern::Add(int width, char element) {
    if (width <= 0 || overflow_) return;
    // An element that does not fit is dropped whole, never cut short.
    if (width > max_ - columns_.size()) {
        overflow_ = true;
        return;
    }
    columns_.append(width, element);
}

void TppBarCodePattern::AddModules(int width, std::string_view elements) {
    for (char e : elements)
        Add(width, e);
}
