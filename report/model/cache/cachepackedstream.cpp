/*
 * Presents a growing row of 64 KB blocks as one seekable byte stream. Read and Write cut a request
 * at block borders and fetch the pieces through Block, which keeps two blocks unpacked and hands
 * the one unused longest to Close for packing. A block's newest bytes are in its open copy once
 * that is dirty, otherwise in packed_, where an empty entry stands for zeros. SetSize drops or
 * blanks what lies past a new end so that this stays true.
 */
#include "report/model/cache/cachepackedstream_p.h"

#include <algorithm>
#include <cstring>

TCachePackedStream::~TCachePackedStream() = default;

void TCachePackedStream::Close(Open& open) {
    if (open.Index < 0) return;
    if (open.Dirty) {
        // A block of zeros is stored as an empty array, which Block turns back into 64 KB of zeros
        // without unpacking.
        const bool zeros =
            std::all_of(open.Bytes.cbegin(), open.Bytes.cend(), [](char c) { return c == 0; });
        // Fast compression: a block is packed once a few hundred pages.
        QByteArray packed = zeros ? QByteArray() : qCompress(open.Bytes, 1);
        // qCompress leaves room for the worst case: keep only what it wrote.
        packed_[static_cast<size_t>(open.Index)] = QByteArray(packed.constData(), packed.size());
    }
    open = Open{};
}

// The returned reference holds until a later call needs its slot, so callers copy their part
// before asking for another block.
QByteArray& TCachePackedStream::Block(qint64 index, bool writing) {
    Open* slot = nullptr;
    for (Open& open : open_)
        if (open.Index == index) slot = &open;
    if (!slot) {
        // An unused slot has Used 0 and so goes first. With blocks 0 and 1 open at Used 1 and 2, a
        // request for block 2 closes block 0.
        slot = &*std::min_element(open_.begin(), open_.end(),
                                  [](const Open& a, const Open& b) { return a.Used < b.Used; });
        Close(*slot);
        // Grow before taking the reference below: a resize may move the entries and leave it
        // dangling.
        if (static_cast<size_t>(index) >= packed_.size())
            packed_.resize(static_cast<size_t>(index) + 1);
        const QByteArray& packed = packed_[static_cast<size_t>(index)];
        slot->Bytes = packed.isEmpty() ? QByteArray(kBlockSize, '\0') : qUncompress(packed);
        // Packed by this stream; anything else would mean memory was overwritten.
        if (slot->Bytes.size() != kBlockSize) slot->Bytes = QByteArray(kBlockSize, '\0');
        slot->Index = index;
    }
    slot->Used = ++clock_;
    if (writing && !slot->Dirty) {
        // The open copy is the block now; it is packed again when it closes.
        packed_[static_cast<size_t>(index)] = QByteArray();
        slot->Dirty = true;
    }
    return slot->Bytes;
}

qint64 TCachePackedStream::Read(void* buffer, qint64 count) {
    if (position_ < 0 || count <= 0) return 0;
    const qint64 n = std::min(count, size_ - position_);
    if (n <= 0) return 0;
    auto* out = static_cast<char*>(buffer);
    for (qint64 done = 0; done < n;) {
        const qint64 at = position_ + done;
        const qint64 offset = at % kBlockSize;
        // With position_ 65530 and 10 bytes wanted, the first pass takes 6 bytes from the end of
        // block 0, the second 4 bytes from the start of block 1.
        const qint64 part = std::min(n - done, kBlockSize - offset);
        const QByteArray& block = Block(at / kBlockSize, false);
        std::memcpy(out + done, block.constData() + offset, static_cast<size_t>(part));
        done += part;
    }
    position_ += n;
    return n;
}

// Writing may start past the end: blocks skipped on the way have empty entries and read as zeros.
qint64 TCachePackedStream::Write(const void* buffer, qint64 count) {
    if (position_ < 0 || count <= 0) return 0;
    const auto* in = static_cast<const char*>(buffer);
    for (qint64 done = 0; done < count;) {
        const qint64 at = position_ + done;
        const qint64 offset = at % kBlockSize;
        const qint64 part = std::min(count - done, kBlockSize - offset);
        QByteArray& block = Block(at / kBlockSize, true);
        std::memcpy(block.data() + offset, in + done, static_cast<size_t>(part));
        done += part;
    }
    position_ += count;
    size_ = std::max(size_, position_);
    return count;
}

qint64 TCachePackedStream::Seek(qint64 offset, TSeekOrigin origin) {
    position_ = ppSeekTarget(position_, size_, offset, origin);
    return position_;
}

void TCachePackedStream::SetSize(qint64 size) {
    size = std::max<qint64>(size, 0);
    if (size < size_) {
        // What lies beyond the new end reads as zeros when the stream grows again.
        const qint64 blocks = (size + kBlockSize - 1) / kBlockSize;
        // Open copies past the end are dropped without Close, which would store them into entries
        // that are about to be cut off.
        for (Open& open : open_)
            if (open.Index >= blocks) open = Open{};
        if (static_cast<size_t>(blocks) < packed_.size())
            packed_.resize(static_cast<size_t>(blocks));
        // The block holding the new end stays, so its tail is blanked. A size of 70000 keeps 2
        // blocks and clears block 1 from offset 4464.
        if (const qint64 offset = size % kBlockSize) {
            QByteArray& block = Block(size / kBlockSize, true);
            std::memset(block.data() + offset, 0, static_cast<size_t>(kBlockSize - offset));
        }
    }
    size_ = size;
    if (position_ > size_) position_ = size_;
}

qint64 TCachePackedStream::MemoryUsed() const {
    qint64 total = 0;
    for (const QByteArray& packed : packed_)
        total += packed.size();
    for (const Open& open : open_)
        total += open.Bytes.size();
    return total;
}
