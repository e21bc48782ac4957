#pragma once
// Thread-safe access to one printer of the printer list: its device mode, a device context
// (printing while a document runs, information otherwise), a measuring canvas, resolution
// and unprintable margins, and the document and page calls. TppPrinter keeps a printer
// setup and the device mode in step both ways.

#include "platform/core/object.h"
#include "platform/core/threads.h"
#include "platform/graphics/canvas.h"

#include <QString>
#include <memory>
#include <optional>

struct TDeviceMode;
class TDeviceContext;
class TppPrinterInfo;
class TppPrinterCapabilities;
class TppPrinterSetup;
class TppCustomPrinter;
class QImage;

// A canvas in the printer's resolution, for measuring text in printer pixels. Fonts follow
// the printer's pixels per inch, and a printer without colour draws coloured fonts black:
// whenever the font changes and before every drawing operation.
class TppPrinterCanvas : public TCanvas {
    RL_CLASS(TppPrinterCanvas, TCanvas)
public:
    explicit TppPrinterCanvas(TppCustomPrinter* printer);
    ~TppPrinterCanvas() override;
    void UpdateFont();

protected:
    void Changing() override;
    void FontChanged() override;

private:
    TppCustomPrinter* printer_;
    std::unique_ptr<QImage> image_;
    bool updating_ = false;
};

class TppCustomPrinter : public TObject {
    RL_CLASS(TppCustomPrinter, TObject)
public:
    TppCustomPrinter();
    ~TppCustomPrinter() override;

    // Raise EPrintError when the spooler fails; the printer is idle again afterwards.
    void BeginDoc();
    void EndDoc();
    void NewPage();
    void EndPage();
    // Drops a document still printing.
    void Abort();
    bool Printing() const;
    bool PageStarted() const;

    // None for a printer that cannot be reached; "Screen" has a context that only measures.
    TDeviceContext* GetDC();
    // Measures at the printer's resolution; while a page is started it draws on that page.
    TppPrinterCanvas* GetCanvas();
    QString GetPrinterName();
    void SetPrinterName(const QString& name);
    TppPrinterInfo* GetPrinterInfo();
    TppPrinterCapabilities* GetCapabilities();
    // None when the driver gives none.
    TDeviceMode* GetDevMode();
    std::optional<TDeviceMode> CopyDevMode();
    void SetDevMode(const TDeviceMode& mode);
    // The form registered for TppCustomPrinterPropertiesDialog, over a copy of the device
    // mode, while a form is active; true when the user confirmed and the printer took the
    // choice. False without an active form, a device mode or a registered form.
    bool ShowPropertiesDialog();
    bool GetIsColor();
    void GetPageOffsets(int& left, int& top, int& right, int& bottom);
    void GetPixelsPerInch(int& x, int& y);
    int DriverDefaultSource() const;
    QString DocumentName() const;
    void SetDocumentName(const QString& value);

protected:
    // The entry switched to last; none before the first switch.
    TppPrinterInfo* CurrentInfo() const { return currentInfo_; }

    mutable TCriticalSection lock_;

private:
    void ReleaseDC();
    void ReleaseResources();
    // The canvas draws on the started page, or on its own image between pages.
    void AttachCanvas();
    void ReadMetrics();
    // Raises library text text ("Cannot ... on printer "<printername>": <message>").
    [[noreturn]] void Fail(int text, const QString& reason);

    bool color_ = true;
    TppPrinterCanvas* canvas_ = nullptr;
    std::unique_ptr<TDeviceContext> dc_;
    TppPrinterInfo* currentInfo_ = nullptr;
    int driverDefaultSource_ = 0;
    QString documentName_;
    bool printing_ = false;
    QString printerName_;
    bool devModeChanged_ = false;
    bool pageStarted_ = false;
    std::unique_ptr<TDeviceMode> devMode_;
    int unprintableLeft_ = 0;
    int unprintableTop_ = 0;
    int unprintableRight_ = 0;
    int unprintableBottom_ = 0;
    int ppiX_ = 0;
    int ppiY_ = 0;
    int physicalWidth_ = 0;
    int physicalHeight_ = 0;
    int printableWidth_ = 0;
    int printableHeight_ = 0;
};

class TppPrinter : public TppCustomPrinter {
    RL_CLASS(TppPrinter, TppCustomPrinter)
public:
    TppPrinter();
    ~TppPrinter() override;

    // Reads the device mode back into the own setup.
    TppPrinterSetup* GetPrinterSetup();
    void SetPrinterSetup(TppPrinterSetup* setup);
    // Writes the own setup into the device mode.
    void ApplySetup();
    // The page in tenths of a millimetre, portrait.
    void GetDevModePaperSize(int& width, int& height);

private:
    void SetupGetPrinter(TObject* sender, TObject*& printer);
    void SetupChanged(TObject* sender);

    TppPrinterSetup* setup_;
};
