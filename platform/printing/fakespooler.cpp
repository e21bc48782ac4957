/*
 * Answers the spooler's questions from a list of made-up printers, without a print system. The
 * device contexts it makes write their calls back into the spooler's log, and a page that starts
 * is recorded with its document and device mode. Calls are logged before a failure set on the
 * printer is raised, so the log shows the attempt as well. A context refers to its spooler and
 * printer and must not outlive them.
 */
#include "platform/printing/fakespooler.h"

#include <QPainter>
#include <QPicture>

namespace {

// The base class checks the order of calls; the overrides log, play the printer's failures and
// hold the page being drawn. Because the printer is held by reference, a failure flag set after
// the context was made still takes effect.
class TFakeDeviceContext : public TDeviceContext {
public:
    TFakeDeviceContext(TFakeSpooler& spooler, const TFakePrinter& printer, TDeviceMode mode,
                       bool information)
        : TDeviceContext(printer.Name, information), spooler_(spooler), printer_(printer),
          mode_(std::move(mode)) {}

    ~TFakeDeviceContext() override {
        // Has to happen in this destructor: from the base one, DoAbortDoc would no longer reach
        // this class. A context dropped in mid-document logs "AbortDoc P", then "DeleteDC P".
        AbortIfPrinting();
        spooler_.Log(QStringLiteral("DeleteDC ") + PrinterName());
    }

    TDeviceMetrics Metrics() const override {
        TDeviceMetrics metrics = printer_.Metrics;
        // Metrics with Color true on a printer with Color false give false.
        metrics.Color = metrics.Color && printer_.Color;
        return metrics;
    }

protected:
    void DoResetDC(const TDeviceMode& mode) override {
        spooler_.Log(QStringLiteral("ResetDC ") + PrinterName());
        mode_ = mode;
    }

    void DoStartDoc(const QString& documentName) override {
        spooler_.Log(QStringLiteral("StartDoc %1 %2").arg(PrinterName(), documentName));
        // After this throw the base class is still not printing, so the destructor logs no
        // AbortDoc.
        if (printer_.FailStartDoc)
            throw EPrinterError(QStringLiteral("The document could not be started (printer \"%1\")")
                                    .arg(PrinterName()));
        document_ = documentName;
    }

    void DoStartPage(bool) override {
        spooler_.Log(QStringLiteral("StartPage ") + PrinterName());
        // Checked before the page is recorded, so a failed page shows in Calls() but not in
        // Pages(). The document stays open until it is ended or aborted.
        if (printer_.FailStartPage)
            throw EPrinterError(
                QStringLiteral("A page could not be started (printer \"%1\")").arg(PrinterName()));
        page_ = std::make_unique<QPicture>();
        painter_ = std::make_unique<QPainter>(page_.get());
        spooler_.AddPage({PrinterName(), document_, mode_});
    }

    void DoEndPage() override {
        spooler_.Log(QStringLiteral("EndPage ") + PrinterName());
        // The painter goes first: a QPainter must end before the device it paints on is destroyed.
        painter_.reset();
        page_.reset();
    }

    void DoEndDoc() override {
        spooler_.Log(QStringLiteral("EndDoc ") + PrinterName());
        // The base class has already marked the document as over, so no AbortDoc follows this
        // failure.
        if (printer_.FailEndDoc)
            throw EPrinterError(
                QStringLiteral("The document could not be finished (printer \"%1\")")
                    .arg(PrinterName()));
    }

    void DoAbortDoc() override {
        spooler_.Log(QStringLiteral("AbortDoc ") + PrinterName());
        painter_.reset();
        page_.reset();
    }

    QPainter* DoPainter() const override { return painter_.get(); }

private:
    TFakeSpooler& spooler_;
    const TFakePrinter& printer_;
    TDeviceMode mode_;
    QString document_;
    // Declared before the painter, so that it is destroyed after it.
    std::unique_ptr<QPicture> page_;
    std::unique_ptr<QPainter> painter_;
};

} // namespace

// A deque keeps references to its elements valid when more are added at the end, which the caller
// and the device contexts rely on.
TFakePrinter& TFakeSpooler::AddPrinter(const QString& name, bool local) {
    std::lock_guard lock(mutex_);
    TFakePrinter& printer = printers_.emplace_back();
    printer.Name = name;
    printer.Local = local;
    printer.DefaultMode.DeviceName = name;
    return printer;
}

