/*
 * Makes a found match visible, either by building a coloured text command to lie over it or by
 * recolouring a rich text command in place. GetHighlighter picks the instance by the command's
 * class, and its CreateHighlight does the work. For plain text the match is found again by its
 * occurrence index, measured on the canvas and turned into page sizes, with each step handing
 * values on through the fields. Rich text makes a round trip through a hidden editor, and the
 * occurrence keeps the old colours for RemoveHighlight.
 */
#include "report/engine/textsearch/highlighters.h"

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/richeditattributes.h"
#include "report/components/plaintext.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/components/richtext/richeditclass.h"
#include "report/components/richtext/rtfengine.h"
#include "report/engine/textsearch/searchresults.h"
#include "report/engine/textsearch/textsearchtoolbox.h"
#include "report/foundation/errors.h"
#include "report/foundation/units.h"
#include "report/model/devices/device.h"
#include "report/model/draw/drawtext.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

double ScreenPixels(int thousandths, int axis) {
    return ppMMThousandthsToUnits(thousandths, utScreenPixels, axis, nullptr);
}

} // namespace

// --- base ------------------------------------------------------------------------------------

TppDrawCommand*
TppTextSearchDrawCommandHighlighter::CreateHighlight(TppDrawCommand* drawCommand,
                                                     TppTextSearchOccurrence* occurrence,
                                                     TCanvas* canvas, const QString&) {
    // The base does only the argument checks. Derived highlighters call it first, so after that
    // they use the pointers without testing them again, and they ignore its null result.
    if (!drawCommand)
        throw ESearchHighlightError(QStringLiteral("TppTextSearchDrawCommandHighlighter."
                                                   "CreateHighlight: Must pass a non nil draw "
                                                   "command object."));
    if (!occurrence)
        throw ESearchHighlightError(QStringLiteral(
            "TppTextSearchDrawCommandHighlighter.CreateHighlight: Must pass a non nil draw "
            "command search Artifact object."));
    if (!canvas)
        throw ESearchHighlightError(QStringLiteral(
            "TppTextSearchDrawCommandHighlighter.CreateHighlight: Must pass a non nil TCanvas "
            "object."));
    return nullptr;
}

void TppTextSearchDrawCommandHighlighter::RemoveHighlight(TppDrawCommand* drawCommand,
                                                          TppTextSearchOccurrence* occurrence,
                                                          TCanvas*, const QString&) {
    if (!drawCommand)
        throw ESearchHighlightError(QStringLiteral("TppTextSearchDrawCommandHighlighter."
                                                   "CreateHighlight: Must pass a non nil draw "
                                                   "command object."));
    if (!occurrence)
        throw ESearchHighlightError(QStringLiteral(
            "TppTextSearchDrawCommandHighlighter.CreateHighlight: Must pass a non nil draw "
            "command search Artifact object."));
}

// --- text ------------------------------------------------------------------------------------

