#pragma once
// The refusal every way in gives a number outside the range its value declares (see
// TValueRange): the inspector, the dialogs, the toolbars say the same words.

#include "platform/core/object.h"
#include "report/foundation/types.h"

#include <QString>

// A bound as a refusal shows it: a whole number as such, else at most seven significant
// digits, with the point the format settings give.
QString ppRangeBoundText(double bound);
// Library text 1251: "<name> must lie between <minimum> and <maximum>."
QString ppOutOfRangeText(const QString& name, const TValueRange& range);
// Whether obj's property takes value. When it does not and refusal is given, refusal gets
// the text that says why, naming the value shownName (the property's name when empty).
bool ppPropertyTakes(const TObject* obj, const TPropInfo& prop, double value,
                     QString* refusal = nullptr, const QString& shownName = {});
// A stored length's range (thousandths of a millimetre) as the unit shows it, along axis with
// printer's resolution for printer pixels: each bound moved inward by the unit's last shown
// digit where the shown bound would be stored beyond the range, so that every length the
// result holds is stored within mmRange.
TValueRange ppRangeInUnits(const TValueRange& mmRange, TppUnitType unit, int axis,
                           TObject* printer);
