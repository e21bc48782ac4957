/*
 * Reads and changes the character and paragraph formats of a rich edit as simple properties. No
 * format is stored here: each getter asks the document afresh, and each setter writes to it at
 * once. Character getters go through Format and setters through Apply, which both choose between
 * the selection and the document's default font. Paragraph getters look at the paragraph where the
 * selection starts, while setters change every paragraph it touches. Indents and tabs are whole
 * points outside, twips in the arithmetic and document units in the format.
 */
#include "platform/richtext/richeditattributes.h"

#include "platform/richtext/richedit.h"
#include "platform/richtext/richtextformat.h"

#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

RL_DEFINE_CLASS(TTextAttributes) {
    b.Property("Charset", &TTextAttributes::Charset, &TTextAttributes::SetCharset,
               TypeInfoTFontCharset());
    b.Property("Color", &TTextAttributes::Color, &TTextAttributes::SetColor, TypeInfoTColor());
    b.Property("Name", &TTextAttributes::Name, &TTextAttributes::SetName);
    b.Property("Size", &TTextAttributes::Size, &TTextAttributes::SetSize);
    b.Property("Style", &TTextAttributes::Style, &TTextAttributes::SetStyle);
}

RL_DEFINE_CLASS(TParaAttributes) {
    b.Property("Alignment", &TParaAttributes::Alignment, &TParaAttributes::SetAlignment);
    b.Property("FirstIndent", &TParaAttributes::FirstIndent, &TParaAttributes::SetFirstIndent);
    b.Property("LeftIndent", &TParaAttributes::LeftIndent, &TParaAttributes::SetLeftIndent);
    b.Property("Numbering", &TParaAttributes::Numbering, &TParaAttributes::SetNumbering);
    b.Property("RightIndent", &TParaAttributes::RightIndent, &TParaAttributes::SetRightIndent);
}

namespace {

using CharEdit = std::function<void(QTextCharFormat&)>;
using BlockEdit = std::function<void(QTextBlockFormat&)>;

// Changes every character format in the selection, or the format of what is typed next
// when nothing is selected.
void EditSelection(QTextCursor& cursor, const CharEdit& edit) {
    if (!cursor.hasSelection()) {
        // The format is set on the caller's own cursor, since Qt keeps the format for the next
        // insertion in the cursor object. A copy would lose it.
        QTextCharFormat f = cursor.charFormat();
        edit(f);
        cursor.setCharFormat(f);
        return;
    }
    QTextDocument* doc = cursor.document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // A stretch of the selection with a single format. Editing piece by piece keeps the
    // differences: colouring a bold and a plain word leaves only the first one bold.
    struct Piece {
        int from;
        int to;
        QTextCharFormat format;
    };
    // Collected before anything is changed, because setting a format can split or join fragments
    // under a running iterator. The positions stay right, as formatting moves no text.
    std::vector<Piece> pieces;
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Cuts the fragment to the selection: one covering 0 to 10 with 4 to 7 selected gives
            // the piece 4 to 7.
            const int from = std::max(fragment.position(), start);
            const int to = std::min(fragment.position() + fragment.length(), end);
            if (from < to) pieces.push_back({from, to, fragment.charFormat()});
        }
    for (Piece& piece : pieces) {
        edit(piece.format);
        QTextCursor c(doc);
        c.setPosition(piece.from);
        c.setPosition(piece.to, QTextCursor::KeepAnchor);
        // Replaces the whole format instead of merging, so properties that the edit cleared really
        // disappear.
        c.setCharFormat(piece.format);
    }
}

// Changes the format of every paragraph the selection touches.
void EditParagraphs(const QTextCursor& cursor, const BlockEdit& edit) {
    QTextDocument* doc = cursor.document();
    // A selection that ends exactly at the start of a paragraph includes that paragraph. With
    // nothing selected, first and last are the same block, so one paragraph is changed.
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock block = doc->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        QTextBlockFormat f = block.blockFormat();
        edit(f);
        QTextCursor(block).setBlockFormat(f);
        if (block == last) break;
    }
}

int ToTwips(double units) {
    return DocUnitsToTwips(units);
}

} // namespace

// ---------------------------------------------------------------------------------------
// TTextAttributes

TTextAttributes::TTextAttributes(TCustomRichEdit* edit, TAttributeType type)
    : edit_(edit), type_(type) {}

