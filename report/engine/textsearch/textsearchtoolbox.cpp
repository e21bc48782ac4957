/*
 * Supplies the text routines of a search: the line height of a text command, text widths, finding
 * in plain and rich text, and replacing. The toolbox methods keep no state; the only shared state
 * is the registered toolbox pointer, which GetToolbox prefers to the built-in one. FindText
 * answers positions counted from 1, with 0 for no match.
 */
#include "report/engine/textsearch/textsearchtoolbox.h"

#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/richtext/richedit.h"
#include "report/components/plaintext.h"
#include "report/foundation/errors.h"
#include "report/foundation/units.h"
#include "report/model/devices/device.h"
#include "report/model/draw/drawtext.h"

#include <cmath>
#include <cstdlib>

namespace {

// The literal's closing null is an element of the array too, so the loops skip it. The underscore
// is not listed, so foo is not a whole word in foo_bar.
constexpr char16_t kDelimiters[] = u" \".',?;:()!@#$%^&*-+={}[]/~`|\\";

// Borrowed, never freed here; null selects the built-in toolbox.
const TppTextSearchToolbox* registeredToolbox = nullptr;

} // namespace

bool TppTextSearchToolbox::IsDelimiter(QChar c) {
    for (char16_t d : kDelimiters)
        if (d && c == QChar(d)) return true;
    return false;
}

void TppTextSearchToolbox::FillDelimiters(TStrings* list) const {
    list->Clear();
    for (char16_t d : kDelimiters)
        if (d) list->Add(QString(QChar(d)));
}

// Accepts the measured height within a tenth of the font's. For a font height of 20, a measured 21
// is kept, while 23 is off by 0.15 and gives 20. The test for a positive height also prevents a
// division by zero.
int TppTextSearchToolbox::ChooseLineHeight(int measured, int fontLineHeight) {
    if (fontLineHeight > 0 &&
        std::abs(measured - fontLineHeight) / static_cast<double>(fontLineHeight) <= 0.1)
        return measured;
    return fontLineHeight;
}

int TppTextSearchToolbox::CalculateLineHeight(TppDrawText* drawCommand, TCanvas* canvas,
                                              double verticalScale) const {
    if (!canvas || !canvas->Font())
        throw ESearchError(QStringLiteral("TppTextMetrics.CalculateLineHeight: Must assign "
                                          "current canvas before calling this routine."));
    // The measuring borrows the caller's canvas font, so its settings are copied here and put back
    // before the result is returned.
    TOwned<TFont> saved(new TFont());
    saved->Assign(canvas->Font());
    TFont* font = canvas->Font();
    font->Assign(drawCommand->Font());
    font->SetName(TppDeviceSubstitutions::SubstituteFontName(drawCommand->Font()->Name()));
    font->SetHeight(static_cast<int>(std::lround(drawCommand->Font()->Height() * verticalScale)));

    const TTextMetric tm = canvas->GetTextMetrics();
    // A memo carries its own leading in thousandths of a millimetre, converted to pixels here;
    // other text uses the font's external leading.
    const bool memo = drawCommand->IsMemo();
    const int leading = memo ? static_cast<int>(std::lround(ppMMThousandthsToUnits(
                                   drawCommand->Leading(), utScreenPixels, 1, nullptr)))
                             : tm.ExternalLeading;
    const int fontLineHeight = tm.Height + leading;

    const TRect drawn = drawCommand->GetDrawRect();
    double measured = drawn.Bottom - drawn.Top;
    const int lines = drawCommand->WrappedText()->Count();
    // A memo's rectangle spans all its wrapped lines: 100 pixels over 5 lines measure 20 each.
    // Without lines the whole height stands.
    if (memo && lines > 0) measured /= lines;
    const int height = ChooseLineHeight(static_cast<int>(std::lround(measured)), fontLineHeight);

    canvas->Font()->Assign(saved.get());
    return ppUnitsToMMThousandths(utScreenPixels, 1, nullptr, static_cast<float>(height));
}

int TppTextSearchToolbox::TextWidth(const QString& text, TCanvas* canvas) const {
    return TppPlainText::GetTabbedTextWidth(canvas, text, {}, 0);
}

int TppTextSearchToolbox::FindText(const QString& text, const QString& searchText, bool wholeWord,
                                   bool caseSensitive) const {
    // An empty pattern would match at every place and never move a search on.
    if (searchText.isEmpty()) return 0;
    // Per-character case folding keeps positions: upper-casing would turn one sharp s into
    // two letters and shift every match after it.
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A single delimiter is searched without the word test; otherwise the hyphen in a-b would be
    // refused, having letters on both sides.
    const bool words = wholeWord && !(searchText.size() == 1 && IsDelimiter(searchText[0]));
    if (!words) return static_cast<int>(text.indexOf(searchText, 0, cs)) + 1;
    if (text.size() < searchText.size()) return 0;
    // Tries each match until one has a delimiter or a text end on both sides. Looking for cat in
    // "concat cat", index 3 fails because n precedes it; index 7 follows a space and ends the
    // text, so the answer is 8.
    for (qsizetype at = text.indexOf(searchText, 0, cs); at >= 0;
         at = text.indexOf(searchText, at + 1, cs)) {
        const qsizetype after = at + searchText.size();
        const bool startOk = at == 0 || IsDelimiter(text[at - 1]);
        const bool endOk = after >= text.size() || IsDelimiter(text[after]);
        if (startOk && endOk) return static_cast<int>(at) + 1;
    }
    return 0;
}

int TppTextSearchToolbox::FindRichText(TCustomRichEdit* richEdit, const QString& searchText,
                                       bool wholeWord, bool matchCase, int length,
                                       int startPos) const {
    TSearchTypes options;
    if (wholeWord) options.Include(stWholeWord);
    if (matchCase) options.Include(stMatchCase);
    // The rich edit takes the start before the length, the reverse of this method's parameters.
    return richEdit->FindText(searchText, startPos, length, options);
}

QString TppTextSearchToolbox::ReplaceText(const QString& text, const QString& pattern,
                                          bool ignoreCase, bool replaceAll,
                                          const QString& replacement) const {
    // An empty pattern would match at every position, so the text is returned unchanged.
    if (pattern.isEmpty()) return text;
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result = text;
    if (replaceAll) return result.replace(pattern, replacement, cs);
    // Without replaceAll only the first match is replaced.
    const qsizetype at = result.indexOf(pattern, 0, cs);
    if (at >= 0) result.replace(at, pattern.size(), replacement);
    return result;
}

const TppTextSearchToolbox& TppTextSearchToolboxRegistry::GetToolbox() {
    static const TppTextSearchToolbox standard;
    return registeredToolbox ? *registeredToolbox : standard;
}

// Only the pointer is kept, so the toolbox must live as long as it is registered; passing nullptr
// brings the built-in one back.
void TppTextSearchToolboxRegistry::RegisterToolbox(const TppTextSearchToolbox* toolbox) {
    registeredToolbox = toolbox;
}
