/*
 * Converts lengths between integer thousandths of a millimetre and the report's display units, and
 * defines such lengths in component streams. ppMMThousandthsToUnits and ppUnitsToMMThousandths are
 * the two basic steps; the tenths, list and screen pixel conversions build on them, so a value may
 * be rounded more than once on its way. Pixel units get their resolution from PixelsPerInch, which
 * asks one process-wide printer function and otherwise the screen.
 */
#include "report/foundation/units.h"

#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "platform/streaming/filer.h"
#include "report/foundation/language.h"
#include "report/foundation/valuerange.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>

namespace {
constexpr int kLongerThanAnyPaper = 1270; // "The length is longer than any paper."

std::atomic<TppPrinterResolutionFunc> printerResolution{nullptr};

using Ext = long double;

Ext InchFactor() {
    return static_cast<Ext>(ppInchFactor);
}

int PixelsPerInch(TppUnitType unit, int axis, TObject* printer) {
    if (unit == utPrinterPixels && printer) {
        // Loaded once into f, so the null test and the call use the same function. A result of
        // zero or less falls through to the screen's resolution.
        if (TppPrinterResolutionFunc f = printerResolution.load()) {
            int ppi = f(printer, axis);
            if (ppi > 0) return ppi;
        }
    }
    return ScreenPixelsPerInch();
}

// Halves to even in the default rounding mode, as the floating-point unit does. The same
// answer as nearbyint, which saves and restores the whole floating-point environment around
// it; every length shown in the designer is converted so, several times a component.
Ext Round(Ext v) {
    return std::rintl(v);
}

// A length must fit a 32-bit integer; anything else is bad input, not a wrapped value.
bool FitsInt(Ext v) {
    // The finite test rejects NaN and infinities. The comparison is made in Ext, which holds both
    // int limits exactly, so 2147483647 passes and 2147483648 does not.
    return std::isfinite(v) && v <= std::numeric_limits<int>::max() &&
           v >= std::numeric_limits<int>::min();
}

int ToInt(Ext v) {
    // Must come before the cast, because converting a floating-point value outside the int range
    // is undefined behaviour.
    if (!FitsInt(v)) throw EConvertError(ppGetLanguageText(kLongerThanAnyPaper));
    return static_cast<int>(v);
}
} // namespace

void ppSetPrinterResolutionFunc(TppPrinterResolutionFunc func) {
    printerResolution.store(func);
}

// Rounding to whole pixels or to four decimals of an inch hides the small error of the inch
// factor: 25400 is 25.4 mm, times 0.03937 gives 0.999998, which becomes 1.0 inch, or 96 pixels at
// 96 per inch. A unit outside the switch gives 0.
float ppMMThousandthsToUnits(int value, TppUnitType unit, int axis, TObject* printer) {
    Ext m = static_cast<Ext>(value) / 1000;
    Ext f = InchFactor();
    switch (unit) {
    case utScreenPixels:
    case utPrinterPixels:
        return static_cast<float>(Round(m * f * PixelsPerInch(unit, axis, printer)));
    case utInches:
        return static_cast<float>(Round(m * f * 10000) / 10000);
    case utMillimeters:
        return static_cast<float>(m);
    case utMMThousandths:
        return static_cast<float>(value);
    }
    return 0;
}

// One inch is 1 / 0.03937 * 1000 = 25400.05, rounded to 25400. Inches, millimetres and pixels
// round, but a value already in thousandths is truncated, so 2.9 becomes 2.
int ppUnitsToMMThousandths(TppUnitType unit, int axis, TObject* printer, float value) {
    Ext v = value;
    Ext f = InchFactor();
    switch (unit) {
    case utScreenPixels:
    case utPrinterPixels:
        return ppPixelsToMMThousandths(value, PixelsPerInch(unit, axis, printer));
    case utInches:
        return ToInt(Round(v / f * 1000));
    case utMillimeters:
        return ToInt(Round(v * 1000));
    case utMMThousandths:
        return ToInt(std::truncl(v));
    }
    return 0;
}

int ppScreenPixelsToMMThousandths(int pixels, int axis) {
    return ppUnitsToMMThousandths(utScreenPixels, axis, nullptr, static_cast<float>(pixels));
}

int ppPixelsToMMThousandths(float pixels, int pixelsPerInch) {
    if (pixelsPerInch <= 0) pixelsPerInch = ScreenPixelsPerInch();
    return ToInt(Round(static_cast<Ext>(pixels) / pixelsPerInch / InchFactor() * 1000));
}

float ppScreenPixelsToUnits(int pixels, TppUnitType unit, int axis, TObject* printer) {
    return ppMMThousandthsToUnits(
        ppUnitsToMMThousandths(utScreenPixels, axis, printer, static_cast<float>(pixels)), unit,
        axis, printer);
}

// Goes through whole thousandths and then whole pixels, so the truncation at the end only changes
// the type.
int ppUnitsToScreenPixels(TppUnitType unit, int axis, TObject* printer, float value) {
    float px = ppMMThousandthsToUnits(ppUnitsToMMThousandths(unit, axis, printer, value),
                                      utScreenPixels, axis, printer);
    return ToInt(std::truncl(static_cast<Ext>(px)));
}

