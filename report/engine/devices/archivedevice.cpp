#include "report/engine/devices/archivedevice.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "report/foundation/errors.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/pages/page.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QtEndian>
#include <array>
#include <limits>

RL_DEFINE_CLASS(TppArchiveDevice) {}

TppArchiveDevice::TppArchiveDevice(TComponent* owner)
    : TppFileDevice(owner), maxDataOffset_(std::numeric_limits<std::int32_t>::max()) {}

void TppArchiveDevice::StartJob() {
    if (JobRunning()) return;
    inherited::StartJob();
    if (!OutputStream()) return;
    try {
        dataFileName_ = GetTempFileName(QStringLiteral("arc"));
        data_ = std::make_unique<TFileStream>(dataFileName_, fmOpenReadWrite);
    } catch (const EStreamError&) {
        const QString name =
            dataFileName_.isEmpty() ? QDir::tempPath() + QStringLiteral("/arc") : dataFileName_;
        AbortOutput();
        TppDevice::CancelJob();
        throw EPrintError(ppFormatLanguageText(67, {name}));
    }
    OutputStream()->Seek(4, soFromBeginning);
}

void TppArchiveDevice::ReceivePage(TppPage* page) {
    inherited::ReceivePage(page);
    if (!page || !JobRunning() || JobCancelled() || !PageWasRequested()) return;
    UpdateStatus(page);
    if (MessagePage() || !data_) return;
    Writing([&] { WritePage(page); });
}

void TppArchiveDevice::WritePage(TppPage* page) {
    const qint64 offset = data_->Position();
    if (offset > maxDataOffset_)
        throw EPrintError(QStringLiteral("The archive \"%1\" cannot hold page %2: its index "
                                         "reaches only %3 bytes of pages.")
                              .arg(FileName())
                              .arg(page->AbsolutePageNo())
                              .arg(maxDataOffset_));
    // The page is the report's: its outline leaves only for the writing.
    TppDrawCommand* outline =
        outlineOnLastPageOnly_ && !page->LastPage() ? page->GetOutlineDrawCommand() : nullptr;
    if (outline) page->RemoveDrawCommand(outline);
    auto restore = qScopeGuard([&] {
        if (outline) page->AddDrawCommand(outline);
    });
    std::array<uchar, 8> entry{};
    qToLittleEndian<std::int32_t>(static_cast<std::int32_t>(offset), entry.data());
    qToLittleEndian<std::int32_t>(page->AbsolutePageNo(), entry.data() + 4);
    WriteBuffer(entry.data(), entry.size());
    if (!record_) record_ = std::make_unique<TMemoryStream>();
    record_->SetSize(0);
    WriteComponentToStream(*record_, page);
    data_->WriteBuffer(record_->Memory(), record_->Size());
}

void TppArchiveDevice::EndJob() {
    if (!JobRunning()) return;
    if (OutputStream() && data_ && JobComplete()) {
        try {
            FinishArchive();
        } catch (...) {
            // Nothing of the job stays; the old file is left as it was.
            AbortOutput();
            inherited::EndJob();
            throw;
        }
    }
    DropDataFile();
    inherited::EndJob();
}

void TppArchiveDevice::FinishArchive() {
    TStream* output = OutputStream();
    const qint64 header = output->Position();
    data_->Seek(0, soFromBeginning);
    QByteArray block;
    for (;;) {
        block = data_->ReadByteArray(1 << 20);
        if (block.isEmpty()) break;
        WriteBuffer(block.constData(), block.size());
    }
    output->Seek(0, soFromBeginning);
    std::array<uchar, 4> value{};
    qToLittleEndian<std::int32_t>(static_cast<std::int32_t>(header), value.data());
    WriteBuffer(value.data(), value.size());
}

void TppArchiveDevice::AbortOutput() {
    inherited::AbortOutput();
    DropDataFile();
}

void TppArchiveDevice::DropDataFile() {
    data_.reset();
    record_.reset();
    if (!dataFileName_.isEmpty()) QFile::remove(dataFileName_);
    dataFileName_.clear();
}
