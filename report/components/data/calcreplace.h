#pragma once
// The replacement of the older calculation components of a band read from an old layout:
// a custom calculation becomes a variable, any other a system variable of its kind, each
// with the calculation's name, place, appearance and handlers.

class TppBand;

void ppReplaceObsoleteCalcs(TppBand* band);
