// Template files: a save replaces the old file only once the whole template is written,
// read-only files stay as they are, and Windows-style names find their files.

#include "template_fixtures.h"

#include "report/foundation/errors.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>

namespace {

TEST_F(TemplateTest, ASaveThatFailsMidwayLeavesTheOldFileWhole) {
    const QString path = FilePath(QStringLiteral("orders.rtm"));
    Template()->SetFileName(path);
    Template()->SaveToFile();
    const QByteArray old = ReadFileBytes(path);
    ASSERT_FALSE(old.isEmpty());

    // A layout whose template is far larger than the writes allowed.
    for (int i = 0; i < 300; ++i)
        TtsLabel::Make(report->GetBand(ppbtDetail, 0), QStringLiteral("Filler%1").arg(i), i);
    ASSERT_GT(SaveBytes(ftBinary).size(), 8 * old.size());
    report->SetModified(true);
    QString message;
    {
        FileSizeLimit limit(old.size() + 512);
        try {
            Template()->SaveToFile();
        } catch (const ETemplateSaveError& e) {
            message = e.Message();
        }
    }
    // The file is named, and no routine of ours.
    EXPECT_TRUE(message.startsWith(path + QStringLiteral(": Cannot write the file: ")))
        << message.toStdString();
    EXPECT_EQ(ReadFileBytes(path), old) << "the old template is whole";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("orders.rtm")})
        << "no half-written file is left behind";
    EXPECT_TRUE(report->Modified()) << "nothing was saved";

    // Without the limit the same save goes through.
    Template()->SaveToFile();
    EXPECT_EQ(ReadFileBytes(path), SaveBytes(ftBinary));
    EXPECT_FALSE(report->Modified());
}

TEST_F(TemplateTest, AReadOnlyFileIsNeverReplaced) {
    const QString path = FilePath(QStringLiteral("locked.rtm"));
    WriteFileBytes(path, "someone else's template");
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    Template()->SetFileName(path);
    report->SetModified(true);
    EXPECT_TRUE(Template()->GetReadOnly());
    try {
        Template()->SaveToFile();
        FAIL() << "saved";
    } catch (const ETemplateSaveError& e) {
        EXPECT_EQ(e.Message(), path + QStringLiteral(": File is read-only."));
    }
    EXPECT_EQ(ReadFileBytes(path), QByteArray("someone else's template"));
    EXPECT_TRUE(report->Modified());
    EXPECT_FALSE(report->InDesignState(pppcTemplateSaving));

    Template()->SetFileName(FilePath(QStringLiteral("free.rtm")));
    EXPECT_FALSE(Template()->GetReadOnly()) << "a file that does not exist yet";
}

TEST_F(TemplateTest, WindowsStyleNamesFindTheirFiles) {
    QString windowsName = FilePath(QStringLiteral("win.rtm"));
    windowsName.replace(QLatin1Char('/'), QLatin1Char('\\'));
    Template()->SetFileName(windowsName);
    Template()->SaveToFile();
    EXPECT_TRUE(QFile::exists(FilePath(QStringLiteral("win.rtm"))));
    const QByteArray before = Snapshot();
    ChangeLayout();
    Template()->LoadFromFile();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Template()->FileName(), windowsName) << "the name stays as the user gave it";
}

} // namespace
