/*
 * Decides whether a property accepts a number and words the refusal when it does not: the property
 * supplies the range, and its bounds go through ppRangeBoundText into the message.
 */
#include "report/foundation/valuerange.h"

#include "platform/core/format.h"
#include "report/foundation/language.h"

#include <cmath>

namespace {

constexpr int kOutOfRange = 1251; // "<name> must lie between <minimum> and <maximum>."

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
    // A property for which Range gives nothing takes any value; with a range, NaN and infinity are
    // refused before Holds is asked.
    if (!prop.Range(obj, range) || (std::isfinite(value) && range.Holds(value))) return true;
    if (refusal) *refusal = ppOutOfRangeText(shownName.isEmpty() ? prop.Name : shownName, range);
    return false;
}
