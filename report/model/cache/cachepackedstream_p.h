#pragma once
// The page-state records in memory, packed. Records of neighbouring pages differ in a few
// bytes, so each block of 64 KB is kept compressed once the cache has moved on from it; the
// two blocks used last stay open for the records being written and read.

#include "platform/core/streams.h"

#include <QByteArray>
#include <array>
#include <vector>

class TCachePackedStream : public TStream {
public:
    static constexpr qint64 kBlockSize = 64 * 1024;

    TCachePackedStream() = default;
    ~TCachePackedStream() override;

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    // The bytes the stream holds, as a memory stream would.
    qint64 Size() const override { return size_; }
    // Keeps the position unless it would lie beyond the new end; new bytes are zero.
    void SetSize(qint64 size) override;

    // The memory the blocks take, packed and open.
    qint64 MemoryUsed() const;

protected:
    qint64 position_ = 0;

private:
    struct Open {
        qint64 Index = -1;
        QByteArray Bytes;
        bool Dirty = false;
        quint64 Used = 0;
    };
    // The block at index, open (unpacked); the one used longest ago is packed to make room.
    QByteArray& Block(qint64 index, bool writing);
    void Close(Open& open);

    // Packed blocks; an empty one holds zeros only.
    std::vector<QByteArray> packed_;
    std::array<Open, 2> open_;
    quint64 clock_ = 0;
    qint64 size_ = 0;
};
