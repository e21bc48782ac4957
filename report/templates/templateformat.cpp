#include "report/templates/templateformat.h"

#include "platform/core/streams.h"
#include "report/foundation/errors.h"
#include "report/foundation/language.h"

#include <QByteArray>
#include <QScopeGuard>
#include <QtEndian>

namespace {

// The form of the stream that starts at position, if one does.
bool FormatAt(TStream& stream, qint64 position, TppFormatType& format) {
    if (position < 0 || position >= stream.Size()) return false;
    stream.SetPosition(position);
    const QByteArray head = stream.ReadByteArray(6);
    if (head == "object") {
        format = ftASCII;
        return true;
    }
    if (head.startsWith("TPF0")) {
        format = ftBinary;
        return true;
    }
    return false;
}

} // namespace

TppFormatType ppDetectTemplateFormat(TStream& stream, int& offset) {
    const qint64 saved = stream.Position();
    auto restore = qScopeGuard([&stream, saved] { stream.SetPosition(saved); });

    TppFormatType format = ftBinary;
    if (FormatAt(stream, offset, format)) return format;
    if (FormatAt(stream, 0, format)) {
        offset = 0;
        return format;
    }
    stream.SetPosition(0);
    const QByteArray first = stream.ReadByteArray(4);
    if (first.size() == 4) {
        const qint32 position = qFromLittleEndian<qint32>(first.constData());
        if (position > 0 && FormatAt(stream, position, format)) {
            offset = position;
            return format;
        }
    }
    throw EInvalidTemplateError(ppGetLanguageText(ppTextInvalidTemplateFormat));
}