TppDrawCommand* TppTextSearchHighlighter::CreateHighlight(TppDrawCommand* drawCommand,
                                                          TppTextSearchOccurrence* occurrence,
                                                          TCanvas* canvas,
                                                          const QString& searchText) {
    TppTextSearchDrawCommandHighlighter::CreateHighlight(drawCommand, occurrence, canvas,
                                                         searchText);
    auto* text = dynamic_cast<TppDrawText*>(drawCommand);
    if (!text)
        throw ESearchHighlightError(QStringLiteral(
            "TppTextSearchHighlighter.HighlightText: Must pass a TppDrawText object."));
    // The instance is shared between requests, so whatever the last one left in these fields is
    // wiped before anything is worked out.
    text_ = text;
    canvas_ = canvas;
    fullLineText_.clear();
    matched_.clear();
    topPosition_ = textHeight_ = textWidth_ = leftPosition_ = 0;

    occurrence->SaveBackgroundColor(text->Color());
    occurrence->SaveTextColor(text->Font()->Color());
    // Widths are measured with the font the canvas holds, so it has to match the drawn text before
    // the position is worked out. The height is set after Assign, which would otherwise overwrite
    // it.
    canvas->Font()->Assign(text->Font());
    canvas->Font()->SetName(TppDeviceSubstitutions::SubstituteFontName(text->Font()->Name()));
    if (text->ScreenFontHeight() == 0)
        throw ESearchHighlightError(QStringLiteral("TppTextSearchHighlighter.CreateHighlight: "
                                                   "Must use a screen device to generate "
                                                   "highlights. ") +
                                    text->ClassName());
    canvas->Font()->SetHeight(text->ScreenFontHeight());

    if (text->IsMemo())
        MemoPosition(occurrence, searchText);
    else
        LinePosition(occurrence, searchText);

    // The method is virtual and an override may return null; NoMatch throws, so the lines below
    // never use a null pointer.
    TppDrawText* highlight = CreateHighlightDrawCommand();
    if (!highlight) NoMatch();
    highlight->SetTop(text->Top() + topPosition_);
    highlight->SetLeft(text->Left() + leftPosition_);
    highlight->SetWidth(textWidth_);
    highlight->SetHeight(textHeight_);

    if (text->IsMemo() && text->TextAlignment() == taFullJustified) {
        // A line of a fully justified memo is highlighted whole.
        const TppTextSearchToolbox& toolbox = TppTextSearchToolboxRegistry::GetToolbox();
        const QString marker = TppTextMarkups::ParagraphEndMarker();
        // A line with the paragraph end marker is not stretched: the marker is cut out and the
        // highlight keeps the alignment it was created with. Other lines are justified like the
        // memo's own.
        const bool hasMarker =
            toolbox.FindText(fullLineText_, marker, WholeWord, CaseSensitive) > 0;
        highlight->SetText(toolbox.ReplaceText(fullLineText_, marker, true, true, QString()));
        if (!hasMarker) highlight->SetTextAlignment(taFullJustified);
    }
    return highlight;
}

// Always throws. Callers count on it not returning, as they go on to use the value they have just
// tested.
void TppTextSearchHighlighter::NoMatch() const {
    throw ESearchHighlightError(QStringLiteral(
        "TppTextSearchHighlighter.Highlight: Cannot create a draw command to highligh the text."));
}

// FindText counts from 1. For "cat" in "a cat, a cat" the first call gets 3, consumes 3 - 1 + 3 =
// 5 characters and leaves ", a cat"; the second gets 5, consumes 7 and brings the total to 12.
// Matches never overlap, which is also how the page scanner counts them, so the occurrence index
// means the same in both.
bool TppTextSearchHighlighter::ConsumeMatch(QString& rest, int& consumed,
                                            const QString& searchText) const {
    const int at = TppTextSearchToolboxRegistry::GetToolbox().FindText(rest, searchText, WholeWord,
                                                                       CaseSensitive);
    if (at <= 0) return false;
    const int used = at - 1 + static_cast<int>(searchText.size());
    consumed += used;
    rest = rest.mid(used);
    return true;
}

void TppTextSearchHighlighter::LinePosition(TppTextSearchOccurrence* occurrence,
                                            const QString& searchText) {
    if (occurrence->OccurrenceIndex <= 0) return;
    QString rest = text_->Text();
    int consumed = 0;
    // The text may have changed since it was searched: fewer matches than the index is
    // an error, not a highlight at a made-up place.
    for (int i = 0; i < occurrence->OccurrenceIndex; ++i)
        if (!ConsumeMatch(rest, consumed, searchText)) NoMatch();
    SplitAtMatch(consumed, static_cast<int>(searchText.size()), text_->Text());
    fullLineText_ = text_->Text();
    topPosition_ = 0;
    CalculateSize();
    // Has to follow SplitAtMatch and CalculateSize, as it rescales the left position from the one
    // and the width from the other.
    ScaleBack();
}

