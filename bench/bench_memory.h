#pragma once
// Memory figures of the running process for the benchmark programs.

#include <QByteArray>
#include <QFile>

// A field of /proc/self/status ("VmRSS:" resident, "VmHWM:" peak), in MB.
inline double ProcMB(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}
