/*
 * Checks the behaviour that memory and file streams share, then what is particular to each, and
 * last the creation of temporary files. The shared tests take a StreamKind as parameter; its
 * factory builds a stream, which the test then drives through the TStream interface alone. Tests
 * of file streams let the stream go out of scope before they read the file back through a separate
 * QFile, so they see what really reached the disk. Position is the state to watch: many steps
 * depend on where the step before left it.
 */
#include "platform/core/streams.h"

#include "platform/core/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// An unreadable file yields a marker text instead of an empty array, so it can't pass for an
// existing file that is empty.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    return f.readAll();
}

// WriteOnly truncates, so the file ends up holding exactly these bytes. A failed ASSERT_TRUE
// leaves just this function, which must therefore return void; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The behaviour both kinds of stream share, run against each of them.
struct StreamKind {
    const char* name;
    // Gets the fixture's temporary folder. The memory kind ignores it, the file kind puts its file
    // there.
    std::function<std::unique_ptr<TStream>(const QString& dir)> make;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const StreamKind& c, std::ostream* os) {
    *os << c.name;
}

class StreamContract : public testing::TestWithParam<StreamKind> {
protected:
    // The file kind creates the same path on each call, so a second Make() in one test would empty
    // the file of the first stream. The stream is a local of the test and is gone before dir_
    // deletes the folder.
    std::unique_ptr<TStream> Make() { return GetParam().make(dir_.path()); }
    QTemporaryDir dir_;
};

TEST_P(StreamContract, WritingBeyondTheEndFillsTheGapWithZeros) {
    auto s = Make();
    s->WriteByteArray("ab");
    // The write left the position at 2, so 2 + 3 = 5. Seeking past the end is allowed and by
    // itself adds no bytes: the size stays 2 until the next write.
    EXPECT_EQ(s->Seek(3, soFromCurrent), 5);
    EXPECT_EQ(s->Size(), 2);
    s->WriteByteArray("z");
    EXPECT_EQ(s->Size(), 6);
    EXPECT_EQ(s->Position(), 6);
    s->SetPosition(0);
    // Two letters, three zeros for positions 2 to 4, then the z. The length 6 is passed explicitly
    // because the literal contains zero bytes, at which a plain conversion would stop.
    EXPECT_EQ(s->ReadByteArray(100), QByteArray("ab\0\0\0z", 6));
}

