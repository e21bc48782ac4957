/*
 * Converts a component stream between its binary form and its text form, in both directions.
 * Towards text, a TReader feeds BinaryToText, which gathers the whole text in memory before it is
 * written. Towards binary, TParser splits the text into tokens and TextToBinary passes them on to
 * a TWriter. Both converters recurse from object to property to value and limit the nesting by a
 * depth count. In TextToBinary each convert method expects its first token to be current already
 * and leaves the token after its last one current, so the order of NextToken calls matters
 * throughout.
 */
#include "platform/streaming/textform.h"

#include "platform/core/exceptions.h"
#include "platform/core/extended.h"
#include "platform/core/format.h"
#include "platform/core/streams.h"
#include "platform/streaming/cp1252.h"
#include "platform/streaming/filer_p.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr int kLineLength = 64;   // characters of a string per text line
constexpr int kBytesPerLine = 32; // bytes of binary data per text line
// The longest line, in bytes, that CheckLineLength lets through.
constexpr qsizetype kParserWindow = 4096;

} // namespace

QByteArray FloatToTextGeneral(double value) {
    // Fifteen significant digits are as many as a double is sure to hold, so no digits of rounding
    // noise appear. The invariant settings keep the decimal separator a point on any system.
    return FloatToStrF(value, ffGeneral, 15, 0, InvariantFormatSettings()).toLatin1();
}

QByteArray FloatToTextFixed(const unsigned char value[10]) {
    const TFormatSettings& dot = InvariantFormatSettings();
    QString text = ExtendedToStrF(value, ffFixed, 16, 18, dot);
    // The largest values round up past the range at sixteen digits; fifteen read back.
    unsigned char back[10];
    if (text.endsWith(QLatin1String("E4932")) && !TryStrToExtended(text, back, dot))
        text = ExtendedToStrF(value, ffFixed, 15, 18, dot);
    return text.toLatin1();
}

QByteArray FloatToTextFixed(double value) {
    unsigned char extended[10];
    // Every double fits an extended exactly, so both overloads give the same text for the same
    // value.
    DoubleToExtended(value, extended);
    return FloatToTextFixed(extended);
}

// --- binary to text ----------------------------------------------------------------

namespace {

class BinaryToText {
public:
    explicit BinaryToText(TReader& reader) : reader_(reader) {}

    void ConvertObject(int level);
    const QByteArray& Text() const { return out_; }

private:
    // Two blanks for each level.
    void Indent(int level) { out_ += QByteArray(level * 2, ' '); }
    void NewLine(int level) {
        out_ += "\r\n";
        Indent(level);
    }
    void ConvertProperty(int level);
    void ConvertValue(int level);
    template <class Unit> void WriteString(const Unit* s, qsizetype length, bool wide, int level);
    void WriteBinary(const QByteArray& data, int level);

    // Counts one level of nesting for the length of a scope. When the constructor throws, the
    // destructor does not run, so it takes its own step back first.
    struct Depth {
        explicit Depth(int& d) : d_(d) {
            if (++d_ > kMaxStreamNesting) {
                --d_;
                rl_filer::TooDeep();
            }
        }
        ~Depth() { --d_; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        int& d_;
    };

