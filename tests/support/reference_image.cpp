#include "tests/support/reference_image.h"

#include "rl_test_data.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <gtest/gtest.h>

QImage Grey(const QImage& image) {
    return image.convertToFormat(QImage::Format_Grayscale8);
}

namespace {

// Saves the drawing beside the test and fails with the number of pixels that differ.
void ReportDifference(const QImage& actual, const QString& reference, int off) {
    if (off == 0) return;
    const QString saved = QDir::current().absoluteFilePath(QFileInfo(reference).completeBaseName() +
                                                           QStringLiteral(".actual.png"));
    actual.save(saved);
    ADD_FAILURE() << off << " pixels differ from " << reference.toStdString()
                  << "; the drawing is in " << saved.toStdString();
}

} // namespace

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
        for (int x = 0; x < actual.width(); ++x)
            if (std::abs(a[x] - e[x]) > tolerance) ++off;
    }
    ReportDifference(actual, reference, off);
}

void ExpectMatchesColourReference(const QImage& drawing, const QString& reference, int tolerance) {
    const QImage actual = drawing.convertToFormat(QImage::Format_ARGB32);
    const QString path = QStringLiteral(RL_TEST_DATA "/") + reference;
    if (qEnvironmentVariableIsSet("RL_UPDATE_REFERENCES")) actual.save(path);
    const QImage expected = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(expected.isNull()) << path.toStdString();
    ASSERT_EQ(expected.size(), actual.size()) << path.toStdString();
    int off = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x)
            if (std::abs(qRed(a[x]) - qRed(e[x])) > tolerance ||
                std::abs(qGreen(a[x]) - qGreen(e[x])) > tolerance ||
                std::abs(qBlue(a[x]) - qBlue(e[x])) > tolerance ||
                std::abs(qAlpha(a[x]) - qAlpha(e[x])) > tolerance)
                ++off;
    }
    ReportDifference(actual, reference, off);
}