// For the default attributes f stays empty, so the result comes entirely from the default font.
QTextCharFormat TTextAttributes::Format() const {
    const QTextDocument* doc = edit_->Document();
    QTextCharFormat f;
    if (type_ == atSelected) {
        const QTextCursor& cursor = edit_->Cursor();
        if (cursor.hasSelection()) {
            // The format of the selection's first character.
            QTextCursor probe(edit_->Document());
            // charFormat describes the character before the cursor, so the probe stands one past
            // the start. The position exists because the selection is not empty.
            probe.setPosition(cursor.selectionStart() + 1);
            f = probe.charFormat();
        } else {
            f = cursor.charFormat();
        }
    }
    QTextCharFormat resolved = f;
    // Fills in what the text does not set itself from the default font, so that name, size and
    // style have a value for plain text too.
    resolved.setFont(f.font().resolve(doc->defaultFont()));
    return resolved;
}

// All setters end up here. The edit function receives a complete format and changes only its own
// property.
void TTextAttributes::Apply(const std::function<void(QTextCharFormat&)>& edit) {
    if (type_ == atDefaultText) {
        // The default attributes live in the document's default font, so the edit works on a
        // format made from that font, and the resulting font is written back.
        QTextCharFormat f;
        f.setFont(edit_->Document()->defaultFont());
        edit(f);
        edit_->Document()->setDefaultFont(f.font());
        return;
    }
    QTextCursor& cursor = edit_->Cursor();
    EditSelection(cursor, edit);
    // Text already in the document signals its own change; the format for the next typing does
    // not, so it is announced here.
    if (!cursor.hasSelection() && edit_->OnTypingFormatChange) edit_->OnTypingFormatChange(edit_);
}

namespace {

// Name, size, style, colour and character set from a font or other attributes into
// attributes or a font.
template <class To, class From> void CopyFont(To& to, const From& from) {
    to.SetName(from.Name());
    to.SetSize(from.Size());
    to.SetStyle(from.Style());
    to.SetColor(from.Color());
    to.SetCharset(from.Charset());
}

} // namespace

void TTextAttributes::Assign(TPersistent* source) {
    // A font taken whole is one change, undone at once.
    std::optional<QTextCursor> block;
    // The default attributes change no text, so they need no edit block.
    if (type_ != atDefaultText) {
        block = edit_->Cursor();
        block->beginEditBlock();
    }
    // An edit block left open would hold back the document's change signals, so it is closed on
    // every way out, including an exception.
    const auto end = qScopeGuard([&block] {
        if (block) block->endEditBlock();
    });
    if (auto* font = dynamic_cast<TFont*>(source))
        CopyFont(*this, *font);
    else if (auto* other = dynamic_cast<TTextAttributes*>(source))
        CopyFont(*this, *other);
    else
        inherited::Assign(source);
}

void TTextAttributes::AssignTo(TPersistent* dest) {
    if (auto* font = dynamic_cast<TFont*>(dest))
        CopyFont(*font, *this);
    else
        inherited::AssignTo(dest);
}

TFontCharset TTextAttributes::Charset() const {
    // A missing property reads as 0, which is ANSI_CHARSET. That is why SetCharset clears the
    // property for that value instead of storing it.
    return static_cast<TFontCharset>(Format().property(RichTextCharsetProperty).toInt());
}

void TTextAttributes::SetCharset(TFontCharset value) {
    Apply([value](QTextCharFormat& f) {
        if (value == ANSI_CHARSET)
            f.clearProperty(RichTextCharsetProperty);
        else
            f.setProperty(RichTextCharsetProperty, static_cast<int>(value));
    });
}

TColor TTextAttributes::Color() const {
    const QTextCharFormat f = Format();
    if (!f.hasProperty(QTextFormat::ForegroundBrush) || f.foreground().style() == Qt::NoBrush)
        return clWindowText;
    return QColorToColor(f.foreground().color());
}

void TTextAttributes::SetColor(TColor value) {
    Apply([value](QTextCharFormat& f) {
        // Both system defaults are stored as no colour at all, so Color answers clWindowText
        // afterwards, even when clDefault was set.
        if (value == clWindowText || value == clDefault)
            f.clearForeground();
        else
            f.setForeground(ColorToQColor(ColorToRGB(value)));
    });
}

QString TTextAttributes::Name() const {
    return FontFamily(Format().font());
}