TEST_P(StreamContract, ReadingBeyondTheEndGivesNothingAndShortReadsGiveWhatIsThere) {
    auto s = Make();
    s->WriteByteArray("hello");
    s->SetPosition(9);
    // Filled with a known letter so that bytes the stream must not touch can be recognised
    // afterwards.
    char buf[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(s->Read(buf, 4), 0);
    EXPECT_EQ(s->Position(), 9);
    EXPECT_EQ(s->Size(), 5);

    s->SetPosition(3);
    EXPECT_EQ(s->Read(buf, 8), 2);
    // Only "lo" was left to read from position 3; the third byte is still the filler, so a short
    // read leaves the rest of the buffer alone.
    EXPECT_EQ(QByteArray(buf, 3), QByteArray("lox"));
    EXPECT_EQ(s->Position(), 5);

    s->SetPosition(3);
    // The request is far larger than the contents; the result has to be cut to the two bytes that
    // exist.
    EXPECT_EQ(s->ReadByteArray(1 << 30), QByteArray("lo"));
}

TEST_P(StreamContract, SeekOrigins) {
    auto s = Make();
    s->WriteByteArray("0123456789");
    struct Case {
        qint64 offset;
        TSeekOrigin origin;
        qint64 expected;
    };
    // The rows run in order on one stream, and the soFromCurrent rows start where the row above
    // ended: 2 + 3 = 5, then 5 - 1 = 4. With ten bytes, -3 from the end is 7 and +4 is 14, beyond
    // the end. Reordering the rows changes the expected values.
    const Case cases[] = {
        {2, soFromBeginning, 2}, {3, soFromCurrent, 5}, {-1, soFromCurrent, 4},
        {-3, soFromEnd, 7},      {4, soFromEnd, 14},    {0, soFromBeginning, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " from " << c.origin);
        EXPECT_EQ(s->Seek(c.offset, c.origin), c.expected);
        EXPECT_EQ(s->Position(), c.expected);
    }
    // Each digit equals its own offset, so the byte read shows directly which position was used.
    s->SetPosition(7);
    char c = 0;
    s->ReadBuffer(&c, 1);
    EXPECT_EQ(c, '7');
}

TEST_P(StreamContract, SetSizeTruncatesAndExtendsWithZeros) {
    auto s = Make();
    s->WriteByteArray("abcdef");
    s->SetSize(3);
    EXPECT_EQ(s->Size(), 3);
    EXPECT_EQ(s->Position(), 3); // was beyond the new end
    // The position after growing isn't checked here because the two kinds differ: a memory stream
    // keeps it, a file stream moves to the new end.
    s->SetSize(5);
    EXPECT_EQ(s->Size(), 5);
    s->SetPosition(0);
    EXPECT_EQ(s->ReadByteArray(10), QByteArray("abc\0\0", 5));
    s->SetSize(0);
    EXPECT_EQ(s->Size(), 0);
    EXPECT_EQ(s->Position(), 0);
}

TEST_P(StreamContract, ReadBufferRaisesOnAShortReadAndCopyFromCopiesWholeOrPart) {
    auto s = Make();
    s->WriteByteArray("abc");
    s->SetPosition(1);
    char buf[4];
    try {
        // Two bytes remain after position 1, so a request for four can't be met. Read would return
        // 2 here; ReadBuffer raises instead.
        s->ReadBuffer(buf, 4);
        ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    s->ReadBuffer(buf, 0); // nothing asked, nothing missing

    TMemoryStream whole;
    s->SetPosition(2);
    // A count of 0 means the whole source. Copying from the current position 2 would have given
    // just "c".
    EXPECT_EQ(whole.CopyFrom(*s, 0), 3); // from the start, whatever the position
    EXPECT_EQ(whole.Bytes(), QByteArray("abc"));

    TMemoryStream part;
    s->SetPosition(1);
    EXPECT_EQ(part.CopyFrom(*s, 2), 2);
    EXPECT_EQ(part.Bytes(), QByteArray("bc"));
    s->SetPosition(1);
    // A count other than 0 starts at the current position and must be met in full: two bytes
    // remain, three are asked.
    EXPECT_THROW(part.CopyFrom(*s, 3), EReadError);
}

TEST_P(StreamContract, CopyFromSpansSeveralChunks) {
    auto s = Make();
    QByteArray big(200000, Qt::Uninitialized);
    // The first term alone repeats every 256 bytes, so swapped or doubled blocks could go
    // unnoticed. The second term shifts the pattern: bytes 65536 apart differ by 5 or 6 modulo
    // 256.
    for (int i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 251);
    TBytesStream source(big);
    EXPECT_EQ(s->CopyFrom(source, 0), big.size());
    s->SetPosition(0);
    // Asks for one byte more than was copied, so surplus bytes at the end would show up too.
    EXPECT_EQ(s->ReadByteArray(big.size() + 1), big);
}

// The last argument turns each kind's name into the suffix of the test name; GoogleTest wants
// these unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Streams, StreamContract,
    testing::Values(StreamKind{"Memory",
                               [](const QString&) -> std::unique_ptr<TStream> {
                                   return std::make_unique<TMemoryStream>();
                               }},
                    StreamKind{"File",
                               [](const QString& dir) -> std::unique_ptr<TStream> {
                                   return std::make_unique<TFileStream>(dir + "/contract.bin",
                                                                        fmCreate);
                               }}),
    [](const testing::TestParamInfo<StreamKind>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Memory streams

TEST(TMemoryStreamTest, SetSizeKeepsAPositionInsideAndNegativePositionsMoveNothing) {
    TMemoryStream s;
    s.WriteByteArray("abcdef");
    s.SetPosition(2);
    s.SetSize(10);
    // Position 2 lies inside both the size 10 and the size 4, so neither change moves it. It would
    // be pulled back only if it lay beyond the new end.
    EXPECT_EQ(s.Position(), 2);
    s.SetSize(4);
    EXPECT_EQ(s.Position(), 2);

    // 2 - 5 = -3 is stored as it is and not raised to 0. While the position is negative, Read and
    // Write transfer nothing and return 0, and WriteBuffer turns that short write into an
    // exception.
    EXPECT_EQ(s.Seek(-5, soFromCurrent), -3);
    char c;
    EXPECT_EQ(s.Read(&c, 1), 0);
    EXPECT_EQ(s.Write("x", 1), 0);
    EXPECT_THROW(s.WriteBuffer("x", 1), EWriteError);
    EXPECT_EQ(s.Bytes(), QByteArray("abcd"));
}

TEST(TMemoryStreamTest, WritesThatGrowItKeepEveryByteAndAGapPastTheEndIsZero) {
    TMemoryStream s;
    QByteArray expected;
    // Pieces of uneven sizes, so that growth falls inside a piece as well as between two.
    for (int i = 0; i < 300; ++i) {
        // Sizes run 1, 38, 75 and so on, wrapping at 700, and the letter changes with each piece,
        // so a byte lost or moved while growing alters the result.
        const QByteArray piece(1 + (i * 37) % 700, static_cast<char>('a' + i % 26));
        EXPECT_EQ(s.Write(piece.constData(), piece.size()), piece.size());
        expected += piece;
    }
    EXPECT_EQ(s.Bytes(), expected);
    EXPECT_EQ(s.Position(), expected.size());

    // Shrinking keeps the old bytes in the array's memory: none of them may come back.
    s.SetSize(2);
    s.SetPosition(6);
    s.WriteByteArray("xy");
    // The size is 2 and the write starts at 6, so bytes 2 to 5 are the gap and must be zero
    // although letters stood there before.
    EXPECT_EQ(s.Bytes(), expected.left(2) + QByteArray(4, '\0') + "xy");
    s.SetSize(3);
    // Growing by SetSize must clear as well: the "xy" at bytes 6 and 7 lies in the stretch that is
    // cut off and then regained.
    s.SetSize(8);
    EXPECT_EQ(s.Bytes(), expected.left(2) + QByteArray(6, '\0'));
}

TEST(TMemoryStreamTest, LoadAndSaveUseTheWholeContents) {
    TBytesStream source("0123456789");
    source.SetPosition(6);
    TMemoryStream m;
    m.WriteByteArray("old contents that are longer");
    m.SetPosition(4);
    // Loading takes all ten bytes although the source stands at 6, and drops the 28 old ones. The
    // target's position 4 survives because it is inside the new size.
    m.LoadFromStream(source);
    EXPECT_EQ(m.Bytes(), QByteArray("0123456789"));
    EXPECT_EQ(m.Position(), 4);
    EXPECT_EQ(QByteArray(static_cast<const char*>(m.Memory()), 3), QByteArray("012"));

    TMemoryStream target;
    target.WriteByteArray(">");
    // Saving ignores the position of m but writes at the position of the target, hence after the
    // ">".
    m.SaveToStream(target);
    EXPECT_EQ(target.Bytes(), QByteArray(">0123456789"));

    QTemporaryDir dir;
    const QString path = dir.filePath("m.bin");
    m.SaveToFile(path);
    EXPECT_EQ(FileBytes(path), QByteArray("0123456789"));
    TMemoryStream back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Bytes(), m.Bytes());

    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
}

// ---------------------------------------------------------------------------------------
// File streams

class TFileStreamTest : public testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir_;
};

TEST_F(TFileStreamTest, OpenModesKeepOrReplaceContentsAndLimitAccess) {
    struct Case {
        const char* what;
        quint16 mode;
        bool canRead;
        bool canWrite;
        QByteArray contentsAfterOpen;
    };
    const Case cases[] = {
        {"read", fmOpenRead, true, false, "existing"},
        {"read deny write", fmOpenRead | fmShareDenyWrite, true, false, "existing"},
        {"write", fmOpenWrite, false, true, "existing"},
        {"read write exclusive", fmOpenReadWrite | fmShareExclusive, true, true, "existing"},
        {"create", fmCreate, true, true, ""},
        {"create deny none", fmCreate | fmShareDenyNone, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Path("modes.txt");
        // Rewritten for each row, because the rows that write or create change the file.
        WriteFile(path, "existing");
        {
            TFileStream s(path, c.mode);
            EXPECT_EQ(s.FileName(), path);
            EXPECT_EQ(s.Size(), c.contentsAfterOpen.size());
            char buf[3] = {};
            // The create rows have just emptied the file, so they read 0 bytes although reading is
            // allowed.
            EXPECT_EQ(s.Read(buf, 3), c.canRead && !c.contentsAfterOpen.isEmpty() ? 3 : 0);
            // Rewinds so that the write overwrites the beginning: "existing" becomes "NEWsting",
            // and an emptied file becomes "NEW".
            s.SetPosition(0);
            EXPECT_EQ(s.Write("NEW", 3), c.canWrite ? 3 : 0);
            if (!c.canWrite) {
                EXPECT_THROW(s.WriteBuffer("NEW", 3), EWriteError);
            }
        }
        QByteArray expected = c.contentsAfterOpen;
        if (c.canWrite) expected = "NEW" + expected.mid(3);
        EXPECT_EQ(FileBytes(path), expected);
    }
}

TEST_F(TFileStreamTest, FailuresNameTheFileAndTheSystemsReason) {
    const QString missing = Path("missing.txt");
    const QString noDir = Path("no/such/dir.txt");
    struct Case {
        const char* what;
        QString path;
        quint16 mode;
        bool create;
        QString message;
    };
    const Case cases[] = {
        {"open missing", missing, fmOpenRead, false,
         QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing)},
        {"open missing for writing", missing, fmOpenReadWrite, false,
         QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing)},
        {"create in missing folder", noDir, fmCreate, true,
         QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(noDir)},
        {"open a folder", dir_.path(), fmOpenRead, false,
         QStringLiteral("Cannot open file \"%1\". Is a directory").arg(dir_.path())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            TFileStream s(c.path, c.mode);
            ADD_FAILURE() << "no exception";
        } catch (const EFCreateError& e) {
            // The handler that runs tells whether creating or opening failed, and the row's flag
            // must agree with it.
            EXPECT_TRUE(c.create);
            EXPECT_EQ(e.Message(), c.message);
        } catch (const EFOpenError& e) {
            EXPECT_FALSE(c.create);
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    EXPECT_FALSE(QFile::exists(missing)); // opening never creates
}

TEST_F(TFileStreamTest, SetSizeChangesTheFileAndMovesToTheNewEnd) {
    const QString path = Path("size.bin");
    {
        TFileStream s(path, fmCreate);
        s.WriteByteArray("abcdef");
        s.SetPosition(1);
        s.SetSize(8);
        // Unlike a memory stream, which would have stayed at 1, the file stream moves to the new
        // end. The next write therefore lands at offset 8 and makes the file nine bytes long.
        EXPECT_EQ(s.Position(), 8);
        s.WriteByteArray("!");
    }
    EXPECT_EQ(FileBytes(path), QByteArray("abcdef\0\0!", 9));
    {
        TFileStream s(path, fmOpenRead);
        // The stream was opened for reading, so the size can't be changed; the check after the
        // block confirms that the file kept its nine bytes.
        EXPECT_THROW(s.SetSize(2), EOSError);
        EXPECT_EQ(s.Seek(-1, soFromBeginning), -1);
    }
    EXPECT_EQ(QFileInfo(path).size(), 9);
}

TEST(GetTempFileNameTest, CreatesAnEmptyUniqueFileInTheTemporaryFolder) {
    // The function creates the file and doesn't just invent a name, so the first name is already
    // taken when the second is chosen.
    const QString a = GetTempFileName("arc");
    const QString b = GetTempFileName("arc");
    EXPECT_NE(a, b);
    for (const QString& name : {a, b}) {
        SCOPED_TRACE(name.toStdString());
        QFileInfo info(name);
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        EXPECT_TRUE(info.fileName().startsWith("arc"));
        EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        // These files lie in the system's temporary folder, which no QTemporaryDir cleans up.
        QFile::remove(name);
    }
}

} // namespace