    TReader& reader_;
    QByteArray out_;
    // These two are kept only for the message about a value that can't be converted.
    QByteArray objectName_;
    QByteArray propName_;
    int depth_ = 0;
};

// Writes one record with its properties and children. Names are copied as raw bytes, so they need
// no conversion on the way.
void BinaryToText::ConvertObject(int level) {
    Depth guard(depth_);
    int flags, childPos;
    reader_.ReadPrefix(flags, childPos);
    QByteArray className = reader_.ReadRawStr();
    QByteArray name = reader_.ReadRawStr();
    // A record without a name is known by its class in messages.
    objectName_ = name.isEmpty() ? className : name;
    Indent(level);
    if (flags & ffInherited)
        out_ += "inherited ";
    else if (flags & ffInline)
        out_ += "inline ";
    else
        out_ += "object ";
    // A named child at position 2 reads "object Button1: TButton [2]"; without a name it is
    // "object TButton [2]".
    if (!name.isEmpty()) out_ += name + ": ";
    out_ += className;
    if (flags & ffChildPos) out_ += " [" + QByteArray::number(childPos) + ']';
    out_ += "\r\n";
    while (!reader_.EndOfList())
        ConvertProperty(level + 1);
    // EndOfList only looks at the end mark; ReadValue takes it. The first closes the properties,
    // the second the children.
    reader_.ReadValue();
    while (!reader_.EndOfList())
        ConvertObject(level + 1);
    reader_.ReadValue();
    Indent(level);
    out_ += "end\r\n";
}

void BinaryToText::ConvertProperty(int level) {
    Indent(level);
    propName_ = reader_.ReadRawStr();
    out_ += propName_ + " = ";
    ConvertValue(level);
    out_ += "\r\n";
}

template <class Unit>
void BinaryToText::WriteString(const Unit* s, qsizetype length, bool wide, int level) {
    if (length == 0) {
        out_ += "''";
        return;
    }
    // Quotes and control characters are written as codes, so it's becomes 'it'#39's', which the
    // parser joins again as one string. Wide text is also escaped above 127. Narrow text keeps
    // such bytes as they are: even a negative char turns into a large unsigned number and passes
    // the test.
    auto printable = [wide](unsigned c) { return c >= 32 && c != '\'' && (!wide || c <= 127); };
    ++level;
    // A string that needs more than one line starts on a line of its own.
    if (length > kLineLength) NewLine(level);
    qsizetype i = 0;
    qsizetype lineStart = 0;
    // Each pass writes one quoted run or one code. Lines are measured in characters of the string,
    // not of the output: 150 printable characters give lines of 64, 64 and 22.
    do {
        bool lineBreak = false;
        auto c = static_cast<unsigned>(s[i]);
        if (printable(c)) {
            out_ += '\'';
            do {
                out_ += static_cast<char>(s[i]);
                ++i;
            } while (i < length && printable(static_cast<unsigned>(s[i])) &&
                     i - lineStart < kLineLength);
            out_ += '\'';
        } else {
            out_ += '#' + QByteArray::number(c);
            ++i;
        }
        if (i - lineStart >= kLineLength) lineBreak = true;
        // The plus sign is written only when more follows, so a string of exactly 128 characters
        // doesn't end in a dangling one.
        if (lineBreak && i < length) {
            out_ += " +";
            NewLine(level);
            lineStart = i;
        }
    } while (i < length);
}

void BinaryToText::WriteBinary(const QByteArray& data, int level) {
    out_ += '{';
    // Data of 32 bytes or more goes on lines of its own, shorter data stays behind the brace: 40
    // bytes give one line of 32 and one of 8. Empty data becomes {}.
    bool multiLine = data.size() >= kBytesPerLine;
    for (qsizetype pos = 0; pos < data.size(); pos += kBytesPerLine) {
        if (multiLine) NewLine(level + 1);
        out_ += data.mid(pos, kBytesPerLine).toHex().toUpper();
    }
    out_ += '}';
}

void BinaryToText::ConvertValue(int level) {
    TValueType t = reader_.NextValue();
    switch (t) {
    case vaList: {
        Depth guard(depth_);
        reader_.ReadValue();
        out_ += '(';
        while (!reader_.EndOfList()) {
            NewLine(level + 1);
            ConvertValue(level + 1);
        }
        reader_.ReadValue();
        out_ += ')';
        return;
    }
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        // ReadInt64 takes all four integer sizes, so the text doesn't show which one was stored.
        out_ += QByteArray::number(static_cast<qlonglong>(reader_.ReadInt64()));
        return;
    case vaExtended: {
        // From the stored bytes: a double would lose the last eleven bits.
        reader_.ReadValue();
        unsigned char extended[10];
        reader_.Read(extended, 10);
        out_ += FloatToTextFixed(extended);
        return;
    }
    case vaSingle:
        // The letter after the number tells the parser which type to write back: s for single, c
        // for currency, d for date. A number with a point or exponent but no letter is an
        // extended.
        out_ += FloatToTextGeneral(static_cast<double>(reader_.ReadSingle())) + 's';
        return;
    case vaCurrency:
        // The stored whole number is written unscaled: an amount of 12.5 appears as 125000c.
        out_ += FloatToTextGeneral(static_cast<double>(reader_.ReadCurrency().Value)) + 'c';
        return;
    case vaDate:
        out_ += FloatToTextGeneral(reader_.ReadDate()) + 'd';
        return;
    case vaString:
    case vaLString: {
        // Bytes are passed on undecoded, as narrow text.
        QByteArray s = reader_.ReadAnsiString();
        WriteString(s.constData(), s.size(), false, level);
        return;
    }
    case vaWString:
    case vaUTF8String: {
        // Both kinds arrive as UTF-16. Units above 127 are written by number, so the text form
        // does not depend on a code page: U+00E9 gives #233.
        QString s = reader_.ReadString();
        WriteString(s.utf16(), s.size(), true, level);
        return;
    }
    case vaIdent:
        reader_.ReadValue();
        out_ += reader_.ReadRawStr();
        return;
    case vaFalse:
    case vaTrue:
    case vaNil:
    case vaNull:
        // These values are a tag alone, and ReadIdent supplies the word for it.
        out_ += reader_.ReadIdent().toLatin1();
        return;
    case vaBinary:
        WriteBinary(reader_.ReadBinary(), level);
        return;
    case vaSet: {
        reader_.ReadValue();
        out_ += '[';
        for (int i = 0;; ++i) {
            QByteArray name = reader_.ReadRawStr();
            // An empty name ends a set in the stream, so there is no end mark to take.
            if (name.isEmpty()) break;
            if (i > 0) out_ += ", ";
            out_ += name;
        }
        out_ += ']';
        return;
    }
    case vaCollection: {
        Depth guard(depth_);
        reader_.ReadValue();
        out_ += '<';
        while (!reader_.EndOfList()) {
            NewLine(level + 1);
            out_ += "item";
            TValueType n = reader_.NextValue();
            // An item may have a number in front of its property list; it is shown as "item [3]".
            if (n == vaInt8 || n == vaInt16 || n == vaInt32) {
                out_ += " [";
                ConvertValue(level + 1);
                out_ += ']';
            }
            out_ += "\r\n";
            // Each item's properties are a list of their own, so anything but a list start means
            // the stream is damaged.
            if (reader_.ReadValue() != vaList)
                throw EStreamFormatError(QStringLiteral("Invalid stream format"));
            while (!reader_.EndOfList())
                ConvertProperty(level + 2);
            reader_.ReadValue();
            Indent(level + 1);
            out_ += "end";
        }
        reader_.ReadValue();
        out_ += '>';
        return;
    }
    default:
        // The tag is reported by its number, along with the object and property last begun.
        throw EReadError(
            QStringLiteral("Error reading %1%2%3: %4")
                .arg(Cp1252ToString(objectName_), QStringLiteral("."), Cp1252ToString(propName_))
                .arg(static_cast<int>(t)));
    }
}

} // namespace

void ObjectBinaryToText(TStream& input, TStream& output) {
    TReader reader(input, 4096);
    reader.ReadSignature();
    BinaryToText converter(reader);
    converter.ConvertObject(0);
    // Written in one piece at the end, so a conversion that fails adds nothing to the output.
    output.WriteByteArray(converter.Text());
}

// --- parser ------------------------------------------------------------------------

namespace {

// Plain ASCII whatever the locale, with the underscore as a letter. Bytes from 128 up never belong
// to an identifier.
bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The caller must have checked the character with IsHex, since other characters give a meaningless
// number.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

} // namespace

// Takes everything from the current position to the end into memory and reads the first token, so
// Token() can be used at once. origin_ lets the destructor turn an offset in the text back into a
// stream position.
TParser::TParser(TStream& stream) : stream_(stream), origin_(stream.Position()) {
    qint64 size = stream.Size() - origin_;
    text_ = stream.ReadByteArray(size > 0 ? size : 0);
    NextToken();
}

TParser::~TParser() {
    // Leave the stream after the last token taken.
    stream_.Seek(origin_ + tokenEnd_, soFromBeginning);
}

void TParser::Error(const QString& message) const {
    Error(message, tokenLine_);
}

void TParser::Error(const QString& message, int line) const {
    // Throws, so callers can rely on not going on after it.
    throw EParserError(QStringLiteral("%1 on line %2").arg(message).arg(line));
}

void TParser::CheckLineLength() {
    // checkedTo_ is the end of the line measured last, so a line is measured once and not again
    // for each blank in it.
    if (pos_ <= checkedTo_) return;
    qsizetype end = text_.indexOf('\n', pos_);
    if (end < 0) end = text_.size();
    // Measure from the start of this line.
    qsizetype start = text_.lastIndexOf('\n', pos_ - 1) + 1;
    checkedTo_ = end;
    if (end - start > kParserWindow) {
        // Error reports tokenLine_, which would still be the line of the previous token.
        tokenLine_ = line_;
        Error(QStringLiteral("Line too long"));
    }
}

void TParser::SkipBlanks() {
    for (;;) {
        CheckLineLength();
        if (pos_ >= text_.size()) return;
        char c = text_.at(pos_);
        if (c == '\n') ++line_;
        // Control characters count as blanks. The cast is needed where char is signed: bytes from
        // 128 up would be negative and be skipped as blanks.
        if (static_cast<unsigned char>(c) > ' ') return;
        ++pos_;
    }
}

char TParser::NextToken() {
    SkipBlanks();
    tokenStart_ = pos_;
    tokenLine_ = line_;
    // Cleared for each token, since TokenString would cut the last digit of a plain number if a
    // letter from an earlier one were remembered.
    floatType_ = 0;
    const qsizetype n = text_.size();
    if (pos_ >= n) {
        // The position stays at the end, so further calls keep returning toEOF.
        token_ = toEOF;
        tokenEnd_ = pos_;
        return token_;
    }
    char c = text_.at(pos_);
    if (IsAlpha(c)) {
        ++pos_;
        while (pos_ < n && (IsAlpha(text_.at(pos_)) || IsDigit(text_.at(pos_))))
            ++pos_;
        token_ = toSymbol;
    } else if (c == '#' || c == '\'') {
        // The string is built twice side by side, as bytes and as UTF-16, because a later code can
        // still turn it into a wide one. Quoted parts and codes that touch each other make one
        // token.
        bytes_.clear();
        wide_.clear();
        bool wide = false;
        for (;;) {
            if (pos_ < n && text_.at(pos_) == '#') {
                ++pos_;
                qsizetype start = pos_;
                std::uint32_t code = 0;
                while (pos_ < n && IsDigit(text_.at(pos_))) {
                    code = code * 10 + static_cast<std::uint32_t>(text_.at(pos_) - '0');
                    // Tested after each digit, so code is at most 65535 before it is multiplied
                    // and can't overflow 32 bits, however many digits follow.
                    if (code > 0xFFFF) Error(QStringLiteral("Invalid string constant"));
                    ++pos_;
                }
                if (pos_ == start) Error(QStringLiteral("Invalid string constant"));
                // A code from 128 up makes the whole token wide. ConvertValue then writes the
                // UTF-16 form, not the bytes, which hold only the low eight bits of the code.
                if (code >= 128) wide = true;
                bytes_ += static_cast<char>(code);
                wide_ += QChar(static_cast<char16_t>(code));
            } else if (pos_ < n && text_.at(pos_) == '\'') {
                ++pos_;
                for (;;) {
                    // A string has to close on the line where it opens; longer ones are joined
                    // with a plus sign.
                    if (pos_ >= n || text_.at(pos_) == '\r' || text_.at(pos_) == '\n')
                        Error(QStringLiteral("Invalid string constant"));
                    char ch = text_.at(pos_);
                    if (ch == '\'') {
                        // Two quotes in a row stand for one. The step moves to the second quote,
                        // which is then added like any other character, so 'it''s' gives it's.
                        if (pos_ + 1 < n && text_.at(pos_ + 1) == '\'') {
                            ++pos_;
                        } else {
                            ++pos_;
                            break;
                        }
                    }
                    bytes_ += ch;
                    // Quoted bytes are read as code page 1252, which keeps the UTF-16 form in step
                    // with the bytes.
                    wide_ += Cp1252ToString(&ch, 1);
                    ++pos_;
                }
            } else {
                break;
            }
        }
        token_ = wide ? toWString : toString;
    } else if (c == '$') {
        ++pos_;
        // A lone $ also becomes an integer token; TokenInt refuses it.
        while (pos_ < n && IsHex(text_.at(pos_)))
            ++pos_;
        token_ = toInteger;
    } else if (c == '-' || IsDigit(c)) {
        ++pos_;
        while (pos_ < n && IsDigit(text_.at(pos_)))
            ++pos_;
        token_ = toInteger;
        // Deliberately loose: it gathers whatever could belong to a number, such as 1.5e-3, and
        // leaves it to the Token conversions to refuse a bad one.
        while (pos_ < n) {
            char d = text_.at(pos_);
            if (!IsDigit(d) && d != '.' && d != 'e' && d != 'E' && d != '+' && d != '-') break;
            ++pos_;
            token_ = toFloat;
        }
        if (pos_ < n) {
            char s = text_.at(pos_);
            // The letter makes a float even of whole digits: 125000c is a currency and not an
            // integer.
            if (s == 'c' || s == 'C' || s == 'd' || s == 'D' || s == 's' || s == 'S') {
                token_ = toFloat;
                // Setting bit 0x20 turns an ASCII capital into its small letter: 'S' is 0x53 and
                // becomes 0x73, 's'.
                floatType_ = static_cast<char>(s | 0x20);
                ++pos_;
            }
        }
    } else {
        // Any other character is its own token code, which is why callers compare Token() with '='
        // or '['.
        ++pos_;
        token_ = c;
    }
    tokenEnd_ = pos_;
    return token_;
}

QByteArray TParser::TokenString() const {
    if (token_ == toString || token_ == toWString) return bytes_;
    qsizetype len = tokenEnd_ - tokenStart_;
    // The type letter belongs to the token but not to the number.
    if (token_ == toFloat && floatType_) --len;
    return text_.mid(tokenStart_, len);
}

std::int64_t TParser::TokenInt() const {
    QByteArray s = TokenString();
    if (s.startsWith('$')) {
        // The $ and at most 16 digits, which is what 64 bits hold.
        if (s.size() < 2 || s.size() > 17) Error(QStringLiteral("Number expected"));
        std::uint64_t v = 0;
        for (qsizetype i = 1; i < s.size(); ++i)
            v = v * 16 + static_cast<std::uint64_t>(HexValue(s.at(i)));
        // The bits are kept as they are: $FF gives 15 * 16 + 15 = 255, and sixteen F digits give
        // -1.
        return static_cast<std::int64_t>(v);
    }
    std::int64_t v = 0;
    auto r = std::from_chars(s.constData(), s.constData() + s.size(), v);
    // from_chars stops at the first character it can't use, so the end has to be compared as well.
    // A value beyond 64 bits or a lone minus sign comes back as an error.
    if (r.ec != std::errc() || r.ptr != s.constData() + s.size())
        Error(QStringLiteral("Number expected"));
    return v;
}

void TParser::TokenExtended(unsigned char value[10]) const {
    if (!TryStrToExtended(QString::fromLatin1(TokenString()), value, InvariantFormatSettings()))
        Error(QStringLiteral("Number expected"));
}

double TParser::TokenFloat() const {
    QByteArray s = TokenString();
    double v = 0;
    // from_chars ignores the locale, so the decimal separator is a point here too.
    auto r = std::from_chars(s.constData(), s.constData() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.constData() + s.size() || !std::isfinite(v))
        Error(QStringLiteral("Number expected"));
    return v;
}

bool TParser::TokenSymbolIs(const char* symbol) const {
    return token_ == toSymbol &&
           QByteArray(symbol).compare(TokenString(), Qt::CaseInsensitive) == 0;
}

QByteArray TParser::TokenComponentIdent() {
    CheckToken(toSymbol);
    const qsizetype n = text_.size();
    // Lengthens the current token in place: for Form1.Edit1 only tokenEnd_ moves, and TokenString
    // then returns the whole path. No blanks may stand around the point. A second call finds no
    // further point and returns the same text, which the list case in ConvertValue depends on.
    while (pos_ < n && text_.at(pos_) == '.') {
        ++pos_;
        if (pos_ >= n || !IsAlpha(text_.at(pos_))) Error(QStringLiteral("Identifier expected"));
        while (pos_ < n && (IsAlpha(text_.at(pos_)) || IsDigit(text_.at(pos_))))
            ++pos_;
    }
    tokenEnd_ = pos_;
    return TokenString();
}

void TParser::CheckToken(char token) const {
    if (token_ == token) return;
    // Error throws, so no case runs on into the next.
    switch (token) {
    case toSymbol:
        Error(QStringLiteral("Identifier expected"));
    case toString:
    case toWString:
        Error(QStringLiteral("String expected"));
    case toInteger:
    case toFloat:
        Error(QStringLiteral("Number expected"));
    default:
        Error(QStringLiteral("''%1'' expected").arg(QLatin1Char(token)));
    }
}

void TParser::CheckTokenSymbol(const char* symbol) const {
    if (!TokenSymbolIs(symbol)) Error(QStringLiteral("%1 expected").arg(QLatin1String(symbol)));
}

// Called while the opening brace is the current token, with pos_ just behind it. It reads the text
// directly, because NextToken would split hex digits into numbers and names.
QByteArray TParser::HexToBinary() {
    QByteArray data;
    const qsizetype n = text_.size();
    for (;;) {
        // Blanks and line breaks may stand between digit pairs.
        while (pos_ < n && static_cast<unsigned char>(text_.at(pos_)) <= ' ') {
            if (text_.at(pos_) == '\n') ++line_;
            ++pos_;
            CheckLineLength();
        }
        // Moves along with the data, so an error names the line it is on and not the line of the
        // brace.
        tokenLine_ = line_;
        if (pos_ >= n) Error(QStringLiteral("Invalid binary value"));
        if (text_.at(pos_) == '}') break;
        // The two digits of a byte must stand together; blanks are allowed only between pairs.
        if (pos_ + 1 >= n || !IsHex(text_.at(pos_)) || !IsHex(text_.at(pos_ + 1)))
            Error(QStringLiteral("Invalid binary value"));
        // The high digit comes first: 1F gives 1 * 16 + 15 = 31.
        data += static_cast<char>(HexValue(text_.at(pos_)) * 16 + HexValue(text_.at(pos_ + 1)));
        pos_ += 2;
    }
    // Makes the closing brace the current token, as if NextToken had read it, so the caller goes
    // on in the usual way.
    token_ = '}';
    tokenStart_ = pos_;
    ++pos_;
    tokenEnd_ = pos_;
    return data;
}

// --- text to binary ----------------------------------------------------------------

namespace {

class TextToBinary {
public:
    TextToBinary(TParser& parser, TWriter& writer, TTextLineMap* lines)
        : parser_(parser), writer_(writer), lines_(lines) {}
    void ConvertObject();

private:
    void ConvertHeader(bool isInherited, bool isInline);
    void ConvertProperty();
    void ConvertValue();
    // The matching step back is done by hand at the end of each case. An error abandons the whole
    // conversion, so the count need not be put right then.
    void Enter() {
        if (++depth_ > kMaxStreamNesting) parser_.Error(QStringLiteral("Too deeply nested"));
    }