float ppTenthsMMToUnits(int value, TppUnitType unit, int axis, TObject* printer) {
    Ext thousandths = static_cast<Ext>(value) * 100;
    switch (unit) {
    // Inches are snapped to whole screen pixels first. At 96 pixels per inch, 100 tenths are 37.8
    // pixels, taken as 38, which come back as 10054 thousandths and so as 0.3958 inch rather than
    // 0.3937.
    case utInches: {
        int p =
            ppUnitsToScreenPixels(utMMThousandths, axis, printer, static_cast<float>(thousandths));
        return ppScreenPixelsToUnits(p, utInches, axis, printer);
    }
    case utMillimeters:
        // Whole millimetres, halves to even: 25 tenths give 2 and 35 give 4.
        return static_cast<float>(Round(static_cast<Ext>(value) / 10));
    case utMMThousandths:
        return static_cast<float>(thousandths);
    case utScreenPixels:
    case utPrinterPixels:
        return ppMMThousandthsToUnits(ToInt(thousandths), unit, axis, printer);
    }
    return 0;
}

int ppUnitsToTenthsMM(TppUnitType unit, int axis, TObject* printer, float value) {
    Ext v = value;
    switch (unit) {
    case utInches: {
        int p = ppUnitsToScreenPixels(utInches, axis, printer, value);
        float thousandths = ppScreenPixelsToUnits(p, utMMThousandths, axis, printer);
        return ToInt(std::truncl(static_cast<Ext>(thousandths) / 100));
    }
    case utMillimeters:
        return ToInt(Round(v * 10));
    case utMMThousandths:
        return ToInt(Round(v / 100));
    case utScreenPixels:
    case utPrinterPixels:
        // Integer division drops the remainder, unlike the rounding for thousandths above: one
        // pixel at 96 per inch is 265 thousandths and gives 2 tenths, while 265 passed as
        // utMMThousandths gives 3.
        return ppUnitsToMMThousandths(unit, axis, printer, value) / 100;
    }
    return 0;
}

void ppConvertMMListToUnits(TStrings* list, TppUnitType unit, int axis, TObject* printer) {
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        int mm = StrToIntDef(list->Get(i), 0);
        try {
            list->Put(
                i, FloatToStrF(ppMMThousandthsToUnits(mm, unit, axis, printer), ffGeneral, 7, 0));
        } catch (const EConvertError&) {
            list->Put(i, QStringLiteral("0.0"));
        }
    }
}

void ppConvertUnitListToMM(TStrings* list, TppUnitType unit, int axis, TObject* printer) {
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        double v = StrToFloatDef(list->Get(i), 0);
        // Caught line by line, so a length too long for an int becomes 0 and the remaining lines
        // are still converted.
        try {
            list->Put(i, QString::number(
                             ppUnitsToMMThousandths(unit, axis, printer, static_cast<float>(v))));
        } catch (const EConvertError&) {
            list->Put(i, QStringLiteral("0"));
        }
    }
}

float ppScaleToFit(float a, float b, float c, float d) {
    if (c <= 0 || d <= 0) return 0;
    return std::min(a / c, b / d);
}

namespace {

// A stored length as an extra value, read by read.
void DefineLength(TFiler* filer, const QString& name, int& value, bool hasData,
                  std::function<int(TReader&)> read) {
    // value is assigned only after read returns, so a length refused with an exception leaves it
    // unchanged.
    filer->DefineProperty(
        name, [&value, read = std::move(read)](TReader& reader) { value = read(reader); },
        [&value](TWriter& writer) { writer.WriteInteger(value); }, hasData);
}

// The stored number: an integer, or an extended value of older versions, truncated.
Ext StoredLength(TReader& reader) {
    if (reader.NextValue() != vaExtended) return reader.ReadInteger();
    return std::truncl(static_cast<Ext>(reader.ReadFloat()));
}

} // namespace

void ppDefineMMProperty(TFiler* filer, const QString& name, int& value, bool hasData, int minimum) {
    DefineLength(filer, name, value, hasData,
                 [minimum](TReader& reader) { return std::max(ppReadMMValue(reader), minimum); });
}

void ppDefineMMProperty(TFiler* filer, const QString& name, int& value, bool hasData,
                        const TValueRange& range) {
    DefineLength(filer, name, value, hasData, [name, range](TReader& reader) {
        return ppReadMMValueWithin(reader, name, range);
    });
}

int ppReadMMValue(TReader& reader) {
    const Ext v = StoredLength(reader);
    // Two limits apply: a value outside the int range is refused, while one inside it is pulled to
    // the nearest bound, so 4000000 becomes 3276700.
    if (!FitsInt(v)) throw EReadError(ppGetLanguageText(kLongerThanAnyPaper));
    return std::clamp(static_cast<int>(v), -ppMaxMMLength, ppMaxMMLength);
}

int ppReadMMValueWithin(TReader& reader, const QString& name, const TValueRange& range) {
    const Ext v = StoredLength(reader);
    // Nothing is clamped here, and FitsInt is not asked: the cast below relies on range itself
    // lying within the int limits.
    if (!std::isfinite(v) || !range.Holds(static_cast<double>(v)))
        throw EReadError(ppOutOfRangeText(name, range));
    return static_cast<int>(v);
}
