#pragma once
// TppArchiveDevice ("ArchiveFile"): keeps the generated pages themselves, each as a
// component stream, in a file with an index. Layout (32-bit signed little-endian integers):
// H = 4 + 8 n at offset 0; n index entries (record offset from the start of the page
// data, AbsolutePageNo); from H the page records one after the other, each "TPF0" and one
// TppPage object record. Until the job is complete the index stays in memory and the
// records go, in blocks, to a temporary "arc" file.

#include "report/engine/devices/filedevice.h"
#include "report/foundation/language.h"

#include <memory>

class TFileStream;
class TMemoryStream;

class TppArchiveDevice : public TppFileDevice {
    RL_CLASS(TppArchiveDevice, TppFileDevice)
public:
    explicit TppArchiveDevice(TComponent* owner);

    static QString ClassDeviceName() { return QStringLiteral("ArchiveFile"); }
    static QString DefaultExt() { return QStringLiteral("raf"); }
    static QString FileFilter() { return QStringLiteral("Archive files|*.RAF|All files|*.*"); }
    static QString Description() { return ppGetLanguageText(34); }

    // Only the last page keeps its outline (on at creation).
    bool OutlineOnLastPageOnly() const { return outlineOnLastPageOnly_; }
    void SetOutlineOnLastPageOnly(bool value) { outlineOnLastPageOnly_ = value; }
    // The temporary page data file of the running job.
    QString DataFileName() const { return dataFileName_; }
    // The largest page data offset the index can hold (a signed 32-bit integer); lowered
    // by tests.
    qint64 MaxDataOffset() const { return maxDataOffset_; }
    void SetMaxDataOffset(qint64 value) { maxDataOffset_ = value; }
    // The bytes of records gathered in memory before they go to the data file; lowered by
    // tests.
    qint64 PageBlockSize() const { return pageBlockSize_; }
    void SetPageBlockSize(qint64 value) { pageBlockSize_ = value; }

    void StartJob() override;
    void ReceivePage(TppPage* page) override;
    void EndJob() override;

protected:
    void AbortOutput() override;

private:
    void WritePage(TppPage* page);
    void FlushPages();
    void FinishArchive();
    void DropDataFile();

    bool outlineOnLastPageOnly_ = true;
    QString dataFileName_;
    std::unique_ptr<TFileStream> data_;
    // The bytes of page data in the data file.
    qint64 dataSize_ = 0;
    // The records that follow in the data, gathered so that the data file is written in
    // large blocks; its memory is kept from one block to the next.
    std::unique_ptr<TMemoryStream> pages_;
    // The index entries, written only when the archive is complete: 8 bytes a page.
    QByteArray index_;
    qint64 maxDataOffset_;
    // About a megabyte: few writes, and little memory whatever the page count.
    qint64 pageBlockSize_ = qint64(1) << 20;
};
