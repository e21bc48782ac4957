#pragma once
// TppCustomBarCode: the bar code component. It holds the settings of the symbol, checks its
// data against the type, keeps related settings in step when the type changes and, with
// AutoSize, takes the size of the symbol. Its size on the page is fixed: it never stretches
// and never overflows. The draw command TppDrawBarCode encodes and paints the symbol; the
// component fills one for each page and keeps one of its own to measure itself.

#include "platform/graphics/colors.h"
#include "report/components/customcomponent.h"
#include "report/foundation/types.h"

#include <QString>

class TCanvas;
class TppDrawBarCode;

class TppCustomBarCode : public TppCustomComponent {
    RL_CLASS(TppCustomBarCode, TppCustomComponent)
public:
    explicit TppCustomBarCode(TComponent* owner);

    // The data the type starts with; Code 39 names the data-aware component.
    static QString SampleData(TppBarCodeType type, bool calcCheckDigit, bool dataAware);
    // The width of the narrow module each type starts with (thousandths of a millimetre).
    static int DefaultBarWidth(TppBarCodeType type);

    // --- settings ----------------------------------------------------------------------------
    TppBarCodeType BarCodeType() const { return barCodeType_; }
    // Brings the data, the sizes and the settings the type needs with it.
    virtual void SetBarCodeType(TppBarCodeType value);
    // The data to encode: the stored data, or for the data-aware component its field's.
    virtual QString GetData() { return data_; }
    const QString& Data() const { return data_; }
    void SetData(const QString& value);
    const QString& AddOnCode() const { return addOnCode_; }
    void SetAddOnCode(const QString& value);
    bool AutoEncode() const { return autoEncode_; }
    void SetAutoEncode(bool value);
    bool AutoSizeFont() const { return autoSizeFont_; }
    void SetAutoSizeFont(bool value);
    // Bars and text; kept equal to the font colour.
    TColor BarColor() const { return barColor_; }
    void SetBarColor(TColor value);
    // The narrow module in Units (horizontal), within BarWidthRange: 0.004 to 0.1 inch. A
    // width outside is refused with BarWidthRefusal's words.
    float GetBarWidth() const;
    void SetBarWidth(float value);
    int mmBarWidth() const { return barWidth_; }
    static TValueRange mmBarWidthRange();
    TValueRange BarWidthRange() const;
    // The same in units, with that printer's pixels.
    static TValueRange BarWidthRangeIn(TppUnitType units, TObject* printer);
    // Empty when range holds value; else text 427 or 428 with the bound passed.
    static QString BarWidthRefusal(float value, const TValueRange& range);
    // The ratio of wide to narrow elements (3 makes wide elements three times as wide). It is
    // stored as if it were a length in inches; a ratio outside WideBarRatioRange is ignored.
    float GetWideBarRatio() const;
    void SetWideBarRatio(float value);
    int mmWideBarRatio() const { return wideBarRatio_; }
    static TValueRange mmWideBarRatioRange();
    static TValueRange WideBarRatioRange();
    bool BearerBars() const { return bearerBars_; }
    void SetBearerBars(bool value);
    bool CalcCheckDigit() const { return calcCheckDigit_; }
    void SetCalcCheckDigit(bool value);
    TppBarCodeOrientation Orientation() const { return orientation_; }
    void SetOrientation(TppBarCodeOrientation value);
    bool PrintHumanReadable() const { return printHumanReadable_; }
    void SetPrintHumanReadable(bool value);
    // Whether the data passed its last check.
    bool CodeOk() const { return codeOk_; }

    // Several changes, one resize (or repaint) at the end.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // Whether data suits the type; a refusal is shown through ShowValidationMessage.
    bool ValidateData(const QString& data);
    // An information box, unless the component is being read or loaded or the report prints.
    virtual void ShowValidationMessage(const QString& message);
    // Fills the command for the component at (0, 0) and measures it on the printer's canvas,
    // or on the screen for a screen device class or when there is no printer.
    void PaintDrawCommand(TClass deviceClass, TppDrawBarCode* command);

    // --- overrides ---------------------------------------------------------------------------
    void UpdateBounds() override;
    void FontChanged() override;
    QString GetCaption() override { return GetData(); }
    void SetCaption(const QString& value) override { SetData(value); }
    QString GetDefaultPropHint() override;
    void SetAutoSize(bool value) override;
    void SetFont(TFont* value) override;
    void DefineProperties(TFiler* filer) override;
    void BeforeDestruction() override;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;

private:
    // Messages may be shown: the component is not being read or loaded and does not print.
    bool MessagesShown() const;
    bool Validate(const QString& data, bool show);

    TppBarCodeType barCodeType_ = bcCode39;
    QString data_ = QStringLiteral("Barcode");
    QString addOnCode_;
    bool autoEncode_ = false;
    bool autoSizeFont_ = true;
    TColor barColor_ = clBlack;
    int barWidth_ = 254;
    int wideBarRatio_ = 76200;
    bool bearerBars_ = false;
    bool calcCheckDigit_ = true;
    TppBarCodeOrientation orientation_ = orLeftToRight;
    bool printHumanReadable_ = true;
    bool codeOk_ = true;
    int updateCount_ = 0;
    // Measures the component for AutoSize; made on first use.
    TppDrawBarCode* sizer_ = nullptr;
};
