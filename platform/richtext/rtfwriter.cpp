/*
 * Turns a text document into RTF in two steps: the paragraphs go into a buffer first, collecting
 * the fonts and colours they use, and then the header with the finished tables is put in front of
 * it. A run passes from its Qt format through Props to numbers and table indexes, WriteProps emits
 * what differs from the state already in force, and Text encodes the characters. These steps share
 * out_, current_ and needSpace_, so their order matters, and a writer object serves for one Write.
 */
#include "platform/richtext/rtfwriter.h"

#include "platform/richtext/codepages.h"
#include "platform/richtext/richtextformat.h"

#include <QByteArray>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Must agree with the \ansicpg1252 that Write puts in the header: bytes of fonts without a code
// page of their own are read by it.
constexpr int kAnsiCodePage = 1252;

// Character state as numbers ready for control words. The defaults are what a reader assumes
// before any control word: font 0 by \deff0, 24 half-points (12 pt), automatic colours. WriteProps
// starts by comparing with them, so a different default here would suppress a word the reader
// needs.
struct RunProps {
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Colour table indexes; 0 is the automatic colour.
    int foreground = 0;
    int background = 0;
    // 0 is the baseline, 1 superscript, 2 subscript.
    int vertical = 0;
};

// The charset belongs to the key because it decides how \'hh bytes are read: one family used with
// two charsets needs two table entries.
struct FontKey {
    QString family;
    int charset = 0;
    bool operator==(const FontKey&) const = default;
};

class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument& doc) : doc_(doc), defaultFont_(doc.defaultFont()) {}

    QByteArray Write();

private:
    int FontIndex(const FontKey& key);
    int ColourIndex(const QBrush& brush);
    RunProps Props(const QTextCharFormat& format);
    QByteArray ParagraphWords(const QTextBlock& block) const;
    void WriteProps(const RunProps& p);
    void Word(const char* word);
    void Word(const char* word, int param);
    void Text(const QString& text, int codePage, bool fontName = false);
    // The code page of the font's name, and of its text (the Symbol font's own).
    int CodePageOfFont(int font) const;
    int TextCodePageOfFont(int font) const;

    // Held by reference, so the document must outlive the writer.
    const QTextDocument& doc_;
    QFont defaultFont_;
    std::vector<FontKey> fonts_;
    std::vector<QRgb> colours_;
    QByteArray out_;
    bool needSpace_ = false; // a control word waits for its delimiter
    // What a reader has in force at this point of the body. It carries over between paragraphs,
    // because \pard resets paragraph properties but not character ones.
    RunProps current_;
};

// New keys are appended and existing ones never move, so an index already written into the body
// still fits the table put out later.
int RtfWriter::FontIndex(const FontKey& key) {
    const auto it = std::find(fonts_.begin(), fonts_.end(), key);
    if (it != fonts_.end()) return static_cast<int>(it - fonts_.begin());
    fonts_.push_back(key);
    return static_cast<int>(fonts_.size()) - 1;
}

// Indexes start at 1, because entry 0 is the bare ";" that opens \colortbl: the first colour gets
// 1, and so does each repeat of it. Alpha is masked off, as the table holds red, green and blue
// alone.
int RtfWriter::ColourIndex(const QBrush& brush) {
    if (brush.style() == Qt::NoBrush) return 0;
    const QRgb rgb = brush.color().rgb() & 0xFFFFFF;
    const auto it = std::find(colours_.begin(), colours_.end(), rgb);
    if (it != colours_.end()) return static_cast<int>(it - colours_.begin()) + 1;
    colours_.push_back(rgb);
    return static_cast<int>(colours_.size());
}

RunProps RtfWriter::Props(const QTextCharFormat& format) {
    // Attributes the run leaves unset come from the document's default font.
    const QFont f = format.font().resolve(defaultFont_);
    RunProps p;
    // A run without the charset property gives 0, like the default font's entry, and so shares
    // font 0 when the family matches.
    p.font = FontIndex(FontKey{FontFamily(f), format.property(RichTextCharsetProperty).toInt()});
    // \fs counts half-points: 10.5 pt gives 21. The clamp keeps sizes from 1 to 1638 pt.
    p.halfPoints = std::clamp(static_cast<int>(std::lround(FontPoints(f) * 2)), 2, 3276);
    p.bold = f.bold();
    p.italic = f.italic();
    p.underline = f.underline();
    p.strike = f.strikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        p.foreground = ColourIndex(format.foreground());
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        p.background = ColourIndex(format.background());
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) p.vertical = 1;
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) p.vertical = 2;
    return p;
}

