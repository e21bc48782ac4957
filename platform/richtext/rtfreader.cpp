#include "platform/richtext/rtfreader.h"

#include "platform/richtext/codepages.h"
#include "platform/richtext/richtextformat.h"
#include "platform/richtext/rtfproperties.h"

#include <QByteArray>
#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

using rtf::CharProps;
using rtf::ParaProps;

namespace {

// Bounds that keep absurd values from damaged files harmless.
constexpr int kMaxDepth = 1000;
constexpr int kMaxSkipAfterUnicode = 16;

enum class Dest {
    Text,
    Skip,
    FontTable,
    ColorTable,
    ParagraphNumberText, // \pntext and \listtext: the bullet or number as text
    ParagraphNumbering,  // \pn
};

struct Group {
    Dest dest = Dest::Text;
    CharProps ch;
    ParaProps para;
    int uc = 1;
};

struct FontEntry {
    QString name;
    int charset = -1; // none given
    int codePage = 0; // the font's own \cpg; 0 when it has none
    bool symbol = false;
};

// Text gathered from characters and code page bytes; bytes are decoded in one go, so
// multi-byte code pages see their byte pairs together. A lead byte of a multi-byte code
// page takes the bytes its character needs, whatever they are: writers put a trail byte
// below 0x80 as \'hh or as the character itself.
class TextSink {
public:
    void AddByte(char byte, int codePage) {
        if (AwaitsTrail()) {
            bytes_.append(byte);
            character_.append(byte);
            if (MissingTrailBytes(codePage_, character_) == 0) character_.clear();
            return;
        }
        if (!bytes_.isEmpty() && codePage != codePage_) FlushBytes();
        codePage_ = codePage;
        bytes_.append(byte);
        character_ = QByteArray(1, byte);
        if (MissingTrailBytes(codePage_, character_) == 0) character_.clear();
    }
    // Whether a lead byte waits for the rest of its character.
    bool AwaitsTrail() const { return !character_.isEmpty(); }
    void AddChar(char32_t c) {
        FlushBytes();
        if (c > 0xFFFF) {
            text_.append(QChar::highSurrogate(c));
            text_.append(QChar::lowSurrogate(c));
        } else {
            text_.append(QChar(static_cast<char16_t>(c)));
        }
    }
    bool IsEmpty() const { return text_.isEmpty() && bytes_.isEmpty(); }
    QString Take() {
        FlushBytes();
        QString s;
        s.swap(text_);
        return s;
    }

private:
    void FlushBytes() {
        character_.clear();
        if (bytes_.isEmpty()) return;
        // A code page may answer a control character for bytes it has no character for.
        for (const QChar c : DecodeCodePage(codePage_, bytes_))
            if (c.unicode() >= 0x20) text_.append(c);
        bytes_.clear();
    }
    QString text_;
    QByteArray bytes_;
    QByteArray character_; // the bytes of a multi-byte character read so far
    int codePage_ = 1252;
};

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class RtfReader {
public:
    RtfReader(const QByteArray& in, QTextDocument& doc) : in_(in), cursor_(&doc) {}

    void Run();

private:
    Group& Top() { return stack_.back(); }
    void PushGroup();
    void PopGroup();
    void ControlSequence();
    void Word(std::string_view word, bool hasParam, int param);
    bool SpecialWord(std::string_view w);
    void HeaderWord(std::string_view w, bool hasParam, int param);
    void SkipBinary(int count);

    void TextByte(char byte);
    void TextChar(char32_t c);
    void Unicode(int value);
    void FlushRun();
    void OpenPendingParagraph();
    void EndParagraph();
    void FinishBlock();
    void FinishFontEntry();

    const FontEntry* FontOf(const CharProps& ch) const;
    int NameCodePage(const FontEntry& font) const;
    int CodePageOf(const CharProps& ch) const;
    QTextCharFormat CharFormat(const CharProps& ch) const;
    std::optional<QColor> Colour(int index) const;

    const QByteArray& in_;
    qsizetype pos_ = 0;
    QTextCursor cursor_;
    std::vector<Group> stack_;
    Group last_;            // the document group's state when it closed
    int overflowDepth_ = 0; // groups beyond kMaxDepth, counted only
    bool ended_ = false;
    bool groupStart_ = false;    // nothing but "{" read yet in the group
    bool ignorableNext_ = false; // after "{\*"
    int skipChars_ = 0;          // fallback characters still to skip after \uN
    char16_t pendingHigh_ = 0;   // a high surrogate waiting for its low half

    int ansiCodePage_ = 1252;
    int defaultFont_ = 0;
    int footnote_ = 1; // the number the next footnote reference mark shows
    std::map<int, FontEntry> fonts_;
    int fontEntry_ = -1; // the font table entry being read
    TextSink fontName_;
    std::vector<std::optional<QColor>> colours_;
    std::array<int, 3> rgb_{-1, -1, -1};
    size_t numberingParent_ = 0; // the group that a \pn group's settings belong to

    TextSink run_;
    CharProps runProps_;
    int runCodePage_ = 1252;
    TextSink numberText_; // \pntext of the paragraph being read
    CharProps numberTextProps_;
    // A \par ended the paragraph; the next one opens with what follows, so that a
    // trailing \par leaves no empty paragraph behind.
    bool paragraphPending_ = false;
    QTextCharFormat pendingMark_;
    QTextList* bulletList_ = nullptr;
};

void RtfReader::Run() {
    // The outer group opens with the first "{"; "\rtf" follows it.
    while (pos_ < in_.size() && !ended_) {
        const char c = in_[pos_];
        if (c == '{') {
            ++pos_;
            PushGroup();
        } else if (c == '}') {
            ++pos_;
            groupStart_ = false;
            PopGroup();
        } else if (c == '\\') {
            ControlSequence();
        } else {
            ++pos_;
            if (stack_.empty() || c == '\r' || c == '\n') continue;
            groupStart_ = false;
            if (skipChars_ > 0) {
                --skipChars_;
                continue;
            }
            if (c == '\t')
                Word("tab", false, 0);
            else
                TextByte(c);
        }
    }
    // A cut-off file ends every open group here.
    FlushRun();
    if (!paragraphPending_) FinishBlock();
}

void RtfReader::PushGroup() {
    skipChars_ = 0;
    ignorableNext_ = false;
    groupStart_ = true;
    if (stack_.size() >= static_cast<size_t>(kMaxDepth)) {
        ++overflowDepth_;
        return;
    }
    if (stack_.empty())
        stack_.emplace_back();
    else
        stack_.push_back(Top());
}

void RtfReader::PopGroup() {
    skipChars_ = 0;
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (stack_.empty()) return;
    // A font entry without its ";" ends with its group.
    if (Top().dest == Dest::FontTable) FinishFontEntry();
    if (stack_.size() == 1) {
        // The document's group is closed; its state formats the last paragraph.
        last_ = Top();
        ended_ = true;
    }
    stack_.pop_back();
}

void RtfReader::ControlSequence() {
    ++pos_; // the backslash
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    // "\*" marks a destination only right after its group's "{"; elsewhere (old writers
    // put it before a character style) it means nothing.
    const bool groupStart = groupStart_;
    groupStart_ = false;
    if (!IsLetter(c)) {
        ++pos_;
        if (stack_.empty()) return;
        if (c == '\'') {
            int value = -1;
            if (pos_ + 1 < in_.size()) {
                const int hi = HexValue(in_[pos_]);
                const int lo = HexValue(in_[pos_ + 1]);
                if (hi >= 0 && lo >= 0) {
                    value = hi * 16 + lo;
                    pos_ += 2;
                }
            }
            if (skipChars_ > 0) {
                --skipChars_;
                return;
            }
            if (value >= 0) TextByte(static_cast<char>(value));
            return;
        }
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            // A byte: it may be the trail byte of a double-byte character.
            TextByte(c);
            break;
        case '~':
            TextChar(0x00A0);
            break;
        case '-':
            TextChar(0x00AD);
            break;
        case '_':
            TextChar(0x2011);
            break;
        case '*':
            ignorableNext_ = groupStart;
            break;
        case '\r':
        case '\n':
            Word("par", false, 0);
            break;
        case '\t':
            Word("tab", false, 0);
            break;
        default:
            break;
        }
        return;
    }
    // A control word: letters, an optional signed number, an optional space.
    const qsizetype start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_]))
        ++pos_;
    std::string_view word(in_.constData() + start, static_cast<size_t>(pos_ - start));
    if (word.size() > 32) word = word.substr(0, 32);
    bool negative = false;
    bool hasParam = false;
    long long value = 0;
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    while (pos_ < in_.size() && IsDigit(in_[pos_])) {
        hasParam = true;
        // Digits beyond what an int holds are read and dropped.
        if (value < 10'000'000'000LL) value = value * 10 + (in_[pos_] - '0');
        ++pos_;
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    if (negative) value = -value;
    value = std::clamp<long long>(value, INT32_MIN, INT32_MAX);
    if (stack_.empty()) return;
    const bool ignorable = ignorableNext_;
    ignorableNext_ = false;
    if (word == "bin") {
        SkipBinary(hasParam ? static_cast<int>(value) : 0);
        return;
    }
    if (skipChars_ > 0) {
        --skipChars_;
        return;
    }
    if (Top().dest == Dest::Skip) return;
    if (ignorable && word != "pn") {
        // Unknown (or not needed) ignorable destinations are skipped whole; the font
        // table's alternatives and panose data among them.
        FlushRun();
        Top().dest = Dest::Skip;
        return;
    }
    Word(word, hasParam, static_cast<int>(value));
}

void RtfReader::SkipBinary(int count) {
    if (count <= 0) return;
    pos_ = std::min<qsizetype>(in_.size(), pos_ + count);
}

void RtfReader::Word(std::string_view w, bool hasParam, int param) {
    Group& g = Top();
    if (rtf::IsSkippedDestination(w)) {
        FlushRun();
        g.dest = Dest::Skip;
        return;
    }
    if (w == "fonttbl") {
        g.dest = Dest::FontTable;
        return;
    }
    if (w == "colortbl") {
        g.dest = Dest::ColorTable;
        colours_.clear();
        rgb_ = {-1, -1, -1};
        return;
    }
    if (w == "pntext" || w == "listtext") {
        FlushRun();
        g.dest = Dest::ParagraphNumberText;
        numberText_.Take();
        numberTextProps_ = g.ch;
        return;
    }
    if (w == "pn") {
        g.dest = Dest::ParagraphNumbering;
        numberingParent_ = stack_.size() >= 2 ? stack_.size() - 2 : 0;
        return;
    }
    // Unicode characters count in every destination that holds text (font names too).
    if (w == "u") {
        if (hasParam) Unicode(param);
        return;
    }
    if (w == "uc") {
        g.uc = std::clamp(param, 0, kMaxSkipAfterUnicode);
        return;
    }
    switch (g.dest) {
    case Dest::FontTable:
        if (w == "f" && hasParam) {
            FinishFontEntry();
            fontEntry_ = param;
            fonts_[param] = FontEntry{};
        } else if (w == "fcharset" && hasParam && fontEntry_ >= 0) {
            fonts_[fontEntry_].charset = std::clamp(param, 0, 255);
        } else if (w == "cpg" && hasParam && param > 0 && param < 65536 && fontEntry_ >= 0) {
            fonts_[fontEntry_].codePage = param;
        }
        return;
    case Dest::ColorTable: {
        const int component = std::clamp(param, 0, 255);
        if (w == "red") rgb_[0] = component;
        if (w == "green") rgb_[1] = component;
        if (w == "blue") rgb_[2] = component;
        return;
    }
    case Dest::ParagraphNumbering:
        if (w == "pnlvlblt" && numberingParent_ < stack_.size())
            stack_[numberingParent_].para.bullet = true;
        return;
    default:
        break;
    }
    if (rtf::ApplyCharacterWord(Top().ch, w, hasParam, param) ||
        rtf::ApplyParagraphWord(Top().para, w, hasParam, param) || SpecialWord(w))
        return;
    HeaderWord(w, hasParam, param);
}

bool RtfReader::SpecialWord(std::string_view w) {
    if (w == "par" || w == "page" || w == "row") {
        EndParagraph();
    } else if (w == "line") {
        TextChar(QChar::LineSeparator);
    } else if (w == "chftn") {
        // A footnote's reference mark shows its number; the footnote itself is not text
        // of the page.
        for (const QChar digit : QString::number(footnote_))
            TextChar(digit.unicode());
        if (footnote_ < INT32_MAX) ++footnote_;
    } else if (w == "tab" || w == "cell" || w == "nestcell") {
        TextChar(u'\t');
    } else if (const char16_t c = rtf::SpecialCharacter(w)) {
        TextChar(c);
    } else {
        return false;
    }
    return true;
}

void RtfReader::HeaderWord(std::string_view w, bool hasParam, int param) {
    if (w == "ansi") {
        ansiCodePage_ = 1252;
    } else if (w == "mac") {
        ansiCodePage_ = 10000;
    } else if (w == "pc") {
        ansiCodePage_ = 437;
    } else if (w == "pca") {
        ansiCodePage_ = 850;
    } else if (w == "ansicpg" && hasParam && param > 0 && param < 65536) {
        ansiCodePage_ = param;
    } else if (w == "deff" && hasParam) {
        defaultFont_ = param;
    } else if (w == "ftnstart" && hasParam) {
        footnote_ = param;
    }
}

void RtfReader::Unicode(int value) {
    skipChars_ = Top().uc;
    // Writers give the 16-bit value signed; a few write whole code points.
    char32_t c = 0xFFFD;
    if (value < 0 && value >= -32768)
        c = static_cast<char32_t>(value + 65536);
    else if (value >= 0 && value <= 0x10FFFF)
        c = static_cast<char32_t>(value);
    // Writers give a Symbol font's characters as the font's private-use code points.
    const FontEntry* font = FontOf(Top().ch);
    if (font && font->symbol && c <= 0xFFFF && Top().dest != Dest::FontTable)
        c = SymbolFontCharacter(static_cast<char16_t>(c));
    TextChar(c);
}

const FontEntry* RtfReader::FontOf(const CharProps& ch) const {
    const auto it = fonts_.find(ch.font < 0 ? defaultFont_ : ch.font);
    return it == fonts_.end() ? nullptr : &it->second;
}

// The font's own code page, else its character set's, else the document's.
int RtfReader::NameCodePage(const FontEntry& font) const {
    if (font.codePage > 0) return font.codePage;
    const int codePage = font.charset >= 0 ? CodePageOfCharset(font.charset) : 0;
    return codePage != 0 ? codePage : ansiCodePage_;
}

int RtfReader::CodePageOf(const CharProps& ch) const {
    const FontEntry* font = FontOf(ch);
    if (!font) return ansiCodePage_;
    return font->symbol ? SymbolCodePage : NameCodePage(*font);
}

void RtfReader::TextByte(char byte) {
    if (pendingHigh_) {
        pendingHigh_ = 0;
        TextChar(0xFFFD);
    }
    Group& g = Top();
    const auto b = static_cast<unsigned char>(byte);
    switch (g.dest) {
    case Dest::Text: {
        if (run_.AwaitsTrail()) {
            run_.AddByte(byte, runCodePage_);
            break;
        }
        if (b < 0x20) return; // control bytes carry no text
        if (!(g.ch == runProps_) && !run_.IsEmpty()) FlushRun();
        runProps_ = g.ch;
        runCodePage_ = CodePageOf(g.ch);
        // The Symbol font's letters are its own characters too.
        if (b < 0x80 && runCodePage_ != SymbolCodePage)
            run_.AddChar(b);
        else
            run_.AddByte(byte, runCodePage_);
        break;
    }
    case Dest::FontTable:
        if (fontEntry_ < 0) return;
        if (byte == ';' && !fontName_.AwaitsTrail()) {
            FinishFontEntry();
        } else if (b >= 0x20 || fontName_.AwaitsTrail()) {
            fontName_.AddByte(byte, NameCodePage(fonts_[fontEntry_]));
        }
        break;
    case Dest::ColorTable:
        if (byte == ';') {
            if (rgb_[0] < 0 && rgb_[1] < 0 && rgb_[2] < 0)
                colours_.emplace_back(); // automatic
            else
                colours_.emplace_back(
                    QColor(std::max(rgb_[0], 0), std::max(rgb_[1], 0), std::max(rgb_[2], 0)));
            rgb_ = {-1, -1, -1};
        }
        break;
    case Dest::ParagraphNumberText:
        if (b >= 0x20 || numberText_.AwaitsTrail()) numberText_.AddByte(byte, CodePageOf(g.ch));
        break;
    default:
        break;
    }
}

void RtfReader::TextChar(char32_t c) {
    // Surrogate halves from two \u values make one character; a lone half is replaced.
    if (c >= 0xD800 && c <= 0xDBFF) {
        if (pendingHigh_) TextChar(0xFFFD);
        pendingHigh_ = static_cast<char16_t>(c);
        return;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) {
        if (!pendingHigh_) {
            c = 0xFFFD;
        } else {
            c = QChar::surrogateToUcs4(pendingHigh_, static_cast<char16_t>(c));
            pendingHigh_ = 0;
        }
    } else if (pendingHigh_) {
        pendingHigh_ = 0;
        TextChar(0xFFFD);
    }
    // Control characters and embedded objects are no text; a paragraph separator ends
    // the paragraph as \par does.
    if ((c < 0x20 && c != u'\t') || c == QChar::ObjectReplacementCharacter) return;
    if (c == QChar::ParagraphSeparator) {
        EndParagraph();
        return;
    }
    Group& g = Top();
    switch (g.dest) {
    case Dest::Text:
        if (!(g.ch == runProps_) && !run_.IsEmpty()) FlushRun();
        runProps_ = g.ch;
        run_.AddChar(c);
        break;
    case Dest::FontTable:
        if (fontEntry_ >= 0 && c >= 0x20) fontName_.AddChar(c);
        break;
    case Dest::ParagraphNumberText:
        numberText_.AddChar(c);
        break;
    default:
        break;
    }
}

void RtfReader::FinishFontEntry() {
    if (fontEntry_ < 0) return;
    FontEntry& font = fonts_[fontEntry_];
    font.name = fontName_.Take().trimmed();
    font.symbol = IsSymbolFont(font.name);
    fontEntry_ = -1;
}

std::optional<QColor> RtfReader::Colour(int index) const {
    if (index <= 0 || index >= static_cast<int>(colours_.size())) return std::nullopt;
    return colours_[static_cast<size_t>(index)];
}

QTextCharFormat RtfReader::CharFormat(const CharProps& ch) const {
    QTextCharFormat f;
    auto it = fonts_.find(ch.font < 0 ? defaultFont_ : ch.font);
    if (it == fonts_.end() || it->second.name.isEmpty()) it = fonts_.find(defaultFont_);
    if (it != fonts_.end() && !it->second.name.isEmpty()) {
        f.setFontFamilies({it->second.name});
        if (it->second.charset > 0) f.setProperty(RichTextCharsetProperty, it->second.charset);
    }
    f.setFontPointSize(ch.halfPoints / 2.0);
    f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(ch.italic);
    f.setFontUnderline(ch.underline);
    f.setFontStrikeOut(ch.strike);
    if (const auto c = Colour(ch.foreground)) f.setForeground(*c);
    if (const auto c = Colour(ch.background)) f.setBackground(*c);
    if (ch.vertical == 1) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (ch.vertical == 2) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return f;
}

void RtfReader::OpenPendingParagraph() {
    if (!paragraphPending_) return;
    paragraphPending_ = false;
    cursor_.insertBlock(QTextBlockFormat(), pendingMark_);
}

void RtfReader::FlushRun() {
    if (run_.IsEmpty()) return;
    OpenPendingParagraph();
    cursor_.insertText(run_.Take(), CharFormat(runProps_));
}

// Gives the block being read its paragraph format, bullet and numbering text.
void RtfReader::FinishBlock() {
    FlushRun();
    const Group state = stack_.empty() ? last_ : Top();
    cursor_.setBlockFormat(rtf::BlockFormatOf(state.para));
    cursor_.setBlockCharFormat(CharFormat(state.ch));
    const QString number = numberText_.Take();
    if (state.para.bullet) {
        if (bulletList_)
            bulletList_->add(cursor_.block());
        else
            bulletList_ = cursor_.createList(QTextListFormat::ListDisc);
    } else {
        bulletList_ = nullptr;
        if (!number.isEmpty()) {
            // A numbering this reader does not build stays visible as text.
            QTextCursor start(cursor_.block());
            start.insertText(number, CharFormat(numberTextProps_));
        }
    }
}

void RtfReader::EndParagraph() {
    if (Top().dest != Dest::Text) return;
    OpenPendingParagraph();
    FinishBlock();
    paragraphPending_ = true;
    pendingMark_ = CharFormat(Top().ch);
}

} // namespace

bool IsRtf(const QByteArray& data) {
    return data.startsWith("{\\rtf");
}

void ReadRtf(QTextDocument& doc, const QByteArray& rtf) {
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    // One edit block: a document shown in a window is laid out once, not after every run
    // of text (seconds for a long document).
    QTextCursor block(&doc);
    block.beginEditBlock();
    RtfReader reader(rtf, doc);
    reader.Run();
    block.endEditBlock();
    doc.setUndoRedoEnabled(undo);
}
