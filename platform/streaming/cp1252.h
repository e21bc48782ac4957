#pragma once
// The single-byte code page of stored strings (Windows-1252). Every byte decodes; the five
// bytes the code page leaves undefined map to the control characters of the same value, so
// bytes survive a decode and encode unchanged.

#include <QByteArray>
#include <QString>

QString Cp1252ToString(const char* data, qsizetype size);
QString Cp1252ToString(const QByteArray& bytes);
// Characters the code page lacks become "?".
QByteArray StringToCp1252(const QString& text);
// Whether every character of text has a byte in the code page.
bool IsCp1252Representable(const QString& text);