// The delimiter is noted, not written: a following backslash or brace ends the word by itself, and
// Text adds the space when it is needed.
void RtfWriter::Word(const char* word) {
    out_ += '\\';
    out_ += word;
    needSpace_ = true;
}

// The number must touch the word. needSpace_ stays set, or a digit in the text would join the
// parameter: size 24 before "7" has to become "\fs24 7".
void RtfWriter::Word(const char* word, int param) {
    Word(word);
    out_ += QByteArray::number(param);
}

void RtfWriter::WriteProps(const RunProps& p) {
    RunProps& c = current_;
    if (p.font != c.font) Word("f", p.font);
    if (p.halfPoints != c.halfPoints) Word("fs", p.halfPoints);
    if (p.bold != c.bold) p.bold ? Word("b") : Word("b", 0);
    if (p.italic != c.italic) p.italic ? Word("i") : Word("i", 0);
    if (p.underline != c.underline) p.underline ? Word("ul") : Word("ulnone");
    if (p.strike != c.strike) p.strike ? Word("strike") : Word("strike", 0);
    if (p.foreground != c.foreground) Word("cf", p.foreground);
    if (p.background != c.background) Word("highlight", p.background);
    if (p.vertical != c.vertical)
        Word(p.vertical == 1 ? "super" : p.vertical == 2 ? "sub" : "nosupersub");
    c = p;
}

// A charset that yields no code page falls back to the one the header names.
int RtfWriter::CodePageOfFont(int font) const {
    const int cp = CodePageOfCharset(fonts_.at(static_cast<size_t>(font)).charset);
    return cp != 0 ? cp : kAnsiCodePage;
}

// The Symbol font's name is ordinary text in the font table, while its runs use the font's own
// encoding; hence two lookups.
int RtfWriter::TextCodePageOfFont(int font) const {
    return IsSymbolFont(fonts_.at(static_cast<size_t>(font)).family) ? SymbolCodePage
                                                                     : CodePageOfFont(font);
}

// With fontName set, the special characters get no control words, and ";" is dropped because it
// would end the font table entry.
void RtfWriter::Text(const QString& text, int codePage, bool fontName) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char* word = nullptr;
        switch (u) {
        case u'\t':
            word = "tab";
            break;
        case QChar::LineSeparator:
            word = "line";
            break;
        case 0x00A0:
            word = "~";
            break;
        case 0x00AD:
            word = "-";
            break;
        case 0x2011:
            word = "_";
            break;
        default:
            break;
        }
        if (word && !fontName) {
            out_ += '\\';
            out_ += word;
            // A control word of letters needs a delimiter, a control symbol does not: "a" after a
            // tab gives "\tab a", after a no-break space "\~a".
            needSpace_ = word[1] != '\0';
            continue;
        }
        // Other control characters and embedded objects have no RTF text.
        if (u < 0x20 || u == QChar::ObjectReplacementCharacter || (fontName && u == u';')) continue;
        // Needed even if the text itself starts with a space, since a reader swallows the first
        // one as the delimiter.
        if (needSpace_) out_ += ' ';
        needSpace_ = false;
        // The Symbol font's bytes, letters among them, stand for its own characters.
        char byte = static_cast<char>(u);
        const bool encoded =
            codePage == SymbolCodePage || u >= 0x80 ? EncodeCodePageChar(codePage, c, byte) : true;
        // Tests the encoded byte, not the character, as a Symbol character may encode to the byte
        // of a brace or backslash.
        if (encoded && (byte == '\\' || byte == '{' || byte == '}')) {
            out_ += '\\';
            out_ += byte;
        } else if (encoded && static_cast<unsigned char>(byte) < 0x80) {
            out_ += byte;
        } else if (encoded) {
            out_ += "\\'";
            out_ += QByteArray(1, byte).toHex();
        } else {
            // The signed 16-bit value, "?" for readers without Unicode.
            out_ += "\\u";
            out_ += QByteArray::number(static_cast<qint16>(u));
            out_ += '?';
        }
    }
}

