#include "report/foundation/valuerange.h"

#include "platform/core/format.h"
#include "report/foundation/language.h"
#include "report/foundation/units.h"

#include <cmath>

namespace {

constexpr int kOutOfRange = 1251; // "<name> must lie between <minimum> and <maximum>."

// The last digit a length shows in the unit (ppMMThousandthsToUnits rounds to it).
double ShownStep(TppUnitType unit) {
    switch (unit) {
    case utInches:
        return 0.0001;
    case utMillimeters:
        return 0.001;
    default:
        return 1;
    }
}

} // namespace

QString ppRangeBoundText(double bound) {
    if (std::nearbyint(bound) == bound && std::fabs(bound) < 1e15)
        return QString::number(static_cast<long long>(bound));
    return FloatToStrF(bound, ffGeneral, 7, 0);
}

QString ppOutOfRangeText(const QString& name, const TValueRange& range) {
    return ppFormatLanguageText(
        kOutOfRange, {name, ppRangeBoundText(range.Least), ppRangeBoundText(range.Most)});
}

bool ppPropertyTakes(const TObject* obj, const TPropInfo& prop, double value, QString* refusal,
                     const QString& shownName) {
    TValueRange range;
    if (!prop.Range(obj, range) || (std::isfinite(value) && range.Holds(value))) return true;
    if (refusal) *refusal = ppOutOfRangeText(shownName.isEmpty() ? prop.Name : shownName, range);
    return false;
}

TValueRange ppRangeInUnits(const TValueRange& mmRange, TppUnitType unit, int axis,
                           TObject* printer) {
    const double step = ShownStep(unit);
    // Moved in whole shown digits and kept on them, so that the bound a refusal names reads
    // back as the very same number.
    auto bound = [&](double mm, bool least) {
        const int limit = static_cast<int>(mm);
        double shown = ppMMThousandthsToUnits(limit, unit, axis, printer);
        const int back = ppUnitsToMMThousandths(unit, axis, printer, static_cast<float>(shown));
        if (least ? back < limit : back > limit) shown += least ? step : -step;
        return static_cast<double>(static_cast<float>(std::nearbyint(shown / step) * step));
    };
    return {bound(mmRange.Least, true), bound(mmRange.Most, false)};
}
