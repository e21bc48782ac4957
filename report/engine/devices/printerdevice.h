#pragma once
// TppPrinterDevice ("Printer"): prints the pages the publisher sends on its own printer.
// It opens and closes the print document, repeats pages for copies (a collated job asks
// the publisher for all its pages once per copy), keeps the cancel dialog's progress text
// up to date and draws every command at the printer's resolution, measured from the
// paper's edge.

#include "report/engine/devices/drawcommandpainter.h"
#include "report/model/devices/device.h"

class TppPrinter;

class TppPrinterDevice : public TppRasterDevice, public IppPrinterDevice, public IppCanvasDevice {
    RL_CLASS(TppPrinterDevice, TppRasterDevice)
public:
    explicit TppPrinterDevice(TComponent* owner);

    static QString ClassDeviceName() { return QStringLiteral("Printer"); }

    TppPrinter* Printer() const { return printer_; }
    TppPrinter* GetPrinter() override { return printer_; }
    // The device begins and ends the print document itself (both on at construction);
    // someone who prints several jobs into one document turns them off.
    bool BeginDocument() const { return beginDocument_; }
    void SetBeginDocument(bool value) { beginDocument_ = value; }
    bool EndDocument() const { return endDocument_; }
    void SetEndDocument(bool value) { endDocument_ = value; }
    // Passes still to print of a collated job, this one included.
    int CollatedPasses() const { return collatedPasses_; }
    // The printer's unprintable left and top margins, negated (printer pixels), as taken
    // at the last page's start.
    int PageOffsetLeft() const { return offsetLeft_; }
    int PageOffsetTop() const { return offsetTop_; }

    // After a printer page was started, and after it was ended.
    TppPageEvent PageStartedHandler;
    TppPageEvent PageEndedHandler;

    // A collated job with passes left asks for its pages again and answers false.
    virtual bool PassesDone();

    void CancelJob() override;
    bool DrawCommand(TppDrawCommand* command) override;
    void EndJob() override;
    void ReceivePage(TppPage* page) override;
    void StartJob() override;

    // IppCanvasDevice
    TCanvas* GetCanvas() override { return canvas_; }
    void CalcDrawPosition(TppDrawCommand* command) override;
    void DrawBorder(TppDrawCommand* command, const TRect& rect) override;

    void BeforeDestruction() override;

private:
    void StartPrinterPage(TppPage* page);
    void EndPrinterPage(TppPage* page);
    // The cancel dialog's text for a page (none: the job is starting).
    void UpdateProgress(TppPage* page);

    TppPrinter* printer_;
    TCanvas* canvas_ = nullptr;
    TppDrawCommandPainter painter_;
    int collatedPasses_ = 1;
    bool beginDocument_ = true;
    bool endDocument_ = true;
    bool firstPage_ = true;
    int offsetLeft_ = 0;
    int offsetTop_ = 0;
};
