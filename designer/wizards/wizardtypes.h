#pragma once
// The report wizard's choices of style and layout. The order of each enumeration is fixed:
// the wizard's radio buttons and list keep these numbers, and the classes are found by the
// value's name.

#include <QString>

enum TppReportStyleType {
    rsBold,
    rsCasual,
    rsCompact,
    rsCorporate,
    rsFormal,
    rsSoftGray
};
constexpr int ppReportStyleCount = 6;

enum TppReportLayoutType {
    rlVertical,
    rlTabular,
    rlStepped,
    rlBlock,
    rlOutline1,
    rlOutline2,
    rlAlignLeft1,
    rlAlignLeft2
};
constexpr int ppReportLayoutCount = 8;

// "TppSoftGrayStyle" for rsSoftGray; empty outside the enumeration.
QString ppReportStyleClassName(int style);
// "TppAlignLeft1Layout" for rlAlignLeft1; empty outside the enumeration.
QString ppReportLayoutClassName(int layout);
