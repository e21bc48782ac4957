/*
 * Opens a form's text among the resources compiled into the program and, when asked, converts that
 * text into a binary stream in memory.
 */
#include "resources/forms/storedforms.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/streaming/textform.h"

#include <QFile>

QByteArray StoredFormText(const QString& resourceName) {
    // The upper-casing lets "TForm1" find TFORM1.txt.
    QFile file(QStringLiteral(":/forms/") + resourceName.toUpper() + QStringLiteral(".txt"));
    if (resourceName.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw EResNotFound(QStringLiteral("Resource %1 not found").arg(resourceName));
    return file.readAll();
}

QByteArray StoredFormBinary(const QString& resourceName) {
    TBytesStream text(StoredFormText(resourceName));
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    return binary.Bytes();
}
