#include "platform/storage/paths.h"

#include <QDir>
#include <QFileInfo>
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

QString WriteFileReplacing(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    // A rename would replace a read-only file; the user meant it to stay as it is.
    if (info.exists() && (!info.isFile() || IsReadOnlyFile(path)))
        return QStringLiteral("the file is not writable");
    const QString dir = info.absolutePath();
    if (!QDir().mkpath(dir)) return QStringLiteral("cannot create the folder %1").arg(dir);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    // Written here, not through QSaveFile::write: Qt takes a write that stops short (a full
    // disk, a file size limit) for success and would commit the truncated file.
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(file.handle(), data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const QString why = written < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                            : QStringLiteral("nothing could be written");
            file.cancelWriting();
            return why;
        }
        data += written;
        left -= written;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

QString DecodeSettingsText(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(view.data(), view.size());
}
