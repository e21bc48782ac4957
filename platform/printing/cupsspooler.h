#pragma once
// The spooler on CUPS, through Qt's print support and, for media sources and device
// defaults, libcups.

#include "platform/printing/spooler.h"

#include <QPageSize>
#include <mutex>

class QPrinter;

// libcups keeps process-wide state and resolves the local host's name through a call that is
// not thread-safe, and background printing reaches it from a worker while the main thread
// may too. Every call into libcups, ours and those of Qt's CUPS backend (printer
// information, a QPrinter's making, its document's start and end, its destruction), holds
// this one lock.
std::recursive_mutex& CupsLock();

// What a printer offers, in its own order, with the numbers the spooler hands out.
struct TPrinterTables {
    QList<QPageSize> Papers;
    QList<int> PaperNumbers;
    QStringList BinKeywords; // the media sources as CUPS names them
    QStringList BinNames;
    QList<int> BinNumbers;
    QString DefaultBinKeyword;
};

// The platform's bin number of a CUPS media source; a source without one gets 256 plus its
// position. `taken` holds the numbers already given in the same list.
int BinNumberForMediaSource(const QString& keyword, int position, const QList<int>& taken);

// The page size a device mode asks for: its paper number looked up in the printer's papers
// (none: the standard sizes); explicit width and length override it; invalid when the mode
// names no paper.
QPageSize PageSizeForDeviceMode(const TDeviceMode& mode, const TPrinterTables* tables = nullptr);

// Writes the fields of a device mode into a printer. While the printer prints, only the page
// size and orientation change, and they apply from its next page on.
void ApplyDeviceMode(const TDeviceMode& mode, QPrinter& printer,
                     const TPrinterTables* tables = nullptr);

// A device context on a QPrinter: the document opens with the first page (so the device mode
// given up to then applies to it) and each later page is a new page of the printer.
class TQtDeviceContext : public TDeviceContext {
public:
    TQtDeviceContext(std::unique_ptr<QPrinter> printer, const QString& printerName,
                     bool information, TPrinterTables tables = {}, bool color = true);
    ~TQtDeviceContext() override;

    TDeviceMetrics Metrics() const override;
    QPrinter& Printer() const { return *printer_; }

protected:
    void DoResetDC(const TDeviceMode& mode) override;
    void DoStartDoc(const QString& documentName) override;
    void DoStartPage(bool first) override;
    void DoEndPage() override;
    void DoEndDoc() override;
    void DoAbortDoc() override;
    QPainter* DoPainter() const override;

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    TPrinterTables tables_;
    bool color_;
};

class TCupsSpooler : public TSpooler {
public:
    QList<TPrinterEntry> EnumPrinters() override;
    QString DefaultPrinterName() override;
    QStringList PaperNames(const QString& printer) override;
    QList<int> PaperNumbers(const QString& printer) override;
    QList<QSize> PaperSizes(const QString& printer) override;
    QStringList BinNames(const QString& printer) override;
    QList<int> BinNumbers(const QString& printer) override;
    bool SupportsDuplex(const QString& printer) override;
    bool SupportsColor(const QString& printer) override;
    QList<QSize> Resolutions(const QString& printer) override;
    bool DefaultDeviceMode(const QString& printer, TDeviceMode& mode) override;
    std::unique_ptr<TDeviceContext> CreateDC(const QString& printer,
                                             const TDeviceMode* mode) override;
    std::unique_ptr<TDeviceContext> CreateIC(const QString& printer,
                                             const TDeviceMode* mode) override;

    // The papers and bins of a printer; empty for an unknown printer.
    TPrinterTables Tables(const QString& printer);

private:
    std::unique_ptr<TDeviceContext> MakeContext(const QString& printer, const TDeviceMode* mode,
                                                bool information);
};
