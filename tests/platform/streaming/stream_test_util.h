#pragma once

#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "platform/streaming/textform.h"

#include <QByteArray>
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
