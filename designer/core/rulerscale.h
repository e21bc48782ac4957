#pragma once
// The scale of a designer ruler in one unit of measure, and the ticks and numbers it draws
// along its length. Widget-free: the ruler control paints what this class lays out.

#include "report/foundation/types.h"

#include <QString>
#include <limits>
#include <vector>

struct TppRulerTick {
    int Index = 0;      // 0 for the tick at the ruler's origin
    int Position = 0;   // pixel along the ruler, scroll offset taken off
    int Length = 0;     // pixels across the ruler
    QString Label;      // the number at this tick; empty for ticks without one
    bool Drawn = false; // tick 0 and ticks scrolled out before the start carry no line
    bool operator==(const TppRulerTick&) const = default;
};

struct TppRulerScale {
    int TicksPerLabel = 8;
    double PixelsPerTick = 12;
    float ValuePerTick = 0.125f;
    bool HalfTicks = true;

    // A new ruler's scale: an eighth of an inch per tick, whole pixels.
    static TppRulerScale Initial(int screenPpi);
    // The scale for a unit; printerPpi is the printer's pixels per inch along the ruler,
    // or 0 without a printer (the screen's are used then).
    static TppRulerScale ForUnit(TppUnitType unit, int screenPpi, int printerPpi);

    // The number written at a tick: thousands with "k" from 10000 on.
    QString LabelText(int tickIndex) const;
    // Every tick from the origin while it lies before scrollOffset + length; band is the
    // tick band's thickness across the ruler (the length of a labelled tick). Ticks that
    // lie before from (a position as Position gives it) are left out: a long ruler is
    // painted a part at a time.
    std::vector<TppRulerTick> Ticks(int scrollOffset, int length, int band,
                                    int from = std::numeric_limits<int>::min()) const;
};
