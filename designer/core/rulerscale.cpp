/*
 * Works out how far apart a ruler's ticks lie and what each is worth for a unit and a resolution.
 * Initial or ForUnit makes the scale. Ticks then lists the ticks of one stretch with their
 * lengths, and LabelText words the numbered ones.
 */
#include "designer/core/rulerscale.h"

#include "platform/core/rounding.h"

#include <cmath>

TppRulerScale TppRulerScale::Initial(int screenPpi) {
    TppRulerScale scale;
    scale.TicksPerLabel = 8;
    scale.ValuePerTick = 0.125f;
    scale.PixelsPerTick = RoundHalfEven(screenPpi / 8.0);
    scale.HalfTicks = true;
    return scale;
}

TppRulerScale TppRulerScale::ForUnit(TppUnitType unit, int screenPpi, int printerPpi) {
    const double p = screenPpi;
    TppRulerScale s;
    // At 96 pixels per inch, millimetres give a tick each 9.45 pixels worth 2.5, so each fourth
    // reads 10, 20 and so on. A printer at 600 gives 60 a tick and the number 600 after one inch.
    switch (unit) {
    case utScreenPixels: {
        int n = std::max(1, RoundHalfEven(p / 10));
        s = {n, p / n, static_cast<float>(p / n), true};
        break;
    }
    case utInches:
        s = {8, p * 0.125, 0.125f, true};
        break;
    case utMillimeters:
        s = {4, (p / 2.54) * 0.25, 2.5f, false};
        break;
    case utPrinterPixels:
        s = {10, p / 10, static_cast<float>((printerPpi > 0 ? printerPpi : p) / 10), true};
        break;
    case utMMThousandths:
        s = {5, (p / 2.54) / 5, 2000.0f, false};
        break;
    }
    return s;
}

QString TppRulerScale::LabelText(int tickIndex) const {
    double value = static_cast<double>(static_cast<float>(tickIndex) * ValuePerTick);
    auto whole = [](double v) { return QString::number(static_cast<qint64>(std::nearbyint(v))); };
    // 9600 is shown in full, 10800 as 11k.
    QString text = value >= 10000 ? whole(value / 1000) + QLatin1Char('k') : whole(value);
    return text.left(10);
}

std::vector<TppRulerTick> TppRulerScale::Ticks(int scrollOffset, int length, int band,
                                               int from) const {
    std::vector<TppRulerTick> ticks;
    // Without a positive step the loop below would not end.
    if (PixelsPerTick <= 0) return ticks;
    const int half = TicksPerLabel / 2;
    // The tick just before from, found without walking there.
    const double start = static_cast<double>(scrollOffset) + from;
    // At scroll 500, from 100 and 12 pixels a tick, 600 / 12 - 1 starts at tick 49, which lies at
    // 588; the test against from drops it again.
    const int first =
        start > PixelsPerTick ? static_cast<int>(std::floor(start / PixelsPerTick)) - 1 : 0;
    double p = first * PixelsPerTick;
    int a = RoundHalfEven(p);
    for (int i = first; a < scrollOffset + length; ++i) {
        TppRulerTick tick;
        tick.Index = i;
        tick.Position = a - scrollOffset;
        if (TicksPerLabel > 0 && i % TicksPerLabel == 0)
            tick.Length = band;
        else if (HalfTicks && half > 0 && i % half == 0)
            tick.Length = band / 2;
        else
            tick.Length = band / 4;
        if (tick.Length == band) tick.Label = LabelText(i);
        tick.Drawn = tick.Position >= 0 && i > 0;
        if (tick.Position >= from) ticks.push_back(tick);
        p += PixelsPerTick;
        // Rounded from the running sum, so fractions do not pile up: 9.6 a tick gives 0, 10, 19,
        // 29.
        a = RoundHalfEven(p);
    }
    return ticks;
}
