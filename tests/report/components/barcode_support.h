#pragma once
// Test side of the bar codes: a symbol printed through its draw command and painter on the
// image devices, and the ZBar scanner that reads it back.

#include "image_devices.h"

#include "report/components/barcode/barcodeencoder.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

class TppDrawBarCode;

// A symbol's and its add-on's patterns, and the messages of the two encoders.
struct EncodedBarCode {
    TppBarCodeSymbol Symbol; // as the encoders left it
    QByteArray Pattern;
    QByteArray AddOn;
    QString Error;        // the symbol's message, else the add-on's
    bool TooWide = false; // the symbol or its add-on needs more columns than it may take
};
EncodedBarCode Encode(TppBarCodeSymbol symbol, int resolution);

// A draw command of the symbol: human-readable text in Arial, sized automatically.
TppDrawBarCode* NewBarCode(const TppBarCodeSymbol& symbol,
                           TppBarCodeOrientation orientation = orLeftToRight);

// The command printed at pixelsPerInch with a white margin around it, turned back to left
// to right.
QImage PrintUpright(TppDrawBarCode* command, int pixelsPerInch, int margin);

struct ScannedSymbol {
    QString Type;     // ZBar's name: "EAN-13", "UPC-A", "CODE-128", "I2/5", ...
    QByteArray Data;  // as decoded; an add-on is joined to its symbol by ZBar
    bool GS1 = false; // FNC1 in the first position
};

// The Code 128 function characters as they stand in a symbol's data.
constexpr QChar Fnc3(201), Fnc2(202), Shift(203), CodeC(204), CodeB(205), CodeA(206), Fnc1(207),
    StartA(208), StartB(209), StartC(210);

// Every symbol ZBar finds, with all symbologies and add-ons enabled and no minimum lengths.
std::vector<ScannedSymbol> ScanBarCodes(const QImage& image);

// The symbol with the bar width the component gives its type, printed at 300 pixels per inch
// through its draw command in each of the four orientations and scanned. "error: <message>" when it
// cannot be encoded; "" when nothing or more than one symbol is found; "orientations
// disagree: ..." when the four do not read alike.
ScannedSymbol PrintAndScan(TppBarCodeSymbol symbol);

// What PrintAndScan answers for a symbol the encoder refuses with language text number text.
QByteArray Refused(int text);
