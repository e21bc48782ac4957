#pragma once
// The print spooler as the report library sees it: the printers, what each offers, device
// modes and device contexts. One instance is current for the process; tests put a fake in
// its place.

#include "platform/core/exceptions.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

class QPageSize;
class QPainter;

// A printer could not be found, a context not made, or a document or page not started or
// ended.
RL_DECLARE_EXCEPTION(EPrinterError, Exception);

// Field bits of TDeviceMode::Fields, with the platform's values.
constexpr unsigned DM_ORIENTATION = 0x00000001;
constexpr unsigned DM_PAPERSIZE = 0x00000002;
constexpr unsigned DM_PAPERLENGTH = 0x00000004;
constexpr unsigned DM_PAPERWIDTH = 0x00000008;
constexpr unsigned DM_COPIES = 0x00000100;
constexpr unsigned DM_DEFAULTSOURCE = 0x00000200;
constexpr unsigned DM_PRINTQUALITY = 0x00000400;
constexpr unsigned DM_COLOR = 0x00000800;
constexpr unsigned DM_DUPLEX = 0x00001000;
constexpr unsigned DM_YRESOLUTION = 0x00002000;
constexpr unsigned DM_COLLATE = 0x00008000;
constexpr unsigned DM_FORMNAME = 0x00010000;

constexpr int DMORIENT_PORTRAIT = 1;
constexpr int DMORIENT_LANDSCAPE = 2;
constexpr int DMDUP_SIMPLEX = 1;
constexpr int DMDUP_VERTICAL = 2;   // long edge
constexpr int DMDUP_HORIZONTAL = 3; // short edge
constexpr int DMCOLOR_MONOCHROME = 1;
constexpr int DMCOLOR_COLOR = 2;

// Paper numbers: the platform's codes (1 Letter, 9 A4, ...); 256 is a custom size. Sizes that
// have no code get numbers above 256 of our own (see PaperNumberForPageSize).
constexpr int DMPAPER_LETTER = 1;
constexpr int DMPAPER_A4 = 9;
constexpr int DMPAPER_USER = 256;

// Bin numbers: the platform's codes; numbers from 256 on are the printer's own bins.
constexpr int DMBIN_UPPER = 1;
constexpr int DMBIN_LOWER = 2;
constexpr int DMBIN_MIDDLE = 3;
constexpr int DMBIN_MANUAL = 4;
constexpr int DMBIN_ENVELOPE = 5;
constexpr int DMBIN_AUTO = 7;
constexpr int DMBIN_LARGECAPACITY = 11;
constexpr int DMBIN_USER = 256;

// The settings of one print job. Lengths are tenths of a millimetre. Only the fields whose
// bit is in Fields are applied to a printer.
struct TDeviceMode {
    QString DeviceName;
    unsigned Fields = 0;
    int Orientation = DMORIENT_PORTRAIT;
    int PaperSize = 0;
    int PaperLength = 0;
    int PaperWidth = 0;
    int Copies = 1;
    int DefaultSource = 0;
    int Color = DMCOLOR_COLOR;
    int Duplex = DMDUP_SIMPLEX;
    // Dots per inch across and down.
    int PrintQuality = 0;
    int YResolution = 0;
    bool Collate = false;
    QString FormName;

    bool operator==(const TDeviceMode&) const = default;
};

// One printer as the spooler lists it.
struct TPrinterEntry {
    QString Name;
    bool Local = true;
    bool IsDefault = false;
};

// What a device context measures, in its own pixels.
struct TDeviceMetrics {
    int LogPixelsX = 96;
    int LogPixelsY = 96;
    int PhysicalWidth = 0;
    int PhysicalHeight = 0;
    int PhysicalOffsetX = 0;
    int PhysicalOffsetY = 0;
    int HorzRes = 0; // printable width
    int VertRes = 0; // printable height
    bool Color = true;
};

// A device context: an information context measures only; a printing one also runs one
// document at a time. Page N+1 is started by StartPage after page N was ended; there is no
// new page before the first. Every call that fails raises EPrinterError.
class TDeviceContext {
public:
    TDeviceContext(const QString& printerName, bool information);
    virtual ~TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    const QString& PrinterName() const { return printerName_; }
    bool IsInformation() const { return information_; }
    bool Printing() const { return printing_; }
    bool PageStarted() const { return pageStarted_; }
    // Pages started in the current or last document.
    int PageCount() const { return pageCount_; }

