/*
 * Buffers a file behind one movable window of memory. Read and Write work at position_ inside the
 * window; when the position falls outside, Flush writes changed bytes out and the window is moved,
 * with Load filling it for a read. A write only marks the window dirty, so a full disk may show up
 * later, at the next move or in SetSize.
 */
#include "report/model/cache/cachefilestream_p.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <cstring>

namespace {
// Both the buffer's size and the most that one Load reads: 262144 bytes.
constexpr qint64 kWindowSize = 256 * 1024;
} // namespace

// The buffer may stay uninitialized because windowLength_, not its capacity, says how many bytes
// are valid.
TCacheFileStream::TCacheFileStream(const QString& fileName)
    : file_(std::make_unique<TFileStream>(fileName, fmCreate)),
      window_(kWindowSize, Qt::Uninitialized) {}

// The file dies with the stream (the manager deletes it), so the window is not written out.
TCacheFileStream::~TCacheFileStream() = default;

bool TCacheFileStream::Flush() {
    if (!dirty_ || windowLength_ == 0) {
        dirty_ = false;
        return true;
    }
    if (file_->Seek(windowStart_, soFromBeginning) != windowStart_) return false;
    // On a short write the window stays dirty and in place, so its bytes are not lost and a later
    // Flush tries them again.
    if (file_->Write(window_.constData(), windowLength_) != windowLength_) return false;
    fileSize_ = std::max(fileSize_, windowStart_ + windowLength_);
    dirty_ = false;
    return true;
}

bool TCacheFileStream::Load(qint64 position) {
    // The window may be moved only once its changes are out, otherwise they would be overwritten
    // by the bytes read next.
    if (!Flush()) return false;
    windowStart_ = position;
    windowLength_ = 0;
    if (position < fileSize_ && file_->Seek(position, soFromBeginning) == position)
        windowLength_ = std::max<qint64>(
            0, file_->Read(window_.data(), std::min(kWindowSize, fileSize_ - position)));
    return true;
}

qint64 TCacheFileStream::Size() const {
    // Bytes that are still only in the window count too: 48 bytes written to a new file give 48
    // before any flush.
    return std::max(fileSize_, windowStart_ + windowLength_);
}

qint64 TCacheFileStream::Seek(qint64 offset, TSeekOrigin origin) {
    qint64 target = offset;
    if (origin == soFromCurrent)
        target += position_;
    else if (origin == soFromEnd)
        target += Size();
    // A negative target leaves the position alone; one beyond the end is accepted.
    if (target < 0) return -1;
    position_ = target;
    return target;
}

qint64 TCacheFileStream::Read(void* buffer, qint64 count) {
    auto* out = static_cast<char*>(buffer);
    qint64 total = 0;
    while (count > 0 && position_ < Size()) {
        if (position_ < windowStart_ || position_ >= windowStart_ + windowLength_) {
            // An empty window after a load means the file gave nothing; stopping here keeps the
            // loop from spinning.
            if (!Load(position_) || windowLength_ == 0) break;
        }
        qint64 n = std::min(count, windowStart_ + windowLength_ - position_);
        std::memcpy(out + total, window_.constData() + (position_ - windowStart_), size_t(n));
        position_ += n;
        total += n;
        count -= n;
    }
    return total;
}

qint64 TCacheFileStream::Write(const void* buffer, qint64 count) {
    const auto* in = static_cast<const char*>(buffer);
    qint64 total = 0;
    while (count > 0) {
        // The window grows only without gaps, so it always mirrors one run of the file.
        bool fits = position_ >= windowStart_ && position_ <= windowStart_ + windowLength_ &&
                    position_ < windowStart_ + kWindowSize;
        if (!fits) {
            // When the old window cannot be written, the loop ends and the caller gets the smaller
            // count of bytes taken so far.
            if (!Flush()) break;
            windowStart_ = position_;
            windowLength_ = 0;
        }
        qint64 offset = position_ - windowStart_;
        // A write across the window's end is split: 100 bytes at offset 262100 put 44 into this
        // window, and the other 56 start the next one.
        qint64 n = std::min(count, kWindowSize - offset);
        std::memcpy(window_.data() + offset, in + total, size_t(n));
        windowLength_ = std::max(windowLength_, offset + n);
        dirty_ = true;
        position_ += n;
        total += n;
        count -= n;
    }
    return total;
}

void TCacheFileStream::SetSize(qint64 size) {
    // Pending bytes go out first, so the resize works on a file that already holds them.
    if (!Flush())
        throw EWriteError(
            QStringLiteral("Cannot write the cache file \"%1\"").arg(file_->FileName()));
    file_->SetSize(size);
    fileSize_ = size;
    if (windowStart_ + windowLength_ > size)
        windowLength_ = std::max<qint64>(0, size - windowStart_);
    position_ = std::min(position_, size);
}
