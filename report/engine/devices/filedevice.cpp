/*
 * Carries a job's output to a stream and decides, when the job ends, whether a newly written file
 * replaces its target. StartJob creates a stream unless one is already set, ReceivePage records
 * which requested pages came, and EndJob compares that record with the request. The commit there
 * must come before the stream is released, because releasing drops whatever was not committed.
 * Cancelling, a failed write and destruction during a job all go through AbortOutput and so skip
 * the commit.
 */
#include "report/engine/devices/filedevice.h"

#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "platform/storage/paths.h"
#include "platform/storage/replacingfile.h"
#include "report/engine/devices/printprogress.h"
#include "report/foundation/errors.h"
#include "report/foundation/language.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

RL_DEFINE_CLASS(TppStreamDevice) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppFileDevice) {
    b.Abstract();
}

// --- TppStreamDevice ----------------------------------------------------------------------------

TppStreamDevice::TppStreamDevice(TComponent* owner) : TppDevice(owner) {}

// FreeOutputStream is pure virtual in this class, so the release cannot wait for this class's
// destructor, where a derived override is no longer reachable.
void TppStreamDevice::BeforeDestruction() {
    // A job still running when the device goes did not end complete: nothing of it stays.
    if (JobRunning()) AbortOutput();
    inherited::BeforeDestruction();
}

void TppStreamDevice::SetOutputStream(TStream* stream) {
    // FreeOutputStream may call back here with null to detach its stream. While releasing_ is set,
    // that inner call only stores the pointer; without the flag the two methods would call each
    // other endlessly.
    if (outputStream_ && outputStream_ != stream && !releasing_) {
        QScopedValueRollback<bool> guard(releasing_, true);
        FreeOutputStream();
    }
    outputStream_ = stream;
}

void TppStreamDevice::WriteBuffer(const void* buffer, qint64 count) {
    if (count <= 0) return;
    // Having no stream counts as a failure just as a short write does; an empty block passes even
    // without one.
    if (!outputStream_ || outputStream_->Write(buffer, count) != count)
        throw EWriteError(QStringLiteral("Stream write error"));
}

void TppStreamDevice::StartJob() {
    if (JobRunning()) return;
    inherited::StartJob();
    if (!outputStream_) {
        try {
            SetOutputStream(CreateOutputStream());
        } catch (...) {
            // The qualified call goes straight to the base and skips the overrides, since no
            // stream was made that would need aborting.
            TppDevice::CancelJob();
            throw;
        }
    }
}

void TppStreamDevice::EndJob() {
    if (!JobRunning()) return;
    inherited::EndJob();
    FreeOutputStream();
}

void TppStreamDevice::CancelJob() {
    if (JobRunning()) AbortOutput();
    inherited::CancelJob();
}

void TppStreamDevice::AbortOutput() {
    FreeOutputStream();
    // FreeOutputStream can leave a stream that was set from outside in place. Forgetting it here
    // makes any later write of the job raise instead of adding to it.
    outputStream_ = nullptr;
}

// --- TppFileDevice ------------------------------------------------------------------------------

TppFileDevice::TppFileDevice(TComponent* owner) : TppStreamDevice(owner) {}

void TppFileDevice::SetFileName(const QString& value) {
    // The open stream already has its target, and the error texts quote this name, so both must
    // stay the same until the job ends.
    if (!JobRunning()) fileName_ = value;
}

TStream* TppFileDevice::CreateFileStream() {
    if (!createFile_) return nullptr;
    try {
        fileStream_ =
            new TReplacingFileStream(MapPathSeparators(fileName_), TMissingFolder::Refuse);
    } catch (const EStreamError&) {
        throw EPrintError(ppFormatLanguageText(67, {fileName_}));
    }
    return fileStream_;
}

