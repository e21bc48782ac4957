#include "report/foundation/valuerange.h"

#include "platform/core/format.h"
#include "report/foundation/language.h"
#include "report/foundation/units.h"

#include <cmath>

namespace {

constexpr int kOutOfRange = 1251; // "<name> must lie between <minimum> and <maximum>."

// The last digit a length shows in the unit (ppMMThousandthsToUnits rounds to it).
float ShownStep(TppUnitType unit) {
    switch (unit) {
    case utInches:
        return 0.0001f;
    case utMillimeters:
        return 0.001f;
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
    const int least = static_cast<int>(mmRange.Least);
    const int most = static_cast<int>(mmRange.Most);
    float shownLeast = ppMMThousandthsToUnits(least, unit, axis, printer);
    float shownMost = ppMMThousandthsToUnits(most, unit, axis, printer);
    if (ppUnitsToMMThousandths(unit, axis, printer, shownLeast) < least)
        shownLeast += ShownStep(unit);
    if (ppUnitsToMMThousandths(unit, axis, printer, shownMost) > most) shownMost -= ShownStep(unit);
    return {shownLeast, shownMost};
}
