#include "designer/core/fontsizes.h"

#include "report/foundation/fonts.h"
#include "report/foundation/language.h"
#include "report/foundation/valuerange.h"

#include <cmath>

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
    // No whole number is refused with the range, as a number outside it is.
    if (ppPropertyTakes(nullptr, size, number ? value : std::nan(""), refusal, shown)) return value;
    return std::nullopt;
}