void TppFileDevice::FreeOutputStream() {
    // Only a stream made by CreateFileStream is deleted; one set by a caller leaves fileStream_
    // null and is not touched.
    if (!fileStream_) return;
    if (OutputStream() == fileStream_) SetOutputStream(nullptr);
    // On a direct call, the detaching above has come back into this method and already deleted the
    // stream. fileStream_ is then null here, and the delete does nothing.
    delete fileStream_;
    fileStream_ = nullptr;
}

void TppFileDevice::StartJob() {
    if (JobRunning()) return;
    // Pages left from an earlier job would hide pages missing from this one.
    written_.clear();
    inherited::StartJob();
    UpdateStatus(nullptr);
}

void TppFileDevice::ReceivePage(TppPage* page) {
    inherited::ReceivePage(page);
    if (page && JobRunning() && !JobCancelled() && PageWasRequested() && !MessagePage())
        written_.insert(page->AbsolutePageNo());
}

QList<int> TppFileDevice::MissingPages() const {
    QList<int> missing;
    TppPublisher* publisher = Publisher();
    if (!publisher || !publisher->ReportCompleted() || PageRequest()->PageSetting() != psPageList)
        return missing;
    TStrings* list = PageRequest()->PageList();
    for (int i = 0; i < list->Count(); ++i) {
        bool number = false;
        const int no = list->Strings(i).toInt(&number);
        // Entries that are not numbers are skipped and repeats are named once: a list of 2, 9, 9
        // with only page 2 written gives just 9.
        if (number && !written_.contains(no) && !missing.contains(no)) missing << no;
    }
    return missing;
}

bool TppFileDevice::JobComplete() const {
    if (JobCancelled()) return false;
    // If pages 2 and 9 are requested from a finished five-page report, the job is complete with
    // page 2 written; if only 9 is requested, nothing was written and the job stays incomplete
    // while pages are awaited.
    return !AwaitingPages() || (!written_.isEmpty() && !MissingPages().isEmpty());
}

void TppFileDevice::EndJob() {
    if (!JobRunning()) return;
    // The file takes its target's place only now; if it cannot, the old file stays.
    auto end = qScopeGuard([this] { inherited::EndJob(); });
    // Without a file, or after a cancel, the method also leaves before the missing pages are
    // reported.
    if (!fileStream_ || !fileStream_->IsOpen() || JobCancelled()) return;
    if (JobComplete()) {
        try {
            fileStream_->Commit();
        } catch (const EWriteError& e) {
            throw EPrintError(QStringLiteral("%1: %2").arg(fileName_, e.Message()));
        }
    }
    // Pages asked for that the report does not have are never silently left out.
    RaiseMissingPages();
}

void TppFileDevice::RaiseMissingPages() const {
    const QList<int> missing = MissingPages();
    if (missing.isEmpty()) return;
    QStringList numbers;
    for (int no : missing)
        numbers << QString::number(no);
    // The publisher cannot be null here, because MissingPages returns an empty list without one.
    const int count = Publisher()->PublishedPageCount();
    // "The report has <count> page(s), so page(s) <no> was (were) not printed;", one text for
    // each of the four: 1204 to 1207.
    const int heading = 1204 + (count == 1 ? 0 : 2) + (missing.size() == 1 ? 0 : 1);
    // Five pages with 7 and 9 missing give 1204 + 2 + 1 = 1207; a one-page report missing one page
    // gives 1204.
    const QString text =
        ppFormatLanguageText(heading, {QString::number(count), numbers.join(QStringLiteral(", "))});
    // "nothing was written to <filename>." or "<filename> holds the pages it has."
    const QString written = ppFormatLanguageText(written_.isEmpty() ? 1208 : 1209, {fileName_});
    throw EPrintError(text + QLatin1Char(' ') + written);
}

void TppFileDevice::UpdateStatus(TppPage* page) {
    // The page count is final only in the second pass of a job for every page.
    const bool countKnown =
        page && PageRequest()->PageSetting() == psAll && page->PassSetting() == psTwoPass;
    ppShowPrintProgress(this, page, fileName_, countKnown);
}
