#pragma once
// The text form of the component stream and its converters. Numbers are written and read
// with "." whatever the process's format settings, so conversions on several threads do
// not disturb each other.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class TStream;

// Tokens of the text form besides single punctuation characters.
enum : char {
    toEOF = 0,
    toSymbol = 1,
    toString = 2,
    toInteger = 3,
    toFloat = 4,
    toWString = 5,
};

// Splits the text form into tokens; errors are EParserError "%s on line %d".
class TParser {
public:
    // Reads the rest of stream; its position ends up after the last token taken.
    explicit TParser(TStream& stream);
    ~TParser();
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    char Token() const { return token_; }
    char NextToken();
    int SourceLine() const { return tokenLine_; }
    // The token's text: a symbol, a number without its float suffix, or a single-byte
    // string's bytes.
    QByteArray TokenString() const;
    QString TokenWideString() const { return wide_; }
    std::int64_t TokenInt() const;
    double TokenFloat() const;
    // A plain float token as the 80-bit extended nearest its digits.
    void TokenExtended(unsigned char value[10]) const;
    // 's', 'c', 'd' (lower case) or 0 for a plain float.
    char FloatType() const { return floatType_; }
    bool TokenSymbolIs(const char* symbol) const;
    // A symbol with any ".name" parts that follow it directly.
    QByteArray TokenComponentIdent();
    void CheckToken(char token) const;
    void CheckTokenSymbol(const char* symbol) const;
    // At "{": the bytes up to "}", which becomes the current position.
    QByteArray HexToBinary();
    [[noreturn]] void Error(const QString& message) const;
    // For a token already left behind.
    [[noreturn]] void Error(const QString& message, int line) const;

private:
    void SkipBlanks();
    void CheckLineLength();

    TStream& stream_;
    qint64 origin_;
    QByteArray text_;
    qsizetype pos_ = 0;
    qsizetype tokenStart_ = 0;
    qsizetype tokenEnd_ = 0;
    qsizetype checkedTo_ = -1;
    int line_ = 1;
    int tokenLine_ = 1;
    char token_ = toEOF;
    char floatType_ = 0;
    QByteArray bytes_;
    QString wide_;
};

// One object of a binary stream (after its signature) as text; bytes after it are left.
void ObjectBinaryToText(TStream& input, TStream& output);
// Where the binary form made from a text came from, so that a fault found while reading it
// can name its line: the line of every object record and property entry, by the position in
// the output where its bytes begin.
class TTextLineMap {
public:
    void Add(qint64 position, int line);
    // The line of the last entry that begins at or before position; 0 before the first.
    int LineAt(qint64 position) const;
    // The line of the first token after the object; 0 when only blanks follow it.
    int TrailingLine() const { return trailingLine_; }
    void SetTrailingLine(int line) { trailingLine_ = line; }

private:
    std::vector<std::pair<qint64, int>> entries_;
    int trailingLine_ = 0;
};

// One object of the text form as a signature and its binary record (no final 0 byte); what
// follows the object is left unread. lines, when given, is filled in.
void ObjectTextToBinary(TStream& input, TStream& output, TTextLineMap* lines = nullptr);

// The text form's numbers: extended in fixed notation with 18 decimals at 16 significant
// digits, from the exact 80-bit value; singles, currency and dates in general format with
// up to 15 digits. Decimal digits round half away from zero.
QByteArray FloatToTextFixed(const unsigned char value[10]);
QByteArray FloatToTextFixed(double value);
QByteArray FloatToTextGeneral(double value);
