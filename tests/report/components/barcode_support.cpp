/*
 * Encodes bar codes, draws them as if on a printer and reads them back with ZBar. One path stops
 * at the column patterns; the other turns a symbol description into a draw command, renders it
 * onto an image page, rotates that upright and scans it. The full round trip runs this once per
 * orientation and reports a single result, with failures returned as text in the scanned data
 * rather than thrown.
 */
#include "barcode_support.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/components/barcode/custombarcode.h"
#include "report/components/barcode/drawbarcode.h"
#include "report/foundation/borders.h"
#include "report/foundation/language.h"
#include "report/model/draw/drawcommand.h"
#include "tests/platform/ui/ui_test_support.h"

#include <QTransform>
#include <cmath>
#include <zbar.h>

// The symbol is a local copy stored only after both encoders have run, so the result holds it as
// they left it. An add-on error shows only when the main data has none.
EncodedBarCode Encode(TppBarCodeSymbol symbol, int resolution) {
    EncodedBarCode result;
    const TppBarCodeEncoding data = TppBarCodeEncoder::EncodeData(symbol, resolution);
    const TppBarCodeEncoding addOn = TppBarCodeEncoder::EncodeAddOn(symbol, resolution);
    result.Symbol = symbol;
    result.Pattern = data.Pattern;
    result.AddOn = addOn.Pattern;
    result.Error = data.Error.isEmpty() ? addOn.Error : data.Error;
    result.TooWide = data.TooWide || addOn.TooWide;
    return result;
}

// The caller owns the command; the tests hold it in a TOwned.
TppDrawBarCode* NewBarCode(const TppBarCodeSymbol& symbol, TppBarCodeOrientation orientation) {
    auto* c = NewObject<TppDrawBarCode>(nullptr);
    c->SetBarCodeType(symbol.BarCodeType);
    c->SetData(symbol.Data);
    c->SetAddOnCode(symbol.AddOnCode);
    c->SetAutoEncode(symbol.AutoEncode);
    c->SetCalcCheckDigit(symbol.CalcCheckDigit);
    c->SetBarWidth(symbol.BarWidth);
    c->SetWideBarRatio(symbol.WideBarRatio);
    c->SetCodeOK(symbol.CodeOK);
    c->SetOrientation(orientation);
    c->Font()->SetName(QStringLiteral("Arial"));
    return c;
}

QImage PrintUpright(TppDrawBarCode* command, int pixelsPerInch, int margin) {
    // The symbol's extent at the printer's resolution.
    TImagePage probe(1, 1, pixelsPerInch);
    // This pass must come first: the canvas width and height that size the printer page below are
    // read after it.
    command->PaintOnCanvas(probe.Canvas());
    // Margins are in thousandths of a millimetre: 5080 at 300 pixels per inch is 60 pixels.
    const int marginPixels = MMToPixels(margin, pixelsPerInch);
    command->SetLeft(margin);
    command->SetTop(margin);
    TOwned<TImagePrinterDevice> printer(
        NewObject<TImagePrinterDevice>(command->CanvasWidth() + 2 * marginPixels,
                                       command->CanvasHeight() + 2 * marginPixels, pixelsPerInch));
    command->Draw(printer.get());
    // Positive angles turn clockwise, so a symbol running top to bottom, itself a clockwise
    // quarter turn, needs -90. Quarter turns also swap the image's width and height.
    int turn = 0;
    switch (command->Orientation()) {
    case orLeftToRight:
        break;
    case orRightToLeft:
        turn = 180;
        break;
    case orTopToBottom:
        turn = -90;
        break;
    case orBottomToTop:
        turn = 90;
        break;
    }
    return printer->page.Image().transformed(QTransform().rotate(turn));
}

std::vector<ScannedSymbol> ScanBarCodes(const QImage& source) {
    const QImage gray = source.convertToFormat(QImage::Format_Grayscale8);
    const int w = gray.width(), h = gray.height();
    QByteArray pixels(w * h, '\0');
    // QImage pads each line to a multiple of four bytes, while ZBar expects packed rows: a width
    // of 210 takes 212 bytes per line here.
    for (int y = 0; y < h; ++y)
        std::copy_n(gray.constScanLine(y), w, pixels.data() + y * w);

    // Kept to this function: ZBar's names (Symbol, Image) would meet the tests' own.
    using namespace zbar;
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    for (zbar_symbol_type_t t : {ZBAR_I25, ZBAR_CODABAR, ZBAR_CODE39, ZBAR_CODE128})
        zbar_image_scanner_set_config(scanner, t, ZBAR_CFG_MIN_LEN, 0);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, w, h);
    // Without a cleanup handler ZBar does not free the buffer, so pixels must outlive the image.
    zbar_image_set_data(image, pixels.constData(), pixels.size(), nullptr);
    zbar_scan_image(scanner, image);

    std::vector<ScannedSymbol> result;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s)) {
        ScannedSymbol symbol;
        symbol.Type = QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(s)));
        // Copied with its length, because the data belongs to the image destroyed below and may
        // contain zero bytes.
        symbol.Data =
            QByteArray(zbar_symbol_get_data(s), static_cast<int>(zbar_symbol_get_data_length(s)));
        symbol.GS1 = zbar_symbol_get_modifiers(s) & (1u << ZBAR_MOD_GS1);
        result.push_back(symbol);
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return result;
}

// The caller's bar width is replaced by the type's default. An error comes back with an empty
// Type.
ScannedSymbol PrintAndScan(TppBarCodeSymbol symbol) {
    const int resolution = 300;
    const int margin = 5080; // 0.2 inch of white around the symbol
    symbol.BarWidth = TppCustomBarCode::DefaultBarWidth(symbol.BarCodeType);
    {
        // Messages are shown when measuring, never while printing.
        AnsweringMessages messages;
        TOwned<TppDrawBarCode> command(NewBarCode(symbol));
        TImagePage probe(1, 1, resolution);
        command->PaintOnCanvas(probe.Canvas());
        if (!messages.requests.empty())
            return {QString(), "error: " + messages.requests.front().Text.toUtf8()};
    }
    ScannedSymbol first;
    for (TppBarCodeOrientation o : {orLeftToRight, orRightToLeft, orTopToBottom, orBottomToTop}) {
        TOwned<TppDrawBarCode> command(NewBarCode(symbol, o));
        const std::vector<ScannedSymbol> found =
            ScanBarCodes(PrintUpright(command.get(), resolution, margin));
        // No symbol or several count as an empty result, which the other orientations must then
        // match too.
        const ScannedSymbol scanned = found.size() == 1 ? found.front() : ScannedSymbol{};
        if (o == orLeftToRight)
            first = scanned;
        else if (scanned.Type != first.Type || scanned.Data != first.Data ||
                 scanned.GS1 != first.GS1)
            return {QString(), "orientations disagree: " + first.Data + " and " + scanned.Data};
    }
    return first;
}

// Same form as the message error from PrintAndScan, so the two can be compared directly.
QByteArray Refused(int text) {
    return "error: " + ppGetLanguageText(text).toUtf8();
}
