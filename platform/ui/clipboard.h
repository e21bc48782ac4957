#pragma once
// The clipboard with the platform's numbered formats. Custom formats (registered by name)
// travel as their own MIME types beside the text. Between Open and Close every change
// joins one clipboard content, which replaces the old one at Close.

#include "platform/core/persistent.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QMimeData;

using TClipboardFormat = unsigned int;
constexpr TClipboardFormat CF_TEXT = 1;
constexpr TClipboardFormat CF_UNICODETEXT = 13;

// The same name (without regard to case) always gives the same number, from 0xC000 up.
TClipboardFormat RegisterClipboardFormat(const QString& name);
// The MIME type a format travels as.
QString ClipboardFormatMimeType(TClipboardFormat format);

class TClipboard : public TPersistent {
    RL_CLASS(TClipboard, TPersistent)
public:
    TClipboard();
    ~TClipboard() override;

    void Open();
    void Close();
    void Clear();
    bool HasFormat(TClipboardFormat format) const;
    QString AsText() const;
    void SetAsText(const QString& text);
    // The bytes of a format; empty when the clipboard holds none.
    QByteArray GetBuffer(TClipboardFormat format) const;
    void SetBuffer(TClipboardFormat format, const QByteArray& data);

private:
    const QMimeData* Current() const;
    QMimeData& Pending();
    void Commit();

    int openCount_ = 0;
    std::unique_ptr<QMimeData> pending_;
};

// The process's clipboard object (main thread only).
TClipboard* Clipboard();