void TTextAttributes::SetName(const QString& value) {
    // An empty name is ignored and the present family stays. Otherwise the new name replaces the
    // whole family list, fallbacks included.
    if (value.isEmpty()) return;
    Apply([&value](QTextCharFormat& f) { f.setFontFamilies({value}); });
}

int TTextAttributes::Size() const {
    // Rounds to whole points, halves upwards: 10.5 reads as 11. Assigning attributes to others
    // therefore passes on the rounded size.
    return static_cast<int>(std::lround(FontPoints(Format().font())));
}

void TTextAttributes::SetSize(int value) {
    // Sizes of zero or less are ignored, which also makes SetHeight(0) do nothing.
    if (value <= 0) return;
    Apply([value](QTextCharFormat& f) { f.setFontPointSize(value); });
}

int TTextAttributes::Height() const {
    // At 96 pixels per inch, 12 points give 12 * 96 / 72 = 16.
    return MulDiv(Size(), ScreenPixelsPerInch(), 72);
}

void TTextAttributes::SetHeight(int value) {
    // The sign is dropped, so -16 and 16 both give 12 points at 96 pixels per inch. Height itself
    // answers a positive number.
    SetSize(MulDiv(std::abs(value), 72, ScreenPixelsPerInch()));
}

TFontStyles TTextAttributes::Style() const {
    const QFont font = Format().font();
    TFontStyles style;
    if (font.bold()) style.Include(fsBold);
    if (font.italic()) style.Include(fsItalic);
    if (font.underline()) style.Include(fsUnderline);
    if (font.strikeOut()) style.Include(fsStrikeOut);
    return style;
}

void TTextAttributes::SetStyle(TFontStyles value) {
    Apply([value](QTextCharFormat& f) {
        // All four styles are written explicitly, so one missing from the set is switched off even
        // where the default font has it. Weights other than normal and bold are lost.
        f.setFontWeight(value.Contains(fsBold) ? QFont::Bold : QFont::Normal);
        f.setFontItalic(value.Contains(fsItalic));
        f.setFontUnderline(value.Contains(fsUnderline));
        f.setFontStrikeOut(value.Contains(fsStrikeOut));
    });
}

// ---------------------------------------------------------------------------------------
// TParaAttributes: the platform keeps the first line's indent absolute and the other
// lines' relative to it; the document keeps a left margin and the first line relative to
// it.

TParaAttributes::TParaAttributes(TCustomRichEdit* edit) : edit_(edit) {}

namespace {

// The getters' paragraph: a selection over several paragraphs with different formats reports the
// first one's.
QTextBlock CurrentBlock(const TCustomRichEdit* edit) {
    return edit->Document()->findBlock(edit->SelStart());
}

} // namespace

void TParaAttributes::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TParaAttributes*>(source)) {
        SetAlignment(other->Alignment());
        SetFirstIndent(other->FirstIndent());
        SetLeftIndent(other->LeftIndent());
        SetRightIndent(other->RightIndent());
        SetNumbering(other->Numbering());
        return;
    }
    inherited::Assign(source);
}

TAlignment TParaAttributes::Alignment() const {
    const Qt::Alignment a = CurrentBlock(edit_).blockFormat().alignment();
    // Anything that is neither right nor centred, justified text included, reads as left.
    if (a & Qt::AlignRight) return taRightJustify;
    if (a & Qt::AlignHCenter) return taCenter;
    return taLeftJustify;
}

void TParaAttributes::SetAlignment(TAlignment value) {
    const Qt::Alignment a = value == taRightJustify ? Qt::AlignRight
                            : value == taCenter     ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
    EditParagraphs(edit_->SelectionCursor(), [a](QTextBlockFormat& f) { f.setAlignment(a); });
}

int TParaAttributes::FirstIndent() const {
    const QTextBlockFormat f = CurrentBlock(edit_).blockFormat();
    // With a left margin of 30 points and a text indent of -10, the first line starts at 20, so
    // FirstIndent is 20 and LeftIndent 10.
    return (ToTwips(f.leftMargin()) + ToTwips(f.textIndent())) / 20;
}

