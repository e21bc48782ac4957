#include "report/foundation/valuerange.h"

#include "platform/core/format.h"
#include "report/foundation/language.h"
#include "report/foundation/units.h"

#include <cmath>

namespace {

constexpr int kOutOfRange = 1251; // "<name> must lie between <minimum> and <maximum>."

// One unit in the seventh significant digit of value.
double SeventhDigit(double value) {
    if (value == 0 || !std::isfinite(value)) return 1e-6;
    return std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 6);
}

// value at seven significant digits, rounded up or down; a value that is the single
// precision number nearest to one of them (a length converted into units) is that one.
double SevenDigits(double value, bool up) {
    const double step = SeventhDigit(value);
    const double steps = value / step;
    const double nearest = std::nearbyint(steps) * step;
    if (static_cast<float>(nearest) == static_cast<float>(value)) return nearest;
    return (up ? std::ceil(steps) : std::floor(steps)) * step;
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
    auto bound = [&](double mm, bool least) {
        const int limit = static_cast<int>(mm);
        // As a dialog takes the number: single precision.
        auto inside = [&](double value) {
            const int back = ppUnitsToMMThousandths(unit, axis, printer, static_cast<float>(value));
            return least ? back >= limit : back <= limit;
        };
        double value = SevenDigits(ppMMThousandthsToUnits(limit, unit, axis, printer), least);
        // Inwards by a seventh digit, then by twice as much each time: a unit whose own
        // precision is coarser (whole pixels, four decimals of an inch) is crossed in a few.
        double step = SeventhDigit(value);
        for (int i = 0; i < 64 && !inside(value); ++i, step *= 2)
            value = SevenDigits(value + (least ? step : -step), least);
        return static_cast<double>(static_cast<float>(value));
    };
    return {bound(mmRange.Least, true), bound(mmRange.Most, false)};
}
