#include "printing_test_support.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// QPrinter and QPainter need the application object for fonts and the print plugin.
class TGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QGuiApplication::instance()) app_ = new QGuiApplication(argc_, argv_);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    char name_[16] = "printing_tests";
    char* argv_[2] = {name_, nullptr};
    QGuiApplication* app_ = nullptr;
};

[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new TGuiEnvironment);

} // namespace

// libcups leaks a few strings each time Qt's print plugin marks the options of a queue made
// from a printer description.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_ppdCacheCreateWithPPD\n";
}

QList<QSizeF> PdfPageSizes(const QString& file) {
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromLatin1(pdf.readAll());
    // Qt writes each page object as "/Type /Page" followed by its media box.
    static const QRegularExpression page(
        QStringLiteral(R"(/Type /Page\b[^>]*?/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<QSizeF> sizes;
    for (const QRegularExpressionMatch& m : page.globalMatch(text))
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    return sizes;
}
