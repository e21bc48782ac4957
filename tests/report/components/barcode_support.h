#pragma once
// Test side: a module pattern drawn onto an image and read back with the ZBar scanner.
// RenderBarCode stands in for the bar code painter; once the painter exists, draw its
// command onto the image instead and keep the scanning as it is.

#include "report/components/barcode/barcodeencoder.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

// A symbol's and its add-on's patterns, and the messages of the two encoders.
struct EncodedBarCode {
    TppBarCodeSymbol Symbol; // as the encoders left it
    QByteArray Pattern;
    QByteArray AddOn;
    QString Error; // the symbol's message, else the add-on's
};
EncodedBarCode Encode(TppBarCodeSymbol symbol, int resolution);

// The bar width the component gives each type (thousandths of a millimetre).
int DefaultBarWidth(TppBarCodeType type);

// Bars black on white, one pixel column per pattern column ("0" white, anything else
// black), with a quiet zone of ten modules on each side. An add-on starts nine modules
// after the symbol and is a little shorter, as printed under a line of digits.
QImage RenderBarCode(const QByteArray& pattern, int module, const QByteArray& addOn = {});

struct ScannedSymbol {
    QString Type;     // ZBar's name: "EAN-13", "UPC-A", "CODE-128", "I2/5", ...
    QByteArray Data;  // as decoded; an add-on is joined to its symbol by ZBar
    bool GS1 = false; // FNC1 in the first position
};

// Every symbol ZBar finds, with all symbologies and add-ons enabled and no minimum lengths.
std::vector<ScannedSymbol> ScanBarCodes(const QImage& image);

// The symbol encoded at 300 pixels per inch with its type's usual bar width, drawn and
// scanned; "error: <message>" when it cannot be encoded, "" when nothing or more than one
// symbol is found.
ScannedSymbol PrintAndScan(TppBarCodeSymbol symbol);
