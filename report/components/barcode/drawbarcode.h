#pragma once
// TppDrawBarCode: the draw command of a bar code. It carries every bar code setting and
// the data; at each measure and draw it encodes the data at the target's resolution and
// has the painter turn the module pattern into a picture (or only into its size).

#include "platform/core/alignment.h"
#include "platform/graphics/colors.h"
#include "report/components/barcode/barcodepainter.h"
#include "report/model/draw/drawcommand.h"

#include <QByteArray>

class IppCanvasDevice;
class IppScreenDevice;
class TCanvas;
class TFont;
class TppPrinter;

class TppDrawBarCode : public TppDrawCommand {
    RL_CLASS(TppDrawBarCode, TppDrawCommand)
public:
    explicit TppDrawBarCode(TComponent* owner);

    void Assign(TPersistent* source) override;
    // The printer and the screen device draw the symbol; other devices draw nothing.
    bool Draw(TppDevice* device) override;

    // Width and Height become the symbol's size. Without a printer the shared printer
    // measures; without either, the screen.
    void Measure(TppPrinter* printer = nullptr);
    // The symbol's size in the canvas's pixels (SymbolWidth, SymbolHeight), nothing drawn.
    void PaintOnCanvas(TCanvas* canvas);
    // Shown in an information box, except while busy.
    void ReportError(const QString& message);
    // Set, messages are dropped: while drawing a page on the printer or the screen (the
    // report prints), and while a component that shows no message (it prints, or it is
    // being read) fills and measures the command.
    bool Busy() const { return busy_; }
    void SetBusy(bool value) { busy_ = value; }

    virtual bool DrawToPrinter(IppCanvasDevice* device);
    virtual bool DrawToScreen(IppScreenDevice* device);
    // Draws the symbol encoded last with its top left corner at (x, y); without draw only
    // measures it. ppiX, ppiY: the canvas's resolution.
    virtual void Paint(TCanvas* canvas, int x, int y, int ppiX, int ppiY, bool draw);

    // The module patterns at resolution pixels per inch along the bars; encoder messages
    // are reported, each once. Invalid data clears CodeOK for every device; a symbol too
    // wide for this resolution only leaves SymbolFits false until the next encoding.
    void Encode(int resolution);
    // Whether the symbol encoded last fits its patterns at that encoding's resolution.
    bool SymbolFits() const { return fits_; }
    const QByteArray& Pattern() const { return pattern_; }
    const QByteArray& AddOnPattern() const { return addOn_; }
    // What the last Paint measured, in device pixels: the width along the symbol and the
    // height across it, before the orientation turns them.
    const TppBarCodeMeasures& Measures() const { return measures_; }
    // The drawn extent on the canvas: width and height exchanged for the vertical
    // orientations.
    int CanvasWidth() const;
    int CanvasHeight() const;
    bool Vertical() const;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value) { alignment_ = value; }
    QString AddOnCode() const { return addOnCode_; }
    void SetAddOnCode(const QString& value) { addOnCode_ = value; }
    bool AutoEncode() const { return autoEncode_; }
    void SetAutoEncode(bool value) { autoEncode_ = value; }
    // The bar height follows the symbol type; otherwise the command's height.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value) { autoSize_ = value; }
    bool AutoSizeFont() const { return autoSizeFont_; }
    void SetAutoSizeFont(bool value) { autoSizeFont_ = value; }
    TppBarCodeType BarCodeType() const { return barCodeType_; }
    void SetBarCodeType(TppBarCodeType value) { barCodeType_ = value; }
    TColor BarColor() const { return barColor_; }
    void SetBarColor(TColor value) { barColor_ = value; }
    // Thousandths of a millimetre.
    int BarWidth() const { return barWidth_; }
    void SetBarWidth(int value) { barWidth_ = value; }
    bool BearerBars() const { return bearerBars_; }
    void SetBearerBars(bool value) { bearerBars_ = value; }
    bool CalcCheckDigit() const { return calcCheckDigit_; }
    void SetCalcCheckDigit(bool value) { calcCheckDigit_ = value; }
    bool CodeOK() const { return codeOK_; }
    void SetCodeOK(bool value) { codeOK_ = value; }
    TColor Color() const { return color_; }
    void SetColor(TColor value) { color_ = value; }
    QString Data() const { return data_; }
    void SetData(const QString& value) { data_ = value; }
    TFont* Font() const { return font_; }
    // Copies.
    void SetFont(TFont* value);
    TppBarCodeOrientation Orientation() const { return orientation_; }
    void SetOrientation(TppBarCodeOrientation value) { orientation_ = value; }
    bool PrintHumanReadable() const { return printHumanReadable_; }
    void SetPrintHumanReadable(bool value) { printHumanReadable_ = value; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value) { transparent_ = value; }
    // The ratio itself (3 makes wide elements three times as wide).
    float WideBarRatio() const { return wideBarRatio_; }
    void SetWideBarRatio(float value) { wideBarRatio_ = value; }

    void BeforeDestruction() override;

private:
    // Measures on the canvas at its resolution, the symbol encoded along the bars first.
    void EncodeAndPaint(TCanvas* canvas, int x, int y, int ppiX, int ppiY, bool draw);

    TAlignment alignment_ = taLeftJustify;
    QString addOnCode_;
    bool autoEncode_ = false;
    bool autoSize_ = true;
    bool autoSizeFont_ = true;
    TppBarCodeType barCodeType_ = bcCode39;
    TColor barColor_ = clBlack;
    int barWidth_ = 254;
    bool bearerBars_ = false;
    bool calcCheckDigit_ = true;
    bool codeOK_ = true;
    TColor color_ = clWhite;
    QString data_;
    TFont* font_;
    TppBarCodeOrientation orientation_ = orLeftToRight;
    bool printHumanReadable_ = true;
    bool transparent_ = false;
    float wideBarRatio_ = 3;

    QByteArray pattern_;
    QByteArray addOn_;
    bool fits_ = true;
    QString shownError_; // the encoder message shown last, not shown again
    TppBarCodeMeasures measures_;
    // Set while no message may be shown.
    bool busy_ = false;
};
