#pragma once
// A temporary file of the page-state cache seen through one window of memory. The records
// of a page lie together and are written and read in order, so the window turns thousands
// of small writes into one; a write that cannot be flushed fails as the record's write.

#include "platform/core/streams.h"

#include <QByteArray>
#include <memory>

class TCacheFileStream : public TStream {
public:
    explicit TCacheFileStream(const QString& fileName);
    ~TCacheFileStream() override;

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Size() const override;
    void SetSize(qint64 size) override;

private:
    // Writes a changed window out; false when the file would not take it all.
    bool Flush();
    // Makes the window start at position, filled from the file.
    bool Load(qint64 position);

    std::unique_ptr<TFileStream> file_;
    qint64 fileSize_ = 0;
    qint64 position_ = 0;
    QByteArray window_;
    qint64 windowStart_ = 0;
    qint64 windowLength_ = 0;
    bool dirty_ = false;
};
