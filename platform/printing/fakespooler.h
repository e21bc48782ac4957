#pragma once
// A spooler for tests: printers, papers and bins as the test gives them, and a log of the
// document calls made on its device contexts.

#include "platform/printing/spooler.h"

#include <deque>
#include <mutex>

// One printer of the fake spooler. The lists are reported as given, so they may disagree in
// length.
struct TFakePrinter {
    QString Name;
    bool Local = true;
    QStringList PaperNames;
    QList<int> PaperNumbers;
    QList<QSize> PaperSizes;
    QStringList BinNames;
    QList<int> BinNumbers;
    bool Duplex = false;
    bool Color = true;
    QList<QSize> Resolutions;
    // The printer's defaults; false: the printer gives no device mode.
    bool HasDeviceMode = true;
    TDeviceMode DefaultMode;
    TDeviceMetrics Metrics;
    // Failures to play.
    bool FailCreateDC = false;
    bool FailStartDoc = false;
    bool FailStartPage = false;
    bool FailEndDoc = false;
};

// One page printed through the fake, with the device mode in force when it started.
struct TFakePage {
    QString Printer;
    QString Document;
    TDeviceMode Mode;
};

class TFakeSpooler : public TSpooler {
public:
    // The returned printer stays where it is while the spooler lives.
    TFakePrinter& AddPrinter(const QString& name, bool local = true);
    TFakePrinter* FindPrinter(const QString& name);
    void SetDefaultPrinter(const QString& name);

    // "CreateDC P", "CreateIC P", "ResetDC P", "StartDoc P Title", "StartPage P",
    // "EndPage P", "EndDoc P", "AbortDoc P", "DeleteDC P", in the order they came.
    QStringList Calls() const;
    QList<TFakePage> Pages() const;
    void ClearLog();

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

    // For the fake's device contexts.
    void Log(const QString& call);
    void AddPage(const TFakePage& page);

private:
    std::unique_ptr<TDeviceContext> MakeContext(const QString& printer, const TDeviceMode* mode,
                                                bool information);

    mutable std::recursive_mutex mutex_;
    std::deque<TFakePrinter> printers_;
    QString defaultPrinter_;
    QStringList calls_;
    QList<TFakePage> pages_;
};
