#include "designer/core/fontsizes.h"

#include "platform/graphics/graphics.h"
#include "report/foundation/language.h"

namespace {

constexpr int kFontSize = 169;
constexpr int kOutOfRange = 1251; // "<name> must lie between <minimum> and <maximum>."

} // namespace

std::optional<int> ppTypedFontSize(const QString& text, QString* refusal) {
    const QString typed = text.trimmed();
    bool number = false;
    const int size = typed.toInt(&number);
    if (number && size >= 1 && size <= TFont::MaxSize) return size;
    if (refusal)
        *refusal =
            ppFormatLanguageText(kOutOfRange, {ppGetLanguageText(kFontSize), QString::number(1),
                                               QString::number(TFont::MaxSize)});
    return std::nullopt;
}
