// Template files: a save replaces the old file only once the whole template is written,
// read-only files stay as they are, Windows-style names find their files, and a name whose
// folder is not on this system is refused without a folder made for it.

#include "template_fixtures.h"

#include "report/foundation/errors.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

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

TEST_F(TemplateTest, ANameWhoseFolderIsNotHereIsRefusedAndNoFolderIsMade) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    // Such a folder below the current one is no drive: the name still is refused.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("C:/Receipts/Layouts")));
    const struct {
        QString File;
        QString Folder; // named in the error
    } cases[] = {
        {QStringLiteral("C:\\Receipts\\Layouts\\rptReceipt01.rtm"),
         QStringLiteral("C:\\Receipts\\Layouts")},
        {QStringLiteral("c:rptReceipt01.rtm"), QStringLiteral("c:")},
        {QStringLiteral("\\\\server\\share\\rptReceipt01.rtm"),
         QStringLiteral("\\\\server\\share")},
        {QStringLiteral("missing\\deeper\\rptReceipt01.rtm"), QStringLiteral("missing\\deeper")},
        {FilePath(QStringLiteral("gone/rptReceipt01.rtm")), FilePath(QStringLiteral("gone"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        Template()->SetFileName(c.File);
        report->SetModified(true);
        try {
            Template()->SaveToFile();
            ADD_FAILURE() << "saved";
        } catch (const ETemplateSaveError& e) {
            EXPECT_EQ(e.Message(), c.File + QStringLiteral(": The folder ") + c.Folder +
                                       QStringLiteral(" does not exist."));
        }
        EXPECT_TRUE(report->Modified());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("C:")});
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("C:/Receipts/Layouts"))).isEmpty());

    // A folder that is here takes the file, under a relative name as under its full one.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("here")));
    for (const QString& name : {QStringLiteral("here\\a.rtm"),
                                FilePath(QStringLiteral("here/b.rtm")), QStringLiteral("c.rtm")}) {
        Template()->SetFileName(name);
        Template()->SaveToFile();
    }
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("here"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("a.rtm"), QStringLiteral("b.rtm")}));
    EXPECT_TRUE(QFile::exists(FilePath(QStringLiteral("c.rtm"))));
}

} // namespace
