// Appending a whole file to a replacing file: by the kernel's copy on one file system, by
// reading and writing from another; a failure is told and leaves the old file.

#include "platform/storage/replacingfile.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

QByteArray ReplacingFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteReplacingFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Bytes that differ from block to block, so that a block copied twice or skipped shows.
QByteArray Pattern(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 4093);
    return bytes;
}

// Where the appended file lies: beside the target, or on another file system (memory),
// which the kernel's copy refuses, so the bytes go through reading and writing.
struct TAppendSource {
    const char* name;
    bool otherFileSystem;
};

class AppendFile : public ::testing::TestWithParam<TAppendSource> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        if (GetParam().otherFileSystem) {
            if (!QDir(QStringLiteral("/dev/shm")).exists()) GTEST_SKIP() << "no /dev/shm";
            sourceDir_ =
                std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/rl-append-XXXXXX"));
            ASSERT_TRUE(sourceDir_->isValid());
        }
    }

public:
    QString Target() const { return dir_.filePath(QStringLiteral("target.bin")); }
    QString Source(const QByteArray& bytes) const {
        const QString path =
            (sourceDir_ ? *sourceDir_ : dir_).filePath(QStringLiteral("source.bin"));
        WriteReplacingFileBytes(path, bytes);
        return path;
    }

protected:
    QTemporaryDir dir_;
    std::unique_ptr<QTemporaryDir> sourceDir_;
};

TEST_P(AppendFile, WritesTheWholeFileAtThePosition) {
    // Several of the fallback's blocks and a part of one; and a file with nothing in it.
    for (const qsizetype size : {qsizetype(3 << 20) + 517, qsizetype(0)}) {
        SCOPED_TRACE(size);
        WriteReplacingFileBytes(Target(), "old");
        const QByteArray content = Pattern(size);
        const QString source = Source(content);
        TReplacingFileStream stream(Target(), TMissingFolder::Refuse);
        ASSERT_EQ(stream.Write("head", 4), 4);
        ASSERT_TRUE(stream.AppendFile(source)) << stream.ErrorString().toStdString();
        ASSERT_EQ(stream.Write("tail", 4), 4);
        EXPECT_EQ(stream.Seek(0, soFromCurrent), 8 + size);
        stream.Commit();
        EXPECT_EQ(ReplacingFileBytes(Target()), "head" + content + "tail");
        // The source is only read.
        EXPECT_EQ(ReplacingFileBytes(source), content);
    }
}

TEST_P(AppendFile, AFailureIsToldAndTheOldFileStays) {
    struct Case {
        const char* name;
        std::function<QString(AppendFile&)> source;
        bool full;
    };
    const Case cases[] = {
        {"missing source", [](AppendFile& t) { return t.Target() + QStringLiteral(".none"); },
         false},
        {"full disk", [](AppendFile& t) { return t.Source(Pattern(3 << 20)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteReplacingFileBytes(Target(), "old");
        const QString source = c.source(*this);
        {
            TReplacingFileStream stream(Target(), TMissingFolder::Refuse);
            std::unique_ptr<FileSizeLimit> limit;
            if (c.full) limit = std::make_unique<FileSizeLimit>(1 << 20);
            EXPECT_FALSE(stream.AppendFile(source));
            limit.reset();
            EXPECT_FALSE(stream.ErrorString().isEmpty());
        }
        EXPECT_EQ(ReplacingFileBytes(Target()), "old");
        EXPECT_EQ(QDir(dir_.path())
                      .entryList(QDir::Files | QDir::Hidden)
                      .filter(QStringLiteral("target")),
                  QStringList{"target.bin"});
    }
    TReplacingFileStream closed(Target(), TMissingFolder::Refuse);
    closed.Discard();
    EXPECT_FALSE(closed.AppendFile(Source("x")));
    EXPECT_EQ(closed.ErrorString(), QStringLiteral("the file is closed"));
}

INSTANTIATE_TEST_SUITE_P(Sources, AppendFile,
                         ::testing::Values(TAppendSource{"SameFileSystem", false},
                                           TAppendSource{"OtherFileSystem", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
