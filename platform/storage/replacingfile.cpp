/*
 * Writes a file through QSaveFile, which collects the bytes in a temporary file and renames it
 * over the target on commit. The constructor refuses unsuitable targets and opens that file;
 * Write, AppendFile, Seek and SetSize then work on its descriptor directly. handle_ is the shared
 * open state: Commit and Discard set it to -1, after which Write and AppendFile fail and Size
 * gives 0. Commit does not look at error_, so a caller must check the result of its writes before
 * committing.
 */
#include "platform/storage/replacingfile.h"

#include "platform/core/exceptions.h"
#include "platform/storage/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Large enough that a file of pages goes in few calls; the kernel may copy less.
constexpr size_t kCopyChunk = size_t(1) << 30;
constexpr size_t kCopyBlock = size_t(1) << 20;

QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

TReplacingFileStream::TReplacingFileStream(const QString& path, TMissingFolder folder)
    : path_(path) {
    const QFileInfo info(path);
    // A rename would replace a read-only file; the user meant it to stay as it is.
    if (info.exists() && (!info.isFile() || IsReadOnlyFile(path)))
        throw EFCreateError(QStringLiteral("the file is not writable"));
    const QString dir = info.absolutePath();
    // Tested before mkpath, which would create the folder; mkpath also returns true for a folder
    // that is already there.
    if (folder == TMissingFolder::Refuse && !QFileInfo(dir).isDir())
        throw EFCreateError(QStringLiteral("the folder %1 does not exist").arg(dir));
    if (!QDir().mkpath(dir))
        throw EFCreateError(QStringLiteral("cannot create the folder %1").arg(dir));
    file_ = std::make_unique<QSaveFile>(path);
    // Unbuffered, since Write uses the descriptor directly and QSaveFile must hold no bytes of its
    // own that could land out of order.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFCreateError(file_->errorString());
    handle_ = file_->handle();
}

TReplacingFileStream::~TReplacingFileStream() {
    Discard();
}

qint64 TReplacingFileStream::Read(void*, qint64) {
    return -1;
}

qint64 TReplacingFileStream::Write(const void* buffer, qint64 count) {
    if (handle_ < 0) {
        error_ = QStringLiteral("the file is closed");
        return count > 0 ? 0 : count;
    }
    const char* data = static_cast<const char*>(buffer);
    qint64 done = 0;
    // The kernel may take part of a request: of 100 bytes 60 may go first, and the next pass asks
    // for the other 40 from data + 60. An interrupted call (EINTR) wrote nothing and is repeated.
    while (done < count) {
        const ssize_t written = ::write(handle_, data + done, static_cast<size_t>(count - done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error_ = written < 0 ? SystemError() : QStringLiteral("nothing could be written");
            break;
        }
        done += written;
    }
    return done;
}

bool TReplacingFileStream::AppendFile(const QString& path) {
    if (handle_ < 0) {
        error_ = QStringLiteral("the file is closed");
        return false;
    }
    const int source = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        error_ = SystemError();
        return false;
    }
    auto close = qScopeGuard([source] { ::close(source); });
    off_t offset = 0;
    for (;;) {
        // The call advances offset and the target's position but not the source's own, so after a
        // break the read loop below carries on at offset with nothing lost or doubled.
        const ssize_t copied = ::copy_file_range(source, &offset, handle_, nullptr, kCopyChunk, 0);
        if (copied > 0) continue;
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0 && errno != EXDEV && errno != ENOSYS && errno != EINVAL &&
            errno != EOPNOTSUPP) {
            error_ = SystemError();
            return false;
        }
        // Another file system, a kernel without the call, or the end: some file systems
        // report an end early, so the end is confirmed by reading.
        break;
    }
    std::unique_ptr<char[]> block(new char[kCopyBlock]);
    for (;;) {
        const ssize_t read = ::pread(source, block.get(), kCopyBlock, offset);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            error_ = SystemError();
            return false;
        }
        if (read == 0) return true;
        if (Write(block.get(), read) != read) return false;
        offset += read;
    }
}

qint64 TReplacingFileStream::Seek(qint64 offset, TSeekOrigin origin) {
    if (handle_ < 0) return -1;
    const int whence = origin == soFromBeginning ? SEEK_SET
                       : origin == soFromCurrent ? SEEK_CUR
                                                 : SEEK_END;
    return ::lseek(handle_, static_cast<off_t>(offset), whence);
}

qint64 TReplacingFileStream::Size() const {
    struct stat st {};
    if (handle_ < 0 || ::fstat(handle_, &st) != 0) return 0;
    return st.st_size;
}

void TReplacingFileStream::SetSize(qint64 size) {
    if (handle_ < 0 || ::ftruncate(handle_, static_cast<off_t>(size)) != 0)
        throw EWriteError(QStringLiteral("Stream write error"));
    // ftruncate leaves the position alone; this makes later writes go on at the new end.
    Seek(0, soFromEnd);
}

void TReplacingFileStream::Commit() {
    if (handle_ < 0) throw EWriteError(QStringLiteral("the file is closed"));
    // Cleared first because commit closes the descriptor whether or not it succeeds.
    handle_ = -1;
    if (!file_->commit()) {
        const QString why = file_->errorString();
        file_.reset();
        throw EWriteError(why);
    }
    file_.reset();
}

void TReplacingFileStream::Discard() {
    handle_ = -1;
    // Nothing is left to cancel after Commit or an earlier Discard, so the destructor can call
    // this in either case.
    if (!file_) return;
    file_->cancelWriting();
    file_.reset();
}