    virtual TDeviceMetrics Metrics() const = 0;

    // Takes a new device mode; while printing it applies from the next page on.
    void ResetDC(const TDeviceMode& mode);
    void StartDoc(const QString& documentName);
    void StartPage();
    void EndPage();
    // Ends a page still started, then the document.
    void EndDoc();
    // Drops the document; nothing is printed. Nothing when no document is started.
    void AbortDoc();
    // Draws on the started page; none outside a page.
    QPainter* Painter() const;

protected:
    virtual void DoResetDC(const TDeviceMode& mode) = 0;
    virtual void DoStartDoc(const QString& documentName) = 0;
    virtual void DoStartPage(bool first) = 0;
    virtual void DoEndPage() = 0;
    virtual void DoEndDoc() = 0;
    virtual void DoAbortDoc() = 0;
    virtual QPainter* DoPainter() const = 0;
    // For destructors of derived classes, while their state is still whole.
    void AbortIfPrinting() noexcept;

private:
    [[noreturn]] void Fail(const QString& message) const;

    QString printerName_;
    bool information_;
    bool printing_ = false;
    bool pageStarted_ = false;
    int pageCount_ = 0;
};

class TSpooler {
public:
    TSpooler() = default;
    virtual ~TSpooler();
    TSpooler(const TSpooler&) = delete;
    TSpooler& operator=(const TSpooler&) = delete;

    // Local and connected printers, in the spooler's order.
    virtual QList<TPrinterEntry> EnumPrinters() = 0;
    // The system's default printer; "Screen" when there is no printer at all.
    virtual QString DefaultPrinterName() = 0;

    // The device capabilities of a printer. The lists are what the printer reports and are
    // not reconciled: their lengths may differ. Sizes are tenths of a millimetre, width then
    // height. An unknown printer gives empty lists.
    virtual QStringList PaperNames(const QString& printer) = 0;
    virtual QList<int> PaperNumbers(const QString& printer) = 0;
    virtual QList<QSize> PaperSizes(const QString& printer) = 0;
    virtual QStringList BinNames(const QString& printer) = 0;
    virtual QList<int> BinNumbers(const QString& printer) = 0;
    virtual bool SupportsDuplex(const QString& printer) = 0;
    virtual bool SupportsColor(const QString& printer) = 0;
    // The resolutions the printer offers, in dots per inch across and down.
    virtual QList<QSize> Resolutions(const QString& printer) = 0;

    // The printer's own defaults as a device mode; false when the printer is unknown or
    // gives none.
    virtual bool DefaultDeviceMode(const QString& printer, TDeviceMode& mode) = 0;

    // A printing context (CreateDC) or an information context (CreateIC) for a printer with
    // a device mode (none: the printer's defaults). Raises EPrinterError when the printer
    // cannot be reached.
    virtual std::unique_ptr<TDeviceContext> CreateDC(const QString& printer,
                                                     const TDeviceMode* mode) = 0;
    virtual std::unique_ptr<TDeviceContext> CreateIC(const QString& printer,
                                                     const TDeviceMode* mode) = 0;
};

// The current spooler: the CUPS one unless a test put another in place.
TSpooler& Spooler();
// Makes a spooler current (none: the CUPS one) and returns the one that was.
TSpooler* SetSpooler(TSpooler* spooler);

// Puts a spooler in place for the scope's life.
class TSpoolerOverride {
public:
    explicit TSpoolerOverride(TSpooler& spooler) : previous_(SetSpooler(&spooler)) {}
    ~TSpoolerOverride() { SetSpooler(previous_); }
    TSpoolerOverride(const TSpoolerOverride&) = delete;
    TSpoolerOverride& operator=(const TSpoolerOverride&) = delete;

private:
    TSpooler* previous_;
};

// The platform's paper number of a page size. A size without one gets 257 + its standard
// id, and a size that is not standard gets 512 + its position in the printer's list.
int PaperNumberForPageSize(const QPageSize& size, int position);
// The width and height of a page size in tenths of a millimetre, from its exact definition.
QSize TenthsForPageSize(const QPageSize& size);
// The standard page size of a paper number; an invalid size when there is none.
QPageSize PageSizeForPaperNumber(int number);
