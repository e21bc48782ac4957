#pragma once
// Text laid out through an edit mask, with the platform's mask rules.

#include <QString>

struct TFormatSettings;

// The mask is "mask[;save literals[;blank]]". Mask characters: L l A a C c 0 9 # take one
// character of the text each; "\" makes the next character literal; ":" and "/" are the
// settings' time and date separators; "_" is a blank; ">" upper-cases and "<" lower-cases
// what follows, "<>" ends either; "!" aligns the text to the end of the mask. Any other
// character is literal. With save literals "0" the text holds only the input characters
// and the literals are put in; otherwise the text holds them already. Positions the text
// does not fill get the blank character ("_" by default). The text is not validated.
QString FormatMaskText(const QString& editMask, const QString& value);
QString FormatMaskText(const QString& editMask, const QString& value,
                       const TFormatSettings& settings);
