#pragma once
// Byte streams: the abstract TStream, memory streams and file streams.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

enum TSeekOrigin {
    soFromBeginning = 0,
    soFromCurrent = 1,
    soFromEnd = 2,
    soBeginning = soFromBeginning,
    soCurrent = soFromCurrent,
    soEnd = soFromEnd
};

// Where a seek from origin by offset lands, for a stream at position of that size.
qint64 ppSeekTarget(qint64 position, qint64 size, qint64 offset, TSeekOrigin origin);

class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream();

    // Both return the number of bytes moved, which may be less than count.
    virtual qint64 Read(void* buffer, qint64 count) = 0;
    virtual qint64 Write(const void* buffer, qint64 count) = 0;
    // The new position from the beginning.
    virtual qint64 Seek(qint64 offset, TSeekOrigin origin) = 0;

    qint64 Position() const;
    void SetPosition(qint64 position) { Seek(position, soFromBeginning); }
    virtual qint64 Size() const;
    virtual void SetSize(qint64 size);

    // Raise EReadError/EWriteError unless all count bytes move.
    void ReadBuffer(void* buffer, qint64 count);
    void WriteBuffer(const void* buffer, qint64 count);
    // Copies count bytes from the source's position; count <= 0 copies the whole source
    // from its start. Returns the number of bytes copied.
    qint64 CopyFrom(TStream& source, qint64 count);

    // Up to count bytes from the position (fewer at the end).
    QByteArray ReadByteArray(qint64 count);
    void WriteByteArray(const QByteArray& bytes) { WriteBuffer(bytes.constData(), bytes.size()); }
};

// Grows as it is written. The position may lie beyond the end: a read there returns no
// bytes, a write there fills the gap with zeros.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Size() const override { return data_.size(); }
    // Keeps the position unless it would lie beyond the new end; new bytes are zero.
    void SetSize(qint64 size) override;

    void* Memory() { return data_.data(); }
    const void* Memory() const { return data_.constData(); }
    const QByteArray& Bytes() const { return data_; }
    void Clear();

    // Replaces the contents with the whole of stream; the position is kept.
    void LoadFromStream(TStream& stream);
    void LoadFromFile(const QString& fileName);
    // Writes the whole contents, whatever the position.
    void SaveToStream(TStream& stream) const;
    void SaveToFile(const QString& fileName) const;

protected:
    QByteArray data_;
    qint64 position_ = 0;
};

// A memory stream that starts with the given bytes.
class TBytesStream : public TMemoryStream {
public:
    explicit TBytesStream(const QByteArray& bytes = {}) { data_ = bytes; }
};

// File open modes; a share mode may be or-ed in and is ignored.
enum : quint16 {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00
};

class TFileStream : public TStream {
public:
    // fmCreate makes the file (emptying an existing one) and opens it for reading and
    // writing. Raises EFCreateError or EFOpenError.
    TFileStream(const QString& fileName, quint16 mode);
    ~TFileStream() override;

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    // -1 for a position before the beginning, which leaves the position as it was.
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Size() const override;
    // Truncates or extends with zeros; the position moves to the new end.
    void SetSize(qint64 size) override;

    const QString& FileName() const { return fileName_; }

private:
    QString fileName_;
    QFile file_;
};

// Creates an empty file with a unique name that begins with prefix in the temporary
// folder and returns its path. Raises EFCreateError.
QString GetTempFileName(const QString& prefix);
