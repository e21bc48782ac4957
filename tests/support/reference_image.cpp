/*
 * Turns the drawing and its stored picture to grey, counts the pixels that are too far apart, and
 * fails the running test on a missing picture, a different size or a single such pixel.
 */
#include "tests/support/reference_image.h"

#include "rl_test_data.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <gtest/gtest.h>

QImage Grey(const QImage& image) {
    return image.convertToFormat(QImage::Format_Grayscale8);
}

void ExpectMatchesReference(const QImage& drawing, const QString& reference, int tolerance) {
    const QImage actual = Grey(drawing);
    const QString path = QStringLiteral(RL_TEST_DATA "/") + reference;
    if (qEnvironmentVariableIsSet("RL_UPDATE_REFERENCES")) actual.save(path);
    const QImage expected = Grey(QImage(path));
    ASSERT_FALSE(expected.isNull()) << path.toStdString();
    ASSERT_EQ(expected.size(), actual.size()) << path.toStdString();
    int off = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const uchar* a = actual.constScanLine(y);
        const uchar* e = expected.constScanLine(y);
        // uchar values promote to int, so the difference may be negative before abs. With
        // tolerance 40, 100 against 140 still passes and 100 against 141 counts.
        for (int x = 0; x < actual.width(); ++x)
            if (std::abs(a[x] - e[x]) > tolerance) ++off;
    }
    if (off > 0) {
        const QString saved = QDir::current().absoluteFilePath(
            QFileInfo(reference).completeBaseName() + QStringLiteral(".actual.png"));
        actual.save(saved);
        ADD_FAILURE() << off << " pixels differ from " << reference.toStdString()
                      << "; the drawing is in " << saved.toStdString();
    }
}
