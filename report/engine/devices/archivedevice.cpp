/*
 * Collects the pages of a job and joins them into one indexed file when the job ends. Each page
 * becomes a record in memory, moves in blocks to a temporary data file and gets an entry in the
 * index. EndJob lets FinishArchive write a complete job: the index, the data file, the records
 * still in memory and, last, the header. The temporary file and the buffers are dropped whether
 * the job succeeds, fails or stays incomplete.
 */
#include "report/engine/devices/archivedevice.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/storage/replacingfile.h"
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
        pages_ = std::make_unique<TMemoryStream>();
    } catch (const EStreamError&) {
        const QString name =
            dataFileName_.isEmpty() ? QDir::tempPath() + QStringLiteral("/arc") : dataFileName_;
        // AbortOutput clears dataFileName_, which is why the name for the message is taken first.
        AbortOutput();
        TppDevice::CancelJob();
        throw EPrintError(ppFormatLanguageText(67, {name}));
    }
    // Leaves room for the 4-byte header, the value of which is known only after the index is
    // written.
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
    // The record starts after all earlier ones, flushed or not: 1000 bytes in the file and 200 in
    // memory give 1200. It must be read before the page is written.
    const qint64 offset = dataSize_ + pages_->Size();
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
    // The guard also runs when the writing throws, so the page gets its outline back.
    auto restore = qScopeGuard([&] {
        if (outline) page->AddDrawCommand(outline);
    });
    std::array<char, 8> entry{};
    qToLittleEndian<std::int32_t>(static_cast<std::int32_t>(offset), entry.data());
    qToLittleEndian<std::int32_t>(page->AbsolutePageNo(), entry.data() + 4);
    WriteComponentToStream(*pages_, page);
    // Added after the record, so a failed write leaves no entry behind.
    index_.append(entry.data(), entry.size());
    if (pages_->Size() >= pageBlockSize_) FlushPages();
}

void TppArchiveDevice::FlushPages() {
    data_->WriteBuffer(pages_->Memory(), pages_->Size());
    // What leaves memory is added here, so the offset sum in WritePage is the same before and
    // after a flush.
    dataSize_ += pages_->Size();
    pages_->SetSize(0);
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
    WriteBuffer(index_.constData(), index_.size());
    // The position after the index is where the page data begins: 4 + 3 * 8 = 28 for three pages.
    const qint64 header = output->Position();
    if (dataSize_ > 0) {
        auto* file = dynamic_cast<TReplacingFileStream*>(output);
        if (file) {
            if (!file->AppendFile(dataFileName_))
                throw EWriteError(QStringLiteral("Stream write error"));
        } else {
            // Writing left the position at the end, so the copy rewinds first. It reads blocks of
            // at most 1 MiB, and an empty block ends it.
            data_->Seek(0, soFromBeginning);
            QByteArray block;
            for (;;) {
                block = data_->ReadByteArray(qint64(1) << 20);
                if (block.isEmpty()) break;
                WriteBuffer(block.constData(), block.size());
            }
        }
    }
    // The last records never went to the data file.
    WriteBuffer(pages_->Memory(), pages_->Size());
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
    // The stream is closed before its file is removed, as an open file cannot be deleted on every
    // platform. A second call does no harm: the name is empty by then.
    data_.reset();
    dataSize_ = 0;
    pages_.reset();
    index_ = QByteArray();
    if (!dataFileName_.isEmpty()) QFile::remove(dataFileName_);
    dataFileName_.clear();
}
