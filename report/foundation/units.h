#pragma once
// Lengths: stored as integer thousandths of a millimetre, shown in the report's unit.
// Conversions use the single-precision inch factor 0.03937 widened to extended precision
// and round halves to even.

#include "report/foundation/types.h"

class TObject;
class TStrings;
struct TValueRange;
class TReader;
class TFiler;
class QString;

// Inches per millimetre, as stored (0.03937000036239624).
constexpr float ppInchFactor = 0.03937f;

// The longest length a layout holds, in thousandths of a millimetre: the longest side of a
// paper a printer takes (32767 tenths of a millimetre). Nothing longer can be printed, and
// sums of a few such lengths stay well inside an integer.
constexpr int ppMaxMMLength = 32767 * 100;

// The axis argument of the conversions.
constexpr int ppAxisHorizontal = 0;
constexpr int ppAxisVertical = 1;

float ppMMThousandthsToUnits(int value, TppUnitType unit, int axis, TObject* printer);
int ppUnitsToMMThousandths(TppUnitType unit, int axis, TObject* printer, float value);
int ppScreenPixelsToMMThousandths(int pixels, int axis);
float ppScreenPixelsToUnits(int pixels, TppUnitType unit, int axis, TObject* printer);
int ppUnitsToScreenPixels(TppUnitType unit, int axis, TObject* printer, float value);
// Pixels of a device of any resolution, such as a canvas whose fonts are sized at its own
// pixels per inch.
int ppPixelsToMMThousandths(float pixels, int pixelsPerInch);
float ppTenthsMMToUnits(int value, TppUnitType unit, int axis, TObject* printer);
int ppUnitsToTenthsMM(TppUnitType unit, int axis, TObject* printer, float value);
// Converts every line in place; tab stop lists are kept this way.
void ppConvertMMListToUnits(TStrings* list, TppUnitType unit, int axis, TObject* printer);
void ppConvertUnitListToMM(TStrings* list, TppUnitType unit, int axis, TObject* printer);
// The factor that fits c by d inside a by b keeping proportions; 0 for an empty picture.
float ppScaleToFit(float a, float b, float c, float d);

// One length from a component stream: an integer, or an extended value of older
// versions, truncated, then kept within ppMaxMMLength either way, so that a damaged or
// hand-made layout draws within bounds. Raises EReadError for a value beyond the integer
// range.
int ppReadMMValue(TReader& reader);
// A stored length as an extra value of the object being streamed: written as an integer
// when hasData, read by ppReadMMValue into value. value must outlive the filer's pass.
// A value below minimum (the least the object's setter keeps) is read as minimum, so that a
// file never holds the object at a length no edit could give it.
void ppDefineMMProperty(TFiler* filer, const QString& name, int& value, bool hasData,
                        int minimum = -ppMaxMMLength);
// One length from a component stream that must lie within range (thousandths of a
// millimetre, within the integer range): a value outside it is damage, refused with
// EReadError in the library's words (text 1251) naming the value name.
int ppReadMMValueWithin(TReader& reader, const QString& name, const TValueRange& range);
// A stored length as an extra value, as above, whose value takes only range: read by
// ppReadMMValueWithin.
void ppDefineMMProperty(TFiler* filer, const QString& name, int& value, bool hasData,
                        const TValueRange& range);

// The printer's pixels per inch along axis (0 horizontal, 1 vertical), or 0 when printer
// is not a printer; the printer objects install it, and without it the screen's value
// is used.
using TppPrinterResolutionFunc = int (*)(TObject* printer, int axis);
void ppSetPrinterResolutionFunc(TppPrinterResolutionFunc func);
