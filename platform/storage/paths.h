#pragma once
// Where settings live on this system, and how the Windows-style names that the stored
// settings use map onto it.

#include <QByteArray>
#include <QString>
#include <cstdint>

// The per-user folder for our settings: $RL_CONFIG_DIR when set (tests point it at a
// scratch folder), else $XDG_CONFIG_HOME or ~/.config, then "receipt-layout".
QString UserConfigDir();

// A Windows-style path with "\" between its parts as a path of this system ("/").
QString MapPathSeparators(const QString& path);

// "($WINSYS)" (any letter case) stands for UserConfigDir(); "\" becomes "/". A bare file
// name lands in UserConfigDir(), as profile files do; any other path is kept.
QString MapWindowsPath(const QString& path);

// Identity of a file's current contents, so a reader notices that another object or
// program replaced it.
struct TFileStamp {
    bool Exists = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    bool operator==(const TFileStamp&) const = default;
};
TFileStamp FileStampOf(const QString& path);

// The file exists and may not be written: it lacks the owner's write permission (the
// read-only mark), or this user may not write it.
bool IsReadOnlyFile(const QString& path);

// What a write does when the file's folder is not there: settings files make their own
// folder; a file the user names (a template, an export, a printed file) goes only where a
// folder already is. Every writer says which it is.
enum class TMissingFolder {
    Create,
    Refuse
};

// Replaces the file through a temporary file and a rename, so a failed write never leaves
// half a file. Returns an explanation on failure, empty on success.
QString WriteFileReplacing(const QString& path, const QByteArray& bytes, TMissingFolder folder);

// The folder of a stored file name ("\" or "/" between its parts) that is not on this
// system, as the name gives it, or empty when the folder is there. A drive letter ("C:") or
// a network share ("\\server") is never there: stored from Windows, such a name would
// otherwise be read as a folder below the current one.
QString MissingFolderOf(const QString& fileName);

// Why a settings file that is there could not be read, as the reason a write of it is
// refused (writing would drop what it holds): a folder in its place, or the read's error.
QString UnreadableSettingsReason(const QString& path, const QString& readError);

// Text of a settings file: UTF-8 (a leading BOM skipped), else read as Latin-1 so that
// files from older systems still load.
QString DecodeSettingsText(const QByteArray& bytes);
