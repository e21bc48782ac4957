#include "platform/storage/paths.h"

#include "platform/core/exceptions.h"
#include "platform/storage/replacingfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

QString UserConfigDir() {
    const QString override = qEnvironmentVariable("RL_CONFIG_DIR");
    if (!override.isEmpty()) return QDir::cleanPath(override);
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative value.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/receipt-layout"));
}

QString MapPathSeparators(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString MapWindowsPath(const QString& path) {
    static const QString winsys = QStringLiteral("($WINSYS)");
    QString p = MapPathSeparators(path);
    if (p.startsWith(winsys, Qt::CaseInsensitive)) {
        QString rest = p.mid(winsys.size());
        while (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        return rest.isEmpty() ? UserConfigDir() : UserConfigDir() + QLatin1Char('/') + rest;
    }
    if (!p.isEmpty() && !p.contains(QLatin1Char('/')))
        return UserConfigDir() + QLatin1Char('/') + p;
    return p;
}

TFileStamp FileStampOf(const QString& path) {
    TFileStamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return stamp;
    stamp.Exists = true;
    stamp.Device = static_cast<std::uint64_t>(st.st_dev);
    stamp.Inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.Size = static_cast<std::int64_t>(st.st_size);
    stamp.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                       static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return stamp;
}

bool IsReadOnlyFile(const QString& path) {
    const QFileInfo info(path);
    // The owner's write bit counts as the read-only mark even for a user who may write anyway.
    return info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner));
}

QString WriteFileReplacing(const QString& path, const QByteArray& bytes, TMissingFolder folder) {
    try {
        TReplacingFileStream file(path, folder);
        if (file.Write(bytes.constData(), bytes.size()) != bytes.size()) return file.ErrorString();
        file.Commit();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

QString MissingFolderOf(const QString& fileName) {
    const QString path = MapPathSeparators(fileName);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    static const QRegularExpression foreign(QStringLiteral("^(?:[A-Za-z]:|//)"));
    if (foreign.match(path).hasMatch()) {
        // The name as stored, up to its last separator ("C:" for "C:x.rtm").
        const qsizetype end = slash >= 0 ? slash : path.indexOf(QLatin1Char(':')) + 1;
        return fileName.left(end);
    }
    if (slash < 0) return QDir::current().exists() ? QString() : QStringLiteral(".");
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    return QFileInfo(folder).isDir() ? QString() : fileName.left(slash == 0 ? 1 : slash);
}

QString UnreadableSettingsReason(const QString& path, const QString& readError) {
    if (QFileInfo(path).isDir()) return QStringLiteral("a folder of that name is in its place");
    return QStringLiteral("the file cannot be read (%1), and a new one would lose what it holds")
        .arg(readError);
}

QString DecodeSettingsText(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(view.data(), view.size());
}
