/*
 * Moves bytes between callers, memory and files through one seekable interface. The base class
 * builds its size query, exact-count transfers and copying on the virtual Read, Write and Seek, so
 * a subclass needs little more than those three. Read and Write report short transfers by their
 * count, and the Buffer variants turn a short count into an exception. Memory streams keep their
 * own position beside a byte array, while file streams leave the position to QFile.
 */
#include "platform/core/streams.h"

#include "platform/core/exceptions.h"

#include <QDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------
// TStream

TStream::~TStream() = default;

qint64 TStream::Position() const {
    // Seeking by nothing from the current position changes nothing.
    return const_cast<TStream*>(this)->Seek(0, soFromCurrent);
}

qint64 TStream::Size() const {
    // The size is found by moving to the end and back, so the stream's position changes for a
    // moment even though the method is const.
    auto* self = const_cast<TStream*>(this);
    qint64 pos = self->Seek(0, soFromCurrent);
    qint64 size = self->Seek(0, soFromEnd);
    self->Seek(pos, soFromBeginning);
    return size;
}

void TStream::SetSize(qint64) {}

void TStream::ReadBuffer(void* buffer, qint64 count) {
    // A short read throws after the bytes it did get have been consumed; the position is not put
    // back.
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* buffer, qint64 count) {
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError(QStringLiteral("Stream write error"));
}

qint64 TStream::CopyFrom(TStream& source, qint64 count) {
    if (count <= 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // Copies go in pieces of 61440 bytes: a count of 100000 moves 61440, then 38560. An empty
    // source gives a count of 0 and skips the loop.
    constexpr qint64 kChunk = 0xF000;
    QByteArray buffer(static_cast<qsizetype>(std::min(count, kChunk)), Qt::Uninitialized);
    for (qint64 left = count; left > 0;) {
        qint64 n = std::min(left, kChunk);
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.constData(), n);
        left -= n;
    }
    return count;
}

QByteArray TStream::ReadByteArray(qint64 count) {
    if (count <= 0) return {};
    // Bounded by what is left, so that a huge count does not allocate for nothing.
    qint64 left = Size() - Position();
    // A position past the end makes left negative, which the clamp turns into 0. With 10 bytes
    // left, a count of 4 gives 4 and a count of 50 gives 10.
    QByteArray bytes(static_cast<qsizetype>(std::clamp<qint64>(left, 0, count)), Qt::Uninitialized);
    if (bytes.isEmpty()) return bytes;
    qint64 n = Read(bytes.data(), bytes.size());
    // Read may still deliver less than asked; cutting the array keeps uninitialised bytes from
    // reaching the caller.
    bytes.truncate(static_cast<qsizetype>(std::max<qint64>(n, 0)));
    return bytes;
}

// ---------------------------------------------------------------------------------------
// TMemoryStream

TMemoryStream::~TMemoryStream() = default;

