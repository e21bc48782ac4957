#include "barcode_support.h"

#include "report/components/barcode/barcodepattern.h"

#include <QPainter>
#include <zbar.h>

using namespace zbar;

QImage RenderBarCode(const QByteArray& pattern, int module, const QByteArray& addOn) {
    const int quiet = 10 * module;
    const int addOnAt = quiet + static_cast<int>(pattern.size()) + 9 * module;
    const int width =
        (addOn.isEmpty() ? quiet + static_cast<int>(pattern.size()) : addOnAt + addOn.size()) +
        quiet;
    const int height = 200;
    QImage image(width, height, QImage::Format_Grayscale8);
    image.setDotsPerMeterX(11811); // 300 pixels per inch
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    QPainter painter(&image);
    const auto draw = [&](const QByteArray& columns, int left, int top) {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i] != '0') painter.fillRect(left + i, top, 1, height - 20 - top, Qt::black);
    };
    draw(pattern, quiet, 20);
    draw(addOn, addOnAt, 40);
    return image;
}

std::vector<ScannedSymbol> ScanBarCodes(const QImage& source) {
    const QImage gray = source.convertToFormat(QImage::Format_Grayscale8);
    const int w = gray.width(), h = gray.height();
    QByteArray pixels(w * h, '\0');
    for (int y = 0; y < h; ++y)
        std::copy_n(gray.constScanLine(y), w, pixels.data() + y * w);

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    for (zbar_symbol_type_t t : {ZBAR_I25, ZBAR_CODABAR, ZBAR_CODE39, ZBAR_CODE128})
        zbar_image_scanner_set_config(scanner, t, ZBAR_CFG_MIN_LEN, 0);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, w, h);
    zbar_image_set_data(image, pixels.constData(), pixels.size(), nullptr);
    zbar_scan_image(scanner, image);

    std::vector<ScannedSymbol> result;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s)) {
        ScannedSymbol symbol;
        symbol.Type = QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(s)));
        symbol.Data =
            QByteArray(zbar_symbol_get_data(s), static_cast<int>(zbar_symbol_get_data_length(s)));
        symbol.GS1 = zbar_symbol_get_modifiers(s) & (1u << ZBAR_MOD_GS1);
        result.push_back(symbol);
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return result;
}

EncodedBarCode Encode(TppBarCodeSymbol symbol, int resolution) {
    EncodedBarCode result;
    const TppBarCodeEncoding data = TppBarCodeEncoder::EncodeData(symbol, resolution);
    const TppBarCodeEncoding addOn = TppBarCodeEncoder::EncodeAddOn(symbol, resolution);
    result.Symbol = symbol;
    result.Pattern = data.Pattern;
    result.AddOn = addOn.Pattern;
    result.Error = data.Error.isEmpty() ? addOn.Error : data.Error;
    return result;
}

int DefaultBarWidth(TppBarCodeType type) {
    switch (type) {
    case bcInt2of5:
        return 381;
    case bcPostnet:
        return 508;
    case bcFIM:
        return 787;
    case bcUPC_A:
    case bcUPC_E:
    case bcEAN_13:
    case bcEAN_8:
        return 330;
    default:
        return 254;
    }
}

ScannedSymbol PrintAndScan(TppBarCodeSymbol symbol) {
    const int resolution = 300;
    symbol.BarWidth = DefaultBarWidth(symbol.BarCodeType);
    const EncodedBarCode e = Encode(symbol, resolution);
    if (!e.Error.isEmpty()) return {QString(), "error: " + e.Error.toUtf8()};
    const int module =
        TppBarCodePattern(symbol.BarWidth, 1, resolution, ppMaxSymbolColumns).Narrow();
    const std::vector<ScannedSymbol> found =
        ScanBarCodes(RenderBarCode(e.Pattern, module, e.AddOn));
    return found.size() == 1 ? found.front() : ScannedSymbol{};
}
