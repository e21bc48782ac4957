#pragma once
// Turns the data of a bar code into its module pattern at a device resolution, and the
// data check that decides whether a bar code's data can be encoded at all.

#include "report/foundation/types.h"

#include <QByteArray>
#include <QString>

// The UPC and EAN symbologies: guard bars, quiet zones and check digits of their own.
inline bool ppIsUPCOrEAN(TppBarCodeType type) {
    return type == bcUPC_A || type == bcUPC_E || type == bcEAN_13 || type == bcEAN_8;
}

// What the encoders read of a bar code, and the two settings they may change: Data (a
// computed check digit appended; Code 128 rewritten by its automatic encoding) and CodeOK
// (cleared on an error).
struct TppBarCodeSymbol {
    TppBarCodeType BarCodeType = bcCode39;
    QString Data;
    QString AddOnCode;
    bool AutoEncode = false;
    bool CalcCheckDigit = true;
    int BarWidth = 254;     // the narrow element, thousandths of a millimetre
    float WideBarRatio = 3; // the ratio itself, not the component's stored form
    bool CodeOK = true;
};

// The module pattern: one character per pixel column, "1" bar and "0" space (PostNet:
// "2" full and "1" half bar). When the symbol cannot be encoded, the pattern is empty,
// Error holds the message to report and the symbol's CodeOK is False. A symbol that only
// needs more pixel columns than a pattern holds at this resolution is TooWide instead: its
// CodeOK stays, since another device may draw it.
struct TppBarCodeEncoding {
    QByteArray Pattern;
    QString Error;
    bool TooWide = false;
};

class TppBarCodeEncoder {
public:
    // The symbol's pattern at resolution pixels per inch along the bars. Nothing (and no
    // error) for data that is blank or a symbol whose CodeOK is already False. Elements
    // narrower than half a pixel column are left out.
    static TppBarCodeEncoding EncodeData(TppBarCodeSymbol& symbol, int resolution);
    // The 2- or 5-digit supplement of the UPC and EAN types; nothing for other types or
    // other lengths of AddOnCode.
    static TppBarCodeEncoding EncodeAddOn(TppBarCodeSymbol& symbol, int resolution);

    // Whether data suits the type; when not, message is the text to show (empty for empty
    // data, which is refused silently). Code 128 data is checked by its encoder only.
    static bool ValidateData(TppBarCodeType type, const QString& data, bool calcCheckDigit,
                             QString* message = nullptr);
};
