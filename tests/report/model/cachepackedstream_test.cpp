// The page cache's packed memory stream against a plain memory stream: the same bytes back
// through writes, reads, gaps and cuts across its 64 KB blocks, in far less memory for
// records that change a little from page to page.

#include "platform/core/streams.h"
#include "report/model/cache/cachepackedstream_p.h"

#include <gtest/gtest.h>
#include <random>

namespace {

QByteArray PackedAll(TStream& stream) {
    stream.SetPosition(0);
    return stream.ReadByteArray(stream.Size());
}

TEST(CachePackedStream, ReadsBackWhatAMemoryStreamWouldOverRandomEdits) {
    constexpr qint64 kBlock = TCachePackedStream::kBlockSize;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&](qint64 n) {
            return static_cast<qint64>(random() % static_cast<quint64>(n));
        };
        TCachePackedStream packed;
        TMemoryStream plain;
        for (int step = 0; step < 3000; ++step) {
            qint64 at = 0;
            switch (pick(8)) {
            case 0: // far back: a page generated again
                at = pick(std::max<qint64>(1, plain.Size()));
                break;
            case 1: // past the end: a gap of zeros
                at = plain.Size() + pick(2 * kBlock);
                break;
            default: // mostly at the end, as pages are saved
                at = std::max<qint64>(0, plain.Size() - pick(64));
                break;
            }
            const qint64 length = 1 + pick(step % 50 == 0 ? 3 * kBlock : 300);
            QByteArray bytes(length, '\0');
            for (char& c : bytes)
                c = static_cast<char>(pick(4) == 0 ? pick(256) : step % 7);
            if (step % 97 == 0) {
                const qint64 size = pick(plain.Size() + kBlock);
                packed.SetSize(size);
                plain.SetSize(size);
            } else {
                packed.Seek(at, soFromBeginning);
                plain.Seek(at, soFromBeginning);
                ASSERT_EQ(packed.Write(bytes.constData(), length), length);
                plain.Write(bytes.constData(), length);
            }
            ASSERT_EQ(packed.Size(), plain.Size()) << "step " << step;
            const qint64 from = pick(plain.Size() + 10);
            const qint64 count = pick(2 * kBlock);
            packed.Seek(from, soFromBeginning);
            plain.Seek(from, soFromBeginning);
            ASSERT_EQ(packed.ReadByteArray(count), plain.ReadByteArray(count)) << "step " << step;
            ASSERT_EQ(packed.Position(), plain.Position());
        }
        EXPECT_EQ(PackedAll(packed), plain.Bytes());
        EXPECT_EQ(packed.Seek(-3, soFromEnd), plain.Size() - 3);
        EXPECT_EQ(packed.Seek(2, soFromCurrent), plain.Size() - 1);
    }
}

// 20,000 pages of 400-byte records in which a record number and a position change.
TEST(CachePackedStream, PageRecordsTakeAFractionOfTheirSize) {
    TCachePackedStream packed;
    QByteArray record(400, '\0');
    for (int i = 0; i < record.size(); ++i)
        record[i] = static_cast<char>(i % 13 == 0 ? i : 0);
    for (int page = 0; page < 20000; ++page) {
        std::memcpy(record.data() + 8, &page, sizeof page);
        const int position = page * 37 % 250000;
        std::memcpy(record.data() + 200, &position, sizeof position);
        packed.WriteBuffer(record.constData(), record.size());
    }
    EXPECT_EQ(packed.Size(), 400 * 20000);
    EXPECT_LT(packed.MemoryUsed(), packed.Size() / 10);
    // A page from the start, after the writer has moved on.
    packed.Seek(400 * 17, soFromBeginning);
    const QByteArray back = packed.ReadByteArray(400);
    int page = 0;
    std::memcpy(&page, back.constData() + 8, sizeof page);
    EXPECT_EQ(page, 17);
}

} // namespace