    // The entry whose bytes the writer starts now comes from the current token's line.
    void Mark(int line) {
        // Has to be called before the entry's first byte is written, and so in rising order of
        // position, which LineAt needs for its search.
        if (lines_) lines_->Add(writer_.Position(), line);
    }

    TParser& parser_;
    TWriter& writer_;
    TTextLineMap* lines_;
    int depth_ = 0;
};

void TextToBinary::ConvertHeader(bool isInherited, bool isInline) {
    // A record's first byte from 0xF0 up is a prefix, so a longer class name could not be
    // read back; an object name beyond a short string would be cut.
    auto name = [this](qsizetype longest) {
        parser_.CheckToken(toSymbol);
        QByteArray text = parser_.TokenString();
        if (text.size() > longest) parser_.Error(QStringLiteral("Identifier expected"));
        return text;
    };
    // Whether this is the object's name or its class shows only at the next token. The longer
    // limit applies first, and without a colon the shorter one, 0xEF or 239 bytes, is checked
    // afterwards.
    QByteArray className = name(255);
    QByteArray objectName;
    // Kept now because the next token may already be on another line.
    const int line = parser_.SourceLine();
    parser_.NextToken();
    if (parser_.Token() == ':') {
        parser_.NextToken();
        objectName = className;
        className = name(0xEF);
        parser_.NextToken();
    } else if (className.size() > 0xEF) {
        parser_.Error(QStringLiteral("Identifier expected"), line);
    }
    int flags = 0;
    int position = 0;
    if (parser_.Token() == '[') {
        parser_.NextToken();
        parser_.CheckToken(toInteger);
        std::int64_t v = parser_.TokenInt();
        // The position is kept in an int, so a number that fits 64 bits but not 32 is refused and
        // not cut.
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            parser_.Error(QStringLiteral("Number expected"));
        position = static_cast<int>(v);
        parser_.NextToken();
        parser_.CheckToken(']');
        parser_.NextToken();
        flags |= ffChildPos;
    }
    if (isInherited) flags |= ffInherited;
    if (isInline) flags |= ffInline;
    Mark(line);
    writer_.WritePrefix(flags, position);
    writer_.WriteRawStr(className);
    writer_.WriteRawStr(objectName);
}

void TextToBinary::ConvertObject() {
    Enter();
    bool isInherited = false;
    bool isInline = false;
    if (parser_.TokenSymbolIs("INHERITED"))
        isInherited = true;
    else if (parser_.TokenSymbolIs("INLINE"))
        isInline = true;
    else
        parser_.CheckTokenSymbol("OBJECT");
    parser_.NextToken();
    ConvertHeader(isInherited, isInline);
    // Properties come before child objects, so the first object keyword ends them. At the end of
    // the text ConvertProperty fails on its missing name, so the loop can't run forever.
    while (!parser_.TokenSymbolIs("END") && !parser_.TokenSymbolIs("OBJECT") &&
           !parser_.TokenSymbolIs("INHERITED") && !parser_.TokenSymbolIs("INLINE"))
        ConvertProperty();
    // Closes the properties; the second end mark closes the children. Both are written even when
    // the lists are empty, since readers expect the two.
    writer_.WriteListEnd();
    while (!parser_.TokenSymbolIs("END"))
        ConvertObject();
    writer_.WriteListEnd();
    parser_.NextToken();
    --depth_;
}

void TextToBinary::ConvertProperty() {
    parser_.CheckToken(toSymbol);
    Mark(parser_.SourceLine());
    QByteArray name = parser_.TokenString();
    parser_.NextToken();
    // The parts of a path such as Font.Size are joined into one name, which TReader splits again
    // at the points.
    while (parser_.Token() == '.') {
        parser_.NextToken();
        parser_.CheckToken(toSymbol);
        name += '.' + parser_.TokenString();
        parser_.NextToken();
    }
    // The limit is for the whole path, not for each part.
    if (name.size() > 255) parser_.Error(QStringLiteral("Identifier expected"));
    writer_.WriteRawStr(name);
    parser_.CheckToken('=');
    parser_.NextToken();
    ConvertValue();
}

void TextToBinary::ConvertValue() {
    char token = parser_.Token();
    if (token == toString || token == toWString) {
        QByteArray bytes = parser_.TokenString();
        QString wide = parser_.TokenWideString();
        bool isWide = token == toWString;
        // Pieces joined with plus signs become one string. One wide piece makes all of it wide,
        // and that may be the last, so both forms are gathered to the end.
        while (parser_.NextToken() == '+') {
            parser_.NextToken();
            // The token is neither kind of string here, so the check is certain to throw and gives
            // the usual message.
            if (parser_.Token() != toString && parser_.Token() != toWString)
                parser_.CheckToken(toString);
            bytes += parser_.TokenString();
            wide += parser_.TokenWideString();
            isWide = isWide || parser_.Token() == toWString;
        }
        if (isWide)
            writer_.WriteWideString(wide);
        else
            writer_.WriteAnsiString(bytes);
        return;
    }
    switch (token) {
    case toSymbol: {
        QByteArray ident = parser_.TokenComponentIdent();
        if (ident.size() > 255) parser_.Error(QStringLiteral("Identifier expected"));
        writer_.WriteIdent(Cp1252ToString(ident));
        parser_.NextToken();
        return;
    }
    case toInteger:
        writer_.WriteInteger(parser_.TokenInt());
        parser_.NextToken();
        return;
    case toFloat: {
        switch (parser_.FloatType()) {
        case 's': {
            const double v = parser_.TokenFloat();
            // Checked first, because converting a double beyond the range of float is undefined.
            if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
                parser_.Error(QStringLiteral("Number expected"));
            writer_.WriteSingle(static_cast<float>(v));
            break;
        }
        case 'c': {
            // The text holds the amount times 10000, which is what a currency stores.
            const double raw = std::nearbyint(parser_.TokenFloat());
            // The bound lies just under 2^63, about 9.22e18, so the cast to a 64-bit integer can't
            // overflow. Written as a negation, the test would refuse NaN as well.
            if (!(std::fabs(raw) < 9.2e18)) parser_.Error(QStringLiteral("Number expected"));
            writer_.WriteCurrency(Currency::FromRaw(static_cast<std::int64_t>(raw)));
            break;
        }
        case 'd':
            writer_.WriteDate(parser_.TokenFloat());
            break;
        default: {
            // Extended values reach far beyond a double: never through one.
            unsigned char extended[10];
            parser_.TokenExtended(extended);
            writer_.WriteValue(vaExtended);
            writer_.Write(extended, 10);
        }
        }
        parser_.NextToken();
        return;
    }
    case '[': {
        parser_.NextToken();
        writer_.WriteValue(vaSet);
        if (parser_.Token() != ']') {
            for (;;) {
                // An element may be a number as well as a name; either is written as its text.
                if (parser_.Token() != toInteger) parser_.CheckToken(toSymbol);
                QByteArray element = parser_.TokenString();
                if (element.size() > 255) parser_.Error(QStringLiteral("Identifier expected"));
                writer_.WriteRawStr(element);
                if (parser_.NextToken() == ']') break;
                parser_.CheckToken(',');
                parser_.NextToken();
            }
        }
        // The empty name that ends a set. For [] it is the only thing written after the tag.
        writer_.WriteRawStr(QByteArray());
        parser_.NextToken();
        return;
    }
    case '(': {
        Enter();
        parser_.NextToken();
        writer_.WriteListBegin();
        while (parser_.Token() != ')') {
            // Stops at the end of the text with a message that the closing bracket is expected.
            if (parser_.Token() == toEOF) parser_.CheckToken(')');
            // Null is written as the byte that ends a list: as an element it would cut
            // the list short and leave the rest unreadable.
            if (parser_.Token() == toSymbol &&
                qstricmp(parser_.TokenComponentIdent().constData(), "Null") == 0)
                parser_.Error(QStringLiteral("Invalid property value"));
            ConvertValue();
        }
        parser_.NextToken();
        writer_.WriteListEnd();
        --depth_;
        return;
    }
    case '{':
        // HexToBinary has to run before any NextToken, while the reading position is still just
        // behind the brace.
        writer_.WriteBinary(parser_.HexToBinary());
        parser_.NextToken();
        return;
    case '<': {
        Enter();
        parser_.NextToken();
        writer_.WriteValue(vaCollection);
        while (parser_.Token() != '>') {
            parser_.CheckTokenSymbol("item");
            parser_.NextToken();
            if (parser_.Token() == '[') {
                parser_.NextToken();
                parser_.CheckToken(toInteger);
                std::int64_t order = parser_.TokenInt();
                if (order < std::numeric_limits<std::int32_t>::min() ||
                    order > std::numeric_limits<std::int32_t>::max())
                    parser_.Error(QStringLiteral("Number expected"));
                // The number goes in front of the item's list, where ReadCollection looks for it.
                writer_.WriteInteger(static_cast<std::int32_t>(order));
                parser_.NextToken();
                parser_.CheckToken(']');
                parser_.NextToken();
            }
            writer_.WriteListBegin();
            // An item has properties but no children, so it needs just one end mark, unlike an
            // object.
            while (!parser_.TokenSymbolIs("end"))
                ConvertProperty();
            writer_.WriteListEnd();
            parser_.NextToken();
        }
        // This end mark closes the collection itself, after those of its items.
        writer_.WriteListEnd();
        parser_.NextToken();
        --depth_;
        return;
    }
    default:
        parser_.Error(QStringLiteral("Invalid property value"));
    }
}

} // namespace

void TTextLineMap::Add(qint64 position, int line) {
    entries_.emplace_back(position, line);
}

int TTextLineMap::LineAt(qint64 position) const {
    // Entries are added in the order of their positions.
    auto after = std::upper_bound(
        entries_.begin(), entries_.end(), position,
        [](qint64 p, const std::pair<qint64, int>& entry) { return p < entry.first; });
    return after == entries_.begin() ? 0 : std::prev(after)->second;
}

// Converts one object, with everything in it. lines may be null when no map is wanted.
void ObjectTextToBinary(TStream& input, TStream& output, TTextLineMap* lines) {
    TParser parser(input);
    TWriter writer(output, 4096);
    writer.WriteSignature();
    TextToBinary converter(parser, writer, lines);
    converter.ConvertObject();
    writer.FlushBuffer();
    // ConvertObject leaves the token after the last "end" current. 0 means that nothing follows
    // the object; otherwise this is the line where other text begins.
    if (lines) lines->SetTrailingLine(parser.Token() == toEOF ? 0 : parser.SourceLine());
}
