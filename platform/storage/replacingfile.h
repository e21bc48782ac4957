#pragma once
// A file written beside its target and put in the target's place only by Commit: until then
// the old file stays as it was, and a stream freed without Commit leaves nothing behind.
// Writes go straight to the file and are checked: a write that stops short (a full disk, a
// size limit) is seen, never taken for success.

#include "platform/core/streams.h"
#include "platform/storage/paths.h"

#include <memory>

class QSaveFile;

class TReplacingFileStream : public TStream {
public:
    // Creates the target's folder when missing unless told to refuse. Raises EFCreateError
    // with the reason when the file cannot be started (among them a read-only target).
    TReplacingFileStream(const QString& path, TMissingFolder folder);
    // Discards the file unless it was committed.
    ~TReplacingFileStream() override;

    // Opened for writing only: reads return -1.
    qint64 Read(void* buffer, qint64 count) override;
    // The bytes written; fewer than count after a failure, whose reason ErrorString tells.
    qint64 Write(const void* buffer, qint64 count) override;
    // Writes the whole of the file at path at the position, copied by the kernel where the
    // two file systems allow it. False after a failure (some of it may be written), whose
    // reason ErrorString tells.
    bool AppendFile(const QString& path);
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Size() const override;
    void SetSize(qint64 size) override;

    // Puts the file in the target's place. Raises EWriteError with the reason (the old
    // file then stays). Only once.
    void Commit();
    // Drops what was written; the old file stays.
    void Discard();
    bool IsOpen() const { return handle_ >= 0; }
    const QString& FileName() const { return path_; }
    QString ErrorString() const { return error_; }

private:
    QString path_;
    QString error_;
    std::unique_ptr<QSaveFile> file_;
    int handle_ = -1;
};
