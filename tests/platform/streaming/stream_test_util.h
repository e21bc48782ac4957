#pragma once

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "platform/streaming/filer.h"
#include "platform/streaming/textform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>

// A short string: its length byte and bytes.
inline QByteArray Str(const QByteArray& s) {
    return char(s.size()) + s;
}

inline QByteArray Bytes(std::initializer_list<int> bytes) {
    QByteArray out;
    for (int b : bytes)
        out += static_cast<char>(b);
    return out;
}

inline QByteArray WriteBinary(TComponent* component) {
    TMemoryStream ms;
    WriteComponentToStream(ms, component);
    return ms.Bytes();
}

inline QByteArray BinaryToText(const QByteArray& binary) {
    TBytesStream in(binary);
    TMemoryStream out;
    ObjectBinaryToText(in, out);
    return out.Bytes();
}

inline QByteArray TextToBinary(const QByteArray& text) {
    TBytesStream in(text);
    TMemoryStream out;
    ObjectTextToBinary(in, out);
    return out.Bytes();
}

// Reads the text form into root; each error offered to the reader's hook is noted in errors
// and answered with handle. The message of the error that ended the read, else empty.
inline QString ReadNotingErrors(TComponent* root, const QByteArray& text, bool handle,
                                QStringList& errors) {
    TBytesStream in(TextToBinary(text));
    TReader reader(in);
    reader.OnError = [&](TReader&, const QString& message, bool& handled) {
        errors << message;
        handled = handle;
    };
    try {
        reader.ReadRootComponent(root);
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}
