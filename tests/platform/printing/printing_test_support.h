#pragma once
// Shared helpers of the printing tests.

#include <QList>
#include <QSizeF>
#include <QString>

// The page sizes of a PDF file in points, in page order.
QList<QSizeF> PdfPageSizes(const QString& file);
