#include "designer/core/fontsizes.h"

#include "report/foundation/fonts.h"
#include "report/foundation/language.h"
#include "report/foundation/valuerange.h"

namespace {

constexpr int kFontSize = 169;

} // namespace

std::optional<int> ppTypedFontSize(const QString& text, QString* refusal) {
    const QString typed = text.trimmed();
    // The size box takes what the font's Size takes, and says so in the same words.
    const TPropInfo& size = *TppFont::StaticClass()->FindProperty(QStringLiteral("Size"));
    const QString shown = ppGetLanguageText(kFontSize);
    bool number = false;
    const int value = typed.toInt(&number);
    QString why;
    if (number && ppPropertyTakes(nullptr, size, value, &why, shown)) return value;
    if (refusal) {
        TValueRange range;
        if (why.isEmpty() && size.Range(nullptr, range)) why = ppOutOfRangeText(shown, range);
        *refusal = why;
    }
    return std::nullopt;
}
