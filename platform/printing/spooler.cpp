/*
 * Runs the document state machine shared by the device contexts, holds the process's current
 * spooler and translates between page sizes and paper numbers. The public calls of a context check
 * its flags, then hand the work to the derived class's Do methods. Starting sets a flag after the
 * work succeeded, while ending clears it beforehand, so a failed start leaves nothing open and a
 * failed end is not tried twice.
 */
#include "platform/printing/spooler.h"

#include "platform/printing/cupsspooler.h"

#include <QPageSize>
#include <atomic>
#include <cmath>

TDeviceContext::TDeviceContext(const QString& printerName, bool information)
    : printerName_(printerName), information_(information) {}

TDeviceContext::~TDeviceContext() = default;

void TDeviceContext::Fail(const QString& message) const {
    throw EPrinterError(QStringLiteral("%1 (printer \"%2\")").arg(message, printerName_));
}

void TDeviceContext::ResetDC(const TDeviceMode& mode) {
    if (pageStarted_) Fail(QStringLiteral("The device mode cannot change inside a page"));
    DoResetDC(mode);
}

void TDeviceContext::StartDoc(const QString& documentName) {
    if (information_) Fail(QStringLiteral("An information context cannot print"));
    if (printing_) Fail(QStringLiteral("A document is already started"));
    DoStartDoc(documentName);
    printing_ = true;
    pageStarted_ = false;
    pageCount_ = 0;
}

void TDeviceContext::StartPage() {
    if (!printing_) Fail(QStringLiteral("A page cannot start outside a document"));
    if (pageStarted_) Fail(QStringLiteral("A page is already started"));
    // The count rises only after success, so if the first page fails, the next attempt is still
    // told it is the first.
    DoStartPage(pageCount_ == 0);
    pageStarted_ = true;
    ++pageCount_;
}

void TDeviceContext::EndPage() {
    if (!pageStarted_) Fail(QStringLiteral("No page is started"));
    pageStarted_ = false;
    DoEndPage();
}

void TDeviceContext::EndDoc() {
    if (!printing_) Fail(QStringLiteral("No document is started"));
    if (pageStarted_) {
        pageStarted_ = false;
        try {
            DoEndPage();
        } catch (...) {
            // Printing is still set here, so this does drop the document before the page's failure
            // is passed on.
            AbortDoc();
            throw;
        }
    }
    printing_ = false;
    DoEndDoc();
}

void TDeviceContext::AbortDoc() {
    if (!printing_) return;
    printing_ = false;
    pageStarted_ = false;
    DoAbortDoc();
}

void TDeviceContext::AbortIfPrinting() noexcept {
    try {
        AbortDoc();
    } catch (...) {
        // A destructor has no one to tell.
    }
}

QPainter* TDeviceContext::Painter() const {
    return pageStarted_ ? DoPainter() : nullptr;
}

TSpooler::~TSpooler() = default;

namespace {

std::atomic<TSpooler*> current{nullptr};

TSpooler& CupsSpooler() {
    static TCupsSpooler spooler;
    return spooler;
}

} // namespace

TSpooler& Spooler() {
    TSpooler* spooler = current.load();
    return spooler ? *spooler : CupsSpooler();
}

// The result is never null, so an override can hand it back later; nested overrides must end in
// reverse order.
TSpooler* SetSpooler(TSpooler* spooler) {
    TSpooler* previous = current.exchange(spooler);
    return previous ? previous : &CupsSpooler();
}

// Letter gives 1; a custom size at position 3 gives 512 + 3 = 515.
int PaperNumberForPageSize(const QPageSize& size, int position) {
    const QPageSize::PageSizeId id = size.id();
    if (id != QPageSize::Custom) {
        const int code = QPageSize::windowsId(id);
        if (code > 0 && code != DMPAPER_USER) return code;
        return DMPAPER_USER + 1 + static_cast<int>(id);
    }
    return 2 * DMPAPER_USER + position;
}

QSize TenthsForPageSize(const QPageSize& size) {
    // Qt keeps standard sizes to a tenth of a millimetre; its inch and point definitions are
    // rounded further (Envelope #10 is 4.12 in there).
    const QSizeF tenths = size.size(QPageSize::Millimeter) * 10.0;
    // Rounded, not cut off, as a product may fall just below the whole number: A4 gives 2100 by
    // 2970.
    return {static_cast<int>(std::lround(tenths.width())),
            static_cast<int>(std::lround(tenths.height()))};
}

// Reverses the numbering above for standard sizes. The number of a custom size, such as 515, gives
// an invalid size, since its position says nothing about its measures.
QPageSize PageSizeForPaperNumber(int number) {
    if (number <= 0 || number == DMPAPER_USER) return {};
    if (number > DMPAPER_USER && number <= DMPAPER_USER + 1 + QPageSize::LastPageSize) {
        const auto id = static_cast<QPageSize::PageSizeId>(number - DMPAPER_USER - 1);
        return id == QPageSize::Custom ? QPageSize() : QPageSize(id);
    }
    const QPageSize::PageSizeId id = QPageSize::id(number);
    return id == QPageSize::Custom ? QPageSize() : QPageSize(id);
}