// Line numbers start at 1, and the index counts matches within that wrapped line. If the line
// holds fewer matches than the index, the last one found is used; only when none is counted is it
// an error.
void TppTextSearchHighlighter::MemoPosition(TppTextSearchOccurrence* occurrence,
                                            const QString& searchText) {
    TStrings* lines = text_->WrappedText();
    const int lineIndex = occurrence->LineNumber - 1;
    if (lineIndex < 0 || lineIndex >= lines->Count()) NoMatch();
    const QString line = lines->Get(lineIndex);
    QString rest = line;
    int consumed = 0;
    int found = 0;
    while (found < occurrence->OccurrenceIndex && ConsumeMatch(rest, consumed, searchText))
        ++found;
    if (found == 0) NoMatch();
    SplitAtMatch(consumed, static_cast<int>(searchText.size()), line);
    CalculateSize();
    ScaleBack();
    topPosition_ = (occurrence->LineNumber - 1) * textHeight_;
    fullLineText_ = line;
}

int TppTextSearchHighlighter::ToMM(double pixels) const {
    return ppUnitsToMMThousandths(utScreenPixels, 0, nullptr, static_cast<float>(pixels));
}

// Cuts the text into the part before the match, the match and the part after it, and gets the left
// edge from their widths. With 12 characters consumed and a length of 3, the match starts at index
// 9. The clamps keep both cuts inside the text.
void TppTextSearchHighlighter::SplitAtMatch(int consumed, int length, const QString& text) {
    const int size = static_cast<int>(text.size());
    const int start = std::clamp(consumed - length, 0, size);
    const int n = std::clamp(length, 0, size - start);
    matched_ = text.mid(start, n);
    const QString before = text.left(start);
    const QString after = text.mid(start + n);
    const TppTextSearchToolbox& toolbox = TppTextSearchToolboxRegistry::GetToolbox();
    const int wb = toolbox.TextWidth(before, canvas_);
    const int wm = toolbox.TextWidth(matched_, canvas_);
    const int wa = toolbox.TextWidth(after, canvas_);
    // The recorded sizes are page sizes; the canvas measures at the viewer's zoom.
    int left = 0;
    switch (text_->TextAlignment()) {
    case taLeftJustified:
        left = wb;
        break;
    case taRightJustified:
        // Counted back from the right edge: 300 screen pixels at a zoom of 2 give 600, and with 80
        // for the match and 120 for the text after it the left is 400.
        left = Round(Round(ScreenPixels(text_->Width(), 0)) * HorizontalScale) - wm - wa;
        break;
    case taCentered: {
        const int a = Round(Round(ScreenPixels(text_->LayoutWidth(), 0)) * HorizontalScale);
        // The free space is halved and, when not negative, rounded down: 101 and 100 pixels both
        // give 50. In a box of 400 with parts of 50, 30 and 20 the left is 50 + 150 = 200.
        left = wb + Round((a - wb - wm - wa) / 2.0 - 0.5);
        break;
    }
    case taFullJustified:
        left = 0;
        break;
    }
    leftPosition_ = ToMM(left);
}

// Uses the match text from SplitAtMatch, except in a fully justified command, where the layout
// width counts. The width is left at the zoomed size for ScaleBack to divide; the height is taken
// as recorded and never divided.
void TppTextSearchHighlighter::CalculateSize() {
    if (text_->TextAlignment() == taFullJustified)
        textWidth_ = Round(text_->LayoutWidth() * HorizontalScale);
    else
        textWidth_ = ToMM(TppTextSearchToolboxRegistry::GetToolbox().TextWidth(matched_, canvas_));
    const bool italic = text_->Font()->Style().Contains(fsItalic);
    // The extra is multiplied by the zoom so that ScaleBack brings it to 750 or 100 again: at a
    // zoom of 2 a layout width of 50000 becomes 100000 + 200 and ends as 50100. Slanted letters
    // can reach past their measured width.
    textWidth_ += Round(HorizontalScale * (italic ? 750 : 100));
    textHeight_ = text_->LineHeight();
    if (textHeight_ == 0)
        throw ESearchHighlightError(QStringLiteral(
            "TppTextSearchHighlighter.CalculateSize: Must use a screen device to generate "
            "highlights."));
}

// Takes the zoom out of the measured values again, so HorizontalScale must not be zero.
void TppTextSearchHighlighter::ScaleBack() {
    leftPosition_ = Round(leftPosition_ / HorizontalScale);
    textWidth_ = Round(textWidth_ / HorizontalScale);
}

