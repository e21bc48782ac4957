#include "report/engine/devices/filedevice.h"

#include "platform/core/exceptions.h"
#include "platform/storage/paths.h"
#include "platform/storage/replacingfile.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/errors.h"
#include "report/foundation/language.h"
#include "report/foundation/utils.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/producer/producer.h"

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

void TppStreamDevice::BeforeDestruction() {
    // A job still running when the device goes did not end complete: nothing of it stays.
    if (JobRunning()) AbortOutput();
    inherited::BeforeDestruction();
}

void TppStreamDevice::SetOutputStream(TStream* stream) {
    if (outputStream_ && outputStream_ != stream && !releasing_) {
        QScopedValueRollback<bool> guard(releasing_, true);
        FreeOutputStream();
    }
    outputStream_ = stream;
}

void TppStreamDevice::WriteBuffer(const void* buffer, qint64 count) {
    if (count <= 0) return;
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
    outputStream_ = nullptr;
}

// --- TppFileDevice ------------------------------------------------------------------------------

TppFileDevice::TppFileDevice(TComponent* owner) : TppStreamDevice(owner) {}

void TppFileDevice::SetFileName(const QString& value) {
    if (!JobRunning()) fileName_ = value;
}

TStream* TppFileDevice::CreateFileStream() {
    if (!createFile_) return nullptr;
    try {
        fileStream_ = new TReplacingFileStream(MapPathSeparators(fileName_));
    } catch (const EStreamError&) {
        throw EPrintError(ppFormatLanguageText(67, {fileName_}));
    }
    return fileStream_;
}

void TppFileDevice::FreeOutputStream() {
    if (!fileStream_) return;
    if (OutputStream() == fileStream_) SetOutputStream(nullptr);
    delete fileStream_;
    fileStream_ = nullptr;
}

void TppFileDevice::StartJob() {
    if (JobRunning()) return;
    inherited::StartJob();
    UpdateStatus(nullptr);
}

void TppFileDevice::EndJob() {
    if (!JobRunning()) return;
    // The file takes its target's place only now; if it cannot, the old file stays.
    auto end = qScopeGuard([this] { inherited::EndJob(); });
    if (fileStream_ && fileStream_->IsOpen() && JobComplete()) {
        try {
            fileStream_->Commit();
        } catch (const EWriteError& e) {
            throw EPrintError(QStringLiteral("%1: %2").arg(fileName_, e.Message()));
        }
    }
}

void TppFileDevice::UpdateStatus(TppPage* page) {
    TppCustomCancelDialog* dialog = CancelDialog();
    const QString current = dialog ? dialog->PrintProgress() : QString();
    QString text;
    if (!page) {
        text = ppGetLanguageText(2);
    } else {
        TppPublisher* publisher = Publisher();
        const bool completed = publisher && publisher->ReportCompleted();
        if (MessagePage() && !completed)
            text = current;
        else if (PageRequest()->PageSetting() != psAll || page->PassSetting() != psTwoPass)
            text = ppFormatLanguageText(
                27, {QString::number(page->AbsolutePageNo()), page->DocumentName(), fileName_});
        else
            text = ppFormatLanguageText(28, {QString::number(page->AbsolutePageNo()),
                                             QString::number(page->AbsolutePageCount()),
                                             page->DocumentName(), fileName_});
    }
    SetStatus(text);
    if (!dialog || text == current) return;
    dialog->SetPrintProgress(text);
    if (!ppIsMainThreadContext()) return;
    if (auto* report = Publisher() ? dynamic_cast<TppProducer*>(Publisher()->Owner()) : nullptr)
        report->ProcessMessages();
}
