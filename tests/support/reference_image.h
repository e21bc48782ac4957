#pragma once
// Drawings compared with their reference pictures in tests/data: both as 8-bit grey, a
// pixel counts as different beyond the tolerance. With RL_UPDATE_REFERENCES set the drawing
// first becomes the new reference. A drawing that differs is saved as
// "<name>.actual.png" in the working folder and fails the test.

#include <QImage>
#include <QString>

QImage Grey(const QImage& image);

// reference: the path below tests/data, such as "designer/ruler-inches.png".
void ExpectMatchesReference(const QImage& drawing, const QString& reference, int tolerance = 40);
// The same in colour, for pictures whose colours matter (a pixel differs when one of its
// red, green, blue or alpha values is beyond the tolerance); the reference keeps them.
void ExpectMatchesColourReference(const QImage& drawing, const QString& reference,
                                  int tolerance = 40);
