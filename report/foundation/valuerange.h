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

// A range of lengths in thousandths of a millimetre as the same length in unit takes it
// (axis and printer as the unit conversions take them): each bound held to the seven
// significant digits a refusal shows and moved inwards until it converts back inside the
// range, so that the bound a refusal names is itself taken.
TValueRange ppRangeInUnits(const TValueRange& mmRange, TppUnitType unit, int axis,
                           TObject* printer);