QByteArray RtfWriter::ParagraphWords(const QTextBlock& block) const {
    const QTextBlockFormat f = block.blockFormat();
    QByteArray w;
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignJustify)
        w += "\\qj";
    else if (align & Qt::AlignHCenter)
        w += "\\qc";
    else if (align & Qt::AlignRight)
        w += "\\qr";
    // Zero values are left out because the \pard in front has already reset them.
    const auto twips = [&](const char* word, double units) {
        const int value = DocUnitsToTwips(units);
        if (value != 0) w += QByteArray("\\") + word + QByteArray::number(value);
    };
    twips("fi", f.textIndent());
    twips("li", f.leftMargin());
    twips("ri", f.rightMargin());
    twips("sb", f.topMargin());
    twips("sa", f.bottomMargin());
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // With \slmult1, 240 is single spacing: 150 percent gives \sl360.
        w += "\\sl" + QByteArray::number(std::lround(f.lineHeight() * 240.0 / 100.0)) + "\\slmult1";
        break;
    case QTextBlockFormat::MinimumHeight:
        w += "\\sl" + QByteArray::number(DocUnitsToTwips(f.lineHeight())) + "\\slmult0";
        break;
    case QTextBlockFormat::FixedHeight:
        // The sign carries the meaning: positive is a minimum height, negative an exact one.
        w += "\\sl" + QByteArray::number(-DocUnitsToTwips(f.lineHeight())) + "\\slmult0";
        break;
    default:
        break;
    }
    for (const QTextOption::Tab& tab : f.tabPositions()) {
        // The alignment word must precede the \tx it applies to; a left tab has none.
        if (tab.type == QTextOption::RightTab) w += "\\tqr";
        if (tab.type == QTextOption::CenterTab) w += "\\tqc";
        if (tab.type == QTextOption::DelimiterTab) w += "\\tqdec";
        w += "\\tx" + QByteArray::number(DocUnitsToTwips(tab.position));
    }
    return w;
}

QByteArray RtfWriter::Write() {
    // The document's default font is font 0, the one \deff names.
    FontIndex(FontKey{FontFamily(defaultFont_), 0});
    QByteArray previousWords;
    bool previousBullet = false;
    bool first = true;
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
        const QByteArray words = ParagraphWords(block);
        const QTextList* list = block.textList();
        const bool bullet = IsBulletList(list);
        // A reader keeps paragraph properties across \par, so equal neighbours need no new \pard.
        // The bullet counts too, since \pard is also what ends it.
        if (first || words != previousWords || bullet != previousBullet) {
            out_ += "\\pard" + words;
            needSpace_ = true;
            if (bullet) {
                out_ += "{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}";
                needSpace_ = false;
            }
        }
        first = false;
        previousWords = words;
        previousBullet = bullet;
        if (bullet) {
            out_ += "{\\pntext\\'95\\tab}";
            needSpace_ = false;
        } else if (list) {
            // Numbering this codec does not keep goes out as text, so it is not lost.
            out_ += "{\\pntext ";
            needSpace_ = false;
            Text(list->itemText(block), kAnsiCodePage);
            out_ += "\\tab}";
            needSpace_ = false;
        }
        // The length includes the block's separator, so 1 means no text.
        if (block.length() <= 1) {
            // An empty paragraph is as high as its mark's font.
            WriteProps(Props(block.charFormat()));
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const RunProps p = Props(fragment.charFormat());
            WriteProps(p);
            Text(fragment.text(), TextCodePageOfFont(p.font));
        }
        out_ += "\\par\r\n";
        needSpace_ = false;
    }

    // Only now are both tables complete, so the header is written after the body and placed before
    // it.
    QByteArray body;
    body.swap(out_);
    out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (size_t i = 0; i < fonts_.size(); ++i) {
        out_ += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fnil\\fcharset" +
                QByteArray::number(fonts_[i].charset);
        needSpace_ = true;
        Text(fonts_[i].family, CodePageOfFont(static_cast<int>(i)), true);
        out_ += ";}";
    }
    out_ += "}\r\n";
    if (!colours_.empty()) {
        out_ += "{\\colortbl ;";
        for (const QRgb rgb : colours_)
            out_ += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" +
                    QByteArray::number(qGreen(rgb)) + "\\blue" + QByteArray::number(qBlue(rgb)) +
                    ";";
        out_ += "}\r\n";
    }
    out_ += "\\uc1";
    out_ += body;
    out_ += "}\r\n";
    return out_;
}

} // namespace

QByteArray WriteRtf(const QTextDocument& doc) {
    return RtfWriter(doc).Write();
}
