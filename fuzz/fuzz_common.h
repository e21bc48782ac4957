#pragma once

#include <QByteArray>

class TSampleRoot;

// Reads a binary stream of the many-object convention into a fresh root, with errors
// handled or not, and checks that what was read writes and reads again.
void ReadAndRewrite(const QByteArray& binary, bool handleErrors);
QByteArray FuzzBinaryToText(const QByteArray& binary);
QByteArray FuzzTextToBinary(const QByteArray& text);
void InitFuzzing();