void TParaAttributes::SetFirstIndent(int value) {
    // The other lines keep their place relative to the first.
    EditParagraphs(edit_->SelectionCursor(), [value](QTextBlockFormat& f) {
        // In that example SetFirstIndent(5) gives a margin of 100 + 200 = 300 twips, or 15 points:
        // the first line starts at 5, the others still 10 further in.
        f.setLeftMargin(TwipsToDocUnits(value * 20 - ToTwips(f.textIndent())));
    });
}

int TParaAttributes::LeftIndent() const {
    // The sign turns because a hanging indent is negative in the document but positive here.
    return -ToTwips(CurrentBlock(edit_).blockFormat().textIndent()) / 20;
}

void TParaAttributes::SetLeftIndent(int value) {
    // The first line keeps its place.
    EditParagraphs(edit_->SelectionCursor(), [value](QTextBlockFormat& f) {
        // Has to be taken before the text indent is overwritten. With a margin of 600 twips and an
        // indent of -200, first is 400; SetLeftIndent(25) then sets the indent to -500 and the
        // margin to 900, and 900 - 500 is still 400.
        const int first = ToTwips(f.leftMargin()) + ToTwips(f.textIndent());
        f.setTextIndent(TwipsToDocUnits(-value * 20));
        f.setLeftMargin(TwipsToDocUnits(first + value * 20));
    });
}

int TParaAttributes::RightIndent() const {
    return ToTwips(CurrentBlock(edit_).blockFormat().rightMargin()) / 20;
}

void TParaAttributes::SetRightIndent(int value) {
    EditParagraphs(edit_->SelectionCursor(),
                   [value](QTextBlockFormat& f) { f.setRightMargin(TwipsToDocUnits(value * 20)); });
}

TNumberingStyle TParaAttributes::Numbering() const {
    return IsBulletList(CurrentBlock(edit_).textList()) ? nsBullet : nsNone;
}

void TParaAttributes::SetNumbering(TNumberingStyle value) {
    const QTextCursor cursor = edit_->SelectionCursor();
    QTextDocument* doc = edit_->Document();
    const QTextBlock first = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    // The list that the next paragraph without bullets joins. It follows the loop, so a run of
    // paragraphs ends up in one list instead of one list each.
    QTextList* list = nullptr;
    if (value == nsBullet) {
        // Joins the bullet list just above, else starts one.
        const QTextList* before = first.previous().textList();
        if (IsBulletList(before)) list = const_cast<QTextList*>(before);
    }
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        QTextList* current = block.textList();
        if (value == nsNone) {
            if (current) {
                current->remove(block);
                // Leaving the list makes Qt add the list's indent to the paragraph's own, so it is
                // set back to zero. The format is read after the removal, since an earlier copy
                // would still carry the list membership.
                QTextBlockFormat f = block.blockFormat();
                f.setIndent(0);
                QTextCursor(block).setBlockFormat(f);
            }
        } else if (!IsBulletList(current)) {
            // A paragraph in another kind of list leaves that one before it takes a bullet.
            if (current) current->remove(block);
            if (list)
                list->add(block);
            else
                list = QTextCursor(block).createList(QTextListFormat::ListDisc);
        } else {
            // Already bulleted: the paragraph stays as it is, and those after it join its list.
            list = current;
        }
        if (block == last) break;
    }
}

int TParaAttributes::TabCount() const {
    return static_cast<int>(CurrentBlock(edit_).blockFormat().tabPositions().size());
}

int TParaAttributes::Tab(int index) const {
    const QList<QTextOption::Tab> tabs = CurrentBlock(edit_).blockFormat().tabPositions();
    // An index without a tab answers 0, the same as a tab at position 0; TabCount tells the two
    // apart.
    if (index < 0 || index >= tabs.size()) return 0;
    return ToTwips(tabs[index].position) / 20;
}

void TParaAttributes::SetTab(int index, int value) {
    // Indexes 0 to 31 are accepted, others ignored.
    if (index < 0 || index >= 32) return;
    EditParagraphs(edit_->SelectionCursor(), [index, value](QTextBlockFormat& f) {
        QList<QTextOption::Tab> tabs = f.tabPositions();
        // Fills the gap up to index with left tabs at 0: setting index 2 in a paragraph without
        // tabs leaves three. Each paragraph is extended from its own list, so tabs at other
        // indexes are kept.
        while (tabs.size() <= index)
            tabs.append(QTextOption::Tab(0, QTextOption::LeftTab));
        tabs[index].position = TwipsToDocUnits(value * 20);
        f.setTabPositions(tabs);
    });
}