qint64 TMemoryStream::Read(void* buffer, qint64 count) {
    if (position_ < 0 || count <= 0) return 0;
    // Negative when the position lies beyond the end, which the next check turns into an empty
    // read.
    qint64 n = std::min(count, Size() - position_);
    if (n <= 0) return 0;
    std::memcpy(buffer, data_.constData() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

qint64 TMemoryStream::Write(const void* buffer, qint64 count) {
    if (position_ < 0 || count <= 0) return 0;
    qint64 end = position_ + count;
    // With 10 bytes held and the position at 15, writing 5 bytes grows the data to 20, zeros bytes
    // 10 to 14 and copies into 15 to 19. A write that ends inside the data leaves the size alone.
    if (end > Size()) {
        // The copy below fills the new bytes; only a gap left by a seek past the end needs
        // the zeros SetSize would give.
        const qint64 old = Size();
        data_.resize(static_cast<qsizetype>(end));
        if (position_ > old)
            std::memset(data_.data() + old, 0, static_cast<size_t>(position_ - old));
    }
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

// Plain arithmetic without clamping, so the result may be negative or past the end. From the end
// of 100 bytes, an offset of -10 lands on 90.
qint64 ppSeekTarget(qint64 position, qint64 size, qint64 offset, TSeekOrigin origin) {
    switch (origin) {
    case soFromBeginning:
        return offset;
    case soFromCurrent:
        return position + offset;
    case soFromEnd:
        return size + offset;
    }
    return position;
}

qint64 TMemoryStream::Seek(qint64 offset, TSeekOrigin origin) {
    // A negative target is stored as it is; Read and Write then move nothing until a later seek.
    position_ = ppSeekTarget(position_, Size(), offset, origin);
    return position_;
}

void TMemoryStream::SetSize(qint64 size) {
    size = std::max<qint64>(size, 0);
    qint64 old = Size();
    data_.resize(static_cast<qsizetype>(size));
    // QByteArray leaves the bytes added by resize uninitialised, so they are cleared here.
    if (size > old) std::memset(data_.data() + old, 0, static_cast<size_t>(size - old));
    if (position_ > size) position_ = size;
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
    stream.SetPosition(0);
    qint64 count = stream.Size();
    // Sizing comes first because ReadBuffer writes straight into the array. It also pulls the
    // position back when the new contents are shorter: 50 becomes 20 after loading 20 bytes.
    SetSize(count);
    if (count != 0) stream.ReadBuffer(data_.data(), count);
}

void TMemoryStream::LoadFromFile(const QString& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TMemoryStream::SaveToStream(TStream& stream) const {
    if (!data_.isEmpty()) stream.WriteBuffer(data_.constData(), data_.size());
}

void TMemoryStream::SaveToFile(const QString& fileName) const {
    // Creation empties an existing file before the first byte is written.
    TFileStream stream(fileName, fmCreate);
    SaveToStream(stream);
}

// ---------------------------------------------------------------------------------------
// TFileStream

TFileStream::TFileStream(const QString& fileName, quint16 mode) : fileName_(fileName) {
    // Opened with open(2) because QFile empties a file it opens write-only.
    const bool create = (mode & fmCreate) == fmCreate;
    int flags = O_CLOEXEC;
    QIODevice::OpenMode qtMode = QIODevice::Unbuffered;
    if (create) {
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        qtMode |= QIODevice::ReadWrite;
    } else {
        // Only the low two bits choose the access, so share bits drop out: fmOpenRead with
        // fmShareDenyWrite is 0x20, which masks to 0 and opens read-only.
        switch (mode & 0x3) {
        case fmOpenWrite:
            flags |= O_WRONLY;
            qtMode |= QIODevice::WriteOnly;
            break;
        case fmOpenReadWrite:
            flags |= O_RDWR;
            qtMode |= QIODevice::ReadWrite;
            break;
        default:
            flags |= O_RDONLY;
            qtMode |= QIODevice::ReadOnly;
            break;
        }
    }
    const QByteArray path = QFile::encodeName(fileName);
    int fd = ::open(path.constData(), flags, 0666);
    // Saved at once, since later calls may overwrite errno.
    int error = errno;
    if (fd >= 0) {
        struct stat st {};
        // open(2) accepts a directory for reading, so it has to be refused separately.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            fd = -1;
            error = EISDIR;
        }
    }
    // On success file_ owns the descriptor and closes it; on failure it is still ours to close.
    if (fd >= 0 && !file_.open(fd, qtMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fd = -1;
        error = EIO;
    }
    if (fd < 0) {
        const QString text = QString::fromLocal8Bit(std::strerror(error));
        if (create)
            throw EFCreateError(
                QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, text));
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, text));
    }
}

TFileStream::~TFileStream() = default;

qint64 TFileStream::Read(void* buffer, qint64 count) {
    // Reading a write-only file yields 0 rather than an error, so ReadBuffer is what raises.
    // Errors from QFile, reported as -1, also become 0.
    if (count <= 0 || !file_.isReadable()) return 0;
    qint64 n = file_.read(static_cast<char*>(buffer), count);
    return std::max<qint64>(n, 0);
}

qint64 TFileStream::Write(const void* buffer, qint64 count) {
    if (count <= 0 || !file_.isWritable()) return 0;
    qint64 n = file_.write(static_cast<const char*>(buffer), count);
    return std::max<qint64>(n, 0);
}

qint64 TFileStream::Seek(qint64 offset, TSeekOrigin origin) {
    qint64 target = offset;
    if (origin == soFromCurrent)
        target += file_.pos();
    else if (origin == soFromEnd)
        target += file_.size();
    // The target is checked before QFile is touched, so a refused position leaves the old one in
    // force.
    if (target < 0 || !file_.seek(target)) return -1;
    return target;
}

qint64 TFileStream::Size() const {
    return file_.size();
}

void TFileStream::SetSize(qint64 size) {
    if (size < 0 || !file_.resize(size))
        throw EOSError(QStringLiteral("Cannot set the size of file \"%1\". %2")
                           .arg(fileName_, file_.errorString()));
    file_.seek(size);
}

// ---------------------------------------------------------------------------------------

QString GetTempFileName(const QString& prefix) {
    QTemporaryFile file(QDir::tempPath() + QLatin1Char('/') + prefix +
                        QStringLiteral("XXXXXX.tmp"));
    // Otherwise the file would be deleted when the local object goes out of scope.
    file.setAutoRemove(false);
    if (!file.open())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(file.fileTemplate(), file.errorString()));
    // The unique part of the name is chosen by open, so it can be asked for only afterwards.
    QString name = file.fileName();
    file.close();
    return name;
}