// The new command has no owner and passes to CreateHighlight's caller. Its font name is
// substituted just as on the canvas, so the match is drawn in the font it was measured with.
TppDrawText* TppTextSearchHighlighter::CreateHighlightDrawCommand() {
    auto* highlight = NewObject<TppDrawText>(nullptr);
    highlight->SetRedrawPage(true);
    highlight->SetColor(HighlightColor);
    TOwned<TFont> font(new TFont());
    font->Assign(text_->Font());
    font->SetColor(HighlightTextColor);
    font->SetName(TppDeviceSubstitutions::SubstituteFontName(text_->Font()->Name()));
    highlight->SetFont(font.get());
    highlight->SetText(matched_);
    highlight->SetTransparent(Transparent);
    return highlight;
}

// --- rich text ---------------------------------------------------------------------------------

namespace {

// The base checks have to run before this one, because building the message reads the command's
// class name and so needs a command.
void RequireRichText(TppDrawCommand* drawCommand, const char* method) {
    if (!dynamic_cast<TppDrawRichText*>(drawCommand))
        throw ERichTextHighlightError(
            QStringLiteral("TppTextSearchRichTextHighlighter.%1: Must pass a TppDrawRichText "
                           "object to highlight, not a ")
                .arg(QLatin1String(method)) +
            drawCommand->ClassName());
}

} // namespace

// Null tells the caller there is no separate command to draw or free. RemoveHighlight has to come
// before a second call for the same occurrence, or the highlight colours would be saved as the old
// ones.
TppDrawCommand*
TppTextSearchRichTextHighlighter::CreateHighlight(TppDrawCommand* drawCommand,
                                                  TppTextSearchOccurrence* occurrence,
                                                  TCanvas* canvas, const QString& searchText) {
    TppTextSearchDrawCommandHighlighter::CreateHighlight(drawCommand, occurrence, canvas,
                                                         searchText);
    RequireRichText(drawCommand, "CreateHighlight");
    ApplyRichColours(drawCommand, RichHighlightBackgroundColor, RichHighlightTextColor, searchText,
                     occurrence, true);
    return nullptr;
}

void TppTextSearchRichTextHighlighter::RemoveHighlight(TppDrawCommand* drawCommand,
                                                       TppTextSearchOccurrence* occurrence,
                                                       TCanvas* canvas, const QString& searchText) {
    TppTextSearchDrawCommandHighlighter::RemoveHighlight(drawCommand, occurrence, canvas,
                                                         searchText);
    RequireRichText(drawCommand, "RemoveHighlight");
    // With a saved background of -1 the command is left alone and neither colour is put back.
    if (occurrence->SavedBackgroundColor() == -1) return;
    ApplyRichColours(drawCommand, occurrence->SavedBackgroundColor(), occurrence->SavedTextColor(),
                     searchText, occurrence, false);
}

// The cast relies on RequireRichText having passed. The stream is only rewritten at the end, so a
// failed load or range check leaves its content as it was.
void TppTextSearchRichTextHighlighter::ApplyRichColours(TppDrawCommand* drawCommand,
                                                        TColor background, TColor text,
                                                        const QString& searchText,
                                                        TppTextSearchOccurrence* occurrence,
                                                        bool save) {
    auto* rich = static_cast<TppDrawRichText*>(drawCommand);
    TOwned<TCustomRichEdit> edit(ppCreateHiddenRichEdit(nullptr));
    TMemoryStream* stream = rich->RichTextStream();
    stream->SetPosition(0);
    try {
        edit->Lines()->LoadFromStream(*stream);
    } catch (const Exception& e) {
        throw ERichTextHighlightError(QStringLiteral("TppTextSearchRichTextHighlighter."
                                                     "ApplyRichColours: ") +
                                      e.Message());
    }
    const int length = static_cast<int>(searchText.size());
    // The start counts from 0, so a match of 5 characters at 10 needs a text of at least 15. A
    // changed text is thus caught before anything is selected.
    if (occurrence->StartPosition < 0 || length <= 0 ||
        occurrence->StartPosition + length > edit->GetTextLen())
        throw ERichTextHighlightError(QStringLiteral(
            "TppTextSearchRichTextHighlighter.ApplyRichColours: The match lies outside the "
            "rich text."));
    // The selection has to stand before a colour is read or set, since SelAttributes works on the
    // selected characters. The old text colour is read before the new one replaces it.
    edit->SetSelStart(occurrence->StartPosition);
    edit->SetSelLength(length);
    if (save) occurrence->SaveTextColor(edit->SelAttributes()->Color());
    edit->SelAttributes()->SetColor(text);
    bool exact = true;
    const TColor previous = TppRTFEngine::SetBackgroundColor(edit.get(), background, exact);
    if (save) occurrence->SaveBackgroundColor(previous);
    // The whole text goes back: a shorter one must not leave the old one's tail behind.
    stream->Clear();
    edit->Lines()->SaveToStream(*stream);
    stream->SetPosition(0);
}