// Names are compared exactly, and of two printers with the same name the first added is found.
TFakePrinter* TFakeSpooler::FindPrinter(const QString& name) {
    std::lock_guard lock(mutex_);
    for (TFakePrinter& printer : printers_)
        if (printer.Name == name) return &printer;
    return nullptr;
}

void TFakeSpooler::SetDefaultPrinter(const QString& name) {
    std::lock_guard lock(mutex_);
    defaultPrinter_ = name;
}

QStringList TFakeSpooler::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

QList<TFakePage> TFakeSpooler::Pages() const {
    std::lock_guard lock(mutex_);
    return pages_;
}

void TFakeSpooler::ClearLog() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    pages_.clear();
}

void TFakeSpooler::Log(const QString& call) {
    std::lock_guard lock(mutex_);
    calls_ << call;
}

void TFakeSpooler::AddPage(const TFakePage& page) {
    std::lock_guard lock(mutex_);
    pages_ << page;
}

QList<TPrinterEntry> TFakeSpooler::EnumPrinters() {
    std::lock_guard lock(mutex_);
    QList<TPrinterEntry> result;
    for (const TFakePrinter& printer : printers_)
        result.append({printer.Name, printer.Local, printer.Name == defaultPrinter_});
    return result;
}

// A name that was set wins, even if no such printer was added; then comes the first printer added,
// then "Screen".
QString TFakeSpooler::DefaultPrinterName() {
    std::lock_guard lock(mutex_);
    if (!defaultPrinter_.isEmpty()) return defaultPrinter_;
    return printers_.empty() ? QStringLiteral("Screen") : printers_.front().Name;
}

QStringList TFakeSpooler::PaperNames(const QString& printer) {
    const TFakePrinter* found = FindPrinter(printer);
    return found ? found->PaperNames : QStringList();
}

QList<int> TFakeSpooler::PaperNumbers(const QString& printer) {
    const TFakePrinter* found = FindPrinter(printer);
    return found ? found->PaperNumbers : QList<int>();
}

QList<QSize> TFakeSpooler::PaperSizes(const QString& printer) {
    const TFakePrinter* found = FindPrinter(printer);
    return found ? found->PaperSizes : QList<QSize>();
}

QStringList TFakeSpooler::BinNames(const QString& printer) {
    const TFakePrinter* found = FindPrinter(printer);
    return found ? found->BinNames : QStringList();
}

QList<int> TFakeSpooler::BinNumbers(const QString& printer) {
    const TFakePrinter* found = FindPrinter(printer);
    return found ? found->BinNumbers : QList<int>();
}

bool TFakeSpooler::SupportsDuplex(const QString& printer) {
    const TFakePrinter* found = FindPrinter(printer);
    return found && found->Duplex;
}

bool TFakeSpooler::SupportsColor(const QString& printer) {
    const TFakePrinter* found = FindPrinter(printer);
    return found && found->Color;
}

QList<QSize> TFakeSpooler::Resolutions(const QString& printer) {
    const TFakePrinter* found = FindPrinter(printer);
    return found ? found->Resolutions : QList<QSize>();
}

// On false the caller's mode is left untouched.
bool TFakeSpooler::DefaultDeviceMode(const QString& printer, TDeviceMode& mode) {
    const TFakePrinter* found = FindPrinter(printer);
    if (!found || !found->HasDeviceMode) return false;
    mode = found->DefaultMode;
    return true;
}

std::unique_ptr<TDeviceContext>
TFakeSpooler::MakeContext(const QString& printer, const TDeviceMode* mode, bool information) {
    // Logged before the lookup, so a context that could not be made leaves "CreateDC P" without a
    // matching "DeleteDC P".
    Log(QStringLiteral("%1 %2").arg(information ? "CreateIC" : "CreateDC", printer));
    const TFakePrinter* found = FindPrinter(printer);
    if (!found || found->FailCreateDC)
        throw EPrinterError(
            QStringLiteral("The device context could not be made (printer \"%1\")").arg(printer));
    TDeviceMode start = mode ? *mode : found->DefaultMode;
    return std::make_unique<TFakeDeviceContext>(*this, *found, std::move(start), information);
}

std::unique_ptr<TDeviceContext> TFakeSpooler::CreateDC(const QString& printer,
                                                       const TDeviceMode* mode) {
    return MakeContext(printer, mode, false);
}

std::unique_ptr<TDeviceContext> TFakeSpooler::CreateIC(const QString& printer,
                                                       const TDeviceMode* mode) {
    return MakeContext(printer, mode, true);
}
