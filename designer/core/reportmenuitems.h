#pragma once
// The Report menu's items that stand for a band type or a unit, shared by the menu's
// construction and its commands.

#include "report/foundation/types.h"
#include "report/model/bands/band.h"

struct TppBandMenuItem {
    const char* Item;
    int BandType;
};

inline constexpr TppBandMenuItem kBandMenuItems[] = {
    {"mniReportTitle", ppbtTitle},         {"mniReportSummary", ppbtSummary},
    {"mniReportHeader", ppbtHeader},       {"mniReportFooter", ppbtFooter},
    {"mniReportPageStyle", ppbtPageStyle},
};

struct TppUnitsMenuItem {
    const char* Item;
    TppUnitType Units;
};

inline constexpr TppUnitsMenuItem kUnitsMenuItems[] = {
    {"mniReportUnitsScreenPixels", utScreenPixels},
    {"mniReportUnitsPrinterPixels", utPrinterPixels},
    {"mniReportUnitsInches", utInches},
    {"mniReportUnitsMillimeters", utMillimeters},
    {"mniReportUnitsMMThousandths", utMMThousandths},
};
