/*
 * Maps numbered clipboard formats to MIME types and gathers changes before they reach Qt's
 * clipboard. Writers open a session, fill pending_ and close it; sessions nest, and the outermost
 * Close publishes the content. Readers see pending_ first, so a session reads its own changes.
 */
#include "platform/ui/clipboard.h"

#include "platform/core/exceptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <map>
#include <mutex>

RL_DEFINE_CLASS(TClipboard) {}

namespace {

struct TFormatTable {
    std::mutex Lock;
    std::map<QString, TClipboardFormat> ByName; // lower-case name
    std::map<TClipboardFormat, QString> Names;
    TClipboardFormat Next = 0xC000;
};

TFormatTable& Formats() {
    static TFormatTable table;
    return table;
}

QClipboard* SystemClipboard() {
    // The cast also fails for a QCoreApplication without a GUI, which has no clipboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw EInvalidOperation(QStringLiteral("Cannot open clipboard: no application object"));
    return QGuiApplication::clipboard();
}

} // namespace

TClipboardFormat RegisterClipboardFormat(const QString& name) {
    if (name.isEmpty()) return 0;
    auto& t = Formats();
    std::lock_guard guard(t.Lock);
    const QString key = name.toLower();
    // "Html" and "HTML" share one number; Names keeps the spelling registered first.
    if (auto it = t.ByName.find(key); it != t.ByName.end()) return it->second;
    const TClipboardFormat format = t.Next++;
    t.ByName[key] = format;
    t.Names[format] = name;
    return format;
}

QString ClipboardFormatMimeType(TClipboardFormat format) {
    if (format == CF_TEXT || format == CF_UNICODETEXT) return QStringLiteral("text/plain");
    auto& t = Formats();
    std::lock_guard guard(t.Lock);
    auto it = t.Names.find(format);
    if (it == t.Names.end()) return QString();
    // Numbers depend on the order of registration within a process, so the name is what travels,
    // in lower case whichever spelling came first.
    return QStringLiteral("application/x-receipt-layout-") + it->second.toLower();
}

TClipboard* Clipboard() {
    static TClipboard* clipboard = NewObject<TClipboard>();
    return clipboard;
}

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() = default;

void TClipboard::Open() {
    // Called for its check: it throws before the count rises, so a failed Open needs no Close.
    SystemClipboard();
    ++openCount_;
}

void TClipboard::Close() {
    if (openCount_ == 0) return;
    // Inside an outer Open, SetAsText takes the count from 1 to 2 and back to 1, so nothing is
    // published until the outer Close.
    if (--openCount_ == 0) Commit();
}

const QMimeData* TClipboard::Current() const {
    if (pending_) return pending_.get();
    return SystemClipboard()->mimeData();
}

QMimeData& TClipboard::Pending() {
    SystemClipboard();
    // The first change of an open session starts an empty content, as emptying the
    // clipboard does.
    if (!pending_) pending_ = std::make_unique<QMimeData>();
    return *pending_;
}

void TClipboard::Commit() {
    if (!pending_) return;
    // After the release pending_ is null: readers go back to the system clipboard and the next
    // change starts empty.
    SystemClipboard()->setMimeData(pending_.release()); // the clipboard takes it
}

void TClipboard::Clear() {
    Open();
    // A new object, not Pending(), so that what this session has gathered is dropped as well.
    pending_ = std::make_unique<QMimeData>();
    Close();
}

bool TClipboard::HasFormat(TClipboardFormat format) const {
    const QMimeData* data = Current();
    if (!data) return false;
    if (format == CF_TEXT || format == CF_UNICODETEXT) return data->hasText();
    const QString mime = ClipboardFormatMimeType(format);
    return !mime.isEmpty() && data->hasFormat(mime);
}

QString TClipboard::AsText() const {
    const QMimeData* data = Current();
    return data ? data->text() : QString();
}

void TClipboard::SetAsText(const QString& text) {
    Open();
    Pending().setText(text);
    Close();
}

QByteArray TClipboard::GetBuffer(TClipboardFormat format) const {
    const QMimeData* data = Current();
    if (!data) return QByteArray();
    // Both text formats give UTF-8 bytes, CF_UNICODETEXT included; SetBuffer expects the same.
    if (format == CF_TEXT || format == CF_UNICODETEXT) return data->text().toUtf8();
    const QString mime = ClipboardFormatMimeType(format);
    return mime.isEmpty() ? QByteArray() : data->data(mime);
}

void TClipboard::SetBuffer(TClipboardFormat format, const QByteArray& data) {
    const QString mime = ClipboardFormatMimeType(format);
    // Checked before Open, so the throw leaves the open count as it was.
    if (mime.isEmpty())
        throw EInvalidOperation(QStringLiteral("Unknown clipboard format %1").arg(format));
    Open();
    if (format == CF_TEXT || format == CF_UNICODETEXT)
        Pending().setText(QString::fromUtf8(data));
    else
        Pending().setData(mime, data);
    Close();
}
