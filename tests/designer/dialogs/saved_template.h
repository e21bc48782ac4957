#pragma once
// A report saved as its template is (the report and what it holds, in the component stream)
// and read back by the independent Python reader.

#include "platform/core/streams.h"
#include "platform/streaming/filer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

inline QByteArray SavedTemplate(TComponent* report) {
    TMemoryStream binary;
    {
        TWriter writer(binary, 4096);
        writer.SetRoot(report->Owner() ? report->Owner() : report);
        writer.WriteSignature();
        writer.WriteComponent(report);
        writer.WriteListEnd();
        writer.FlushBuffer();
    }
    return QByteArray(static_cast<const char*>(binary.Memory()),
                      static_cast<qsizetype>(binary.Size()));
}

// The reader's lines for the objects of cls: name, then the properties' values.
inline QStringList ReadTemplate(const QByteArray& bytes, const QString& cls,
                                const QStringList& properties) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.rtm"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    file.close();
    QProcess reader;
    reader.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral(RL_TEST_SOURCE_DIR "/read_template.py"), path, cls} +
                     properties);
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << reader.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(reader.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