// --- registry --------------------------------------------------------------------------------

namespace {

struct Entry {
    TClass drawCommandClass;
    std::type_index highlighter;
    TppTextSearchDrawCommandHighlightRegistry::Factory factory;
};

// Instances are kept by highlighter type, not by command class, so entries that name the same
// highlighter share one object and its options.
struct RegistryList {
    std::vector<Entry> entries;
    std::map<std::type_index, std::unique_ptr<TppTextSearchDrawCommandHighlighter>> instances;
};

// Built on first use, so registrations made while other static objects are being set up find it
// ready.
RegistryList& List() {
    static RegistryList list;
    return list;
}

// The most general entry among those for the class or its ancestors; of equal classes the
// later one.
const Entry* ClassMatch(TClass cls) {
    const Entry* chosen = nullptr;
    for (const Entry& e : List().entries) {
        if (!cls->InheritsFrom(e.drawCommandClass)) continue;
        // With entries for a parent and a child class, a child command gets the parent's entry
        // whichever was added first: the parent replaces the child, but the child never replaces
        // the parent.
        if (!chosen || chosen->drawCommandClass->InheritsFrom(e.drawCommandClass)) chosen = &e;
    }
    return chosen;
}

} // namespace

void TppTextSearchDrawCommandHighlightRegistry::Register(TClass drawCommandClass,
                                                         std::type_index highlighter,
                                                         Factory factory) {
    List().entries.push_back(Entry{drawCommandClass, highlighter, std::move(factory)});
}

// Removes at most one entry, the earliest that names this highlighter for the class or an ancestor
// of it. The loop ends there because erase invalidates the iterator. An instance already made
// stays until Clear.
void TppTextSearchDrawCommandHighlightRegistry::UnRegister(TClass drawCommandClass,
                                                           std::type_index highlighter) {
    auto& entries = List().entries;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (drawCommandClass->InheritsFrom(it->drawCommandClass) &&
            it->highlighter == highlighter) {
            entries.erase(it);
            return;
        }
}

// A class also counts as registered through an entry for one of its ancestors; a null class gives
// false.
bool TppTextSearchDrawCommandHighlightRegistry::IsRegistered(TClass drawCommandClass) {
    return drawCommandClass && ClassMatch(drawCommandClass) != nullptr;
}

TppTextSearchDrawCommandHighlighter*
TppTextSearchDrawCommandHighlightRegistry::GetHighlighter(TppDrawCommand* drawCommand) {
    const Entry* e = drawCommand ? ClassMatch(drawCommand->ClassType()) : nullptr;
    if (!e)
        throw ESearchError(QStringLiteral("TppTextSearchHighlightRegistry."
                                          "GetHighlighterForDrawCommand: Unable to find "
                                          "highlighter class for: ") +
                           (drawCommand ? drawCommand->ClassName() : QStringLiteral("nil")) +
                           QStringLiteral("."));
    // Indexing adds an empty slot the first time, and the factory runs only while the slot is
    // empty. If it throws, the next request tries again. The map owns the object, so callers must
    // not delete it.
    auto& instance = List().instances[e->highlighter];
    if (!instance) instance.reset(e->factory());
    return instance.get();
}

// Pointers handed out by GetHighlighter become invalid here and must not be kept across the call.
void TppTextSearchDrawCommandHighlightRegistry::Clear() {
    List().entries.clear();
    List().instances.clear();
}
