#pragma once
// Plain text layout: tokens, word wrap into a rectangle (thousandths of a millimetre)
// with continuation across pages, line justification, lines per height and tab stops.

#include "platform/core/object.h"
#include "platform/graphics/types.h"
#include "report/foundation/types.h"

#include <QString>
#include <vector>

class TCanvas;
class TFont;
class TStrings;
class TStringList;
class TppTextMeasurer;

// The characters the parser and the wrapper recognise.
class TppTextMarkups {
public:
    static QChar Tab() { return QChar(9); }
    static QChar CarriageReturn() { return QChar(13); }
    static QChar LineFeed() { return QChar(10); }
    static QString LineBreak() { return QStringLiteral("\r\n"); }
    static QChar NullChar() { return QChar(0); }
    static QChar Space() { return QChar(32); }
    // "$" and the pilcrow; ends the last line of a paragraph under full justification.
    static QString ParagraphEndMarker() { return QString(QChar(36)) + QChar(0xB6); }
};

class TppPlainTextParser : public TObject {
    RL_CLASS(TppPlainTextParser, TObject)
public:
    QString Text;
    int TextLength = 0;
    int Position = 0; // 0-based index of the next character
    bool AtEnd = false;

    void SetText(const QString& text);
    void SetPosition(int p);
    // A word, one space, one tab, or a line break (always CR LF); empty at the end.
    QString NextToken();

private:
    QChar ReadChar();
    QChar PeekChar() const;
};

// One wrap call; TppPlainText::WordWrap makes and frees it.
class TppTextWrapper : public TObject {
    RL_CLASS(TppTextWrapper, TObject)
public:
    TppTextWrapper(TppTextMeasurer* measurer, const QString& text, const TRect& rect, int startPos,
                   TStrings* tabStops, int leading, bool charWrap, TFont* font, bool autoSize,
                   TppTextAlignment alignment);
    ~TppTextWrapper() override;

    // Fills Lines and moves StartPos to where the text continues.
    void Execute();

    TppTextAlignment Alignment;
    int Left, Top, Right, Bottom;
    bool AutoSize;
    int StartPos;
    bool CharWrap;
    TFont* Font;
    int Leading;
    TStringList* TabStops = nullptr;
    int TabCount = 0;
    std::vector<int> TabPositions;
    QString Text;
    TObject* Printer;
    TStringList* Lines;
    TppTextMeasurer* Canvas;
    int LineHeight = 0;
    bool SkipLeading = false;
    int AvailableWidth = 0;
    TppPlainTextParser* Parser;

private:
    int Measure(const QString& text);
    void AddLine(const QString& line);
    void EndParagraph();
    void BreakLine(QString& line, QString& word, QString& rest);
    void NextWord(QString& line, QString& word, QString& rest);
};

class TppPlainText {
public:
    // Wraps text from startPos into rect (thousandths); lines get the result and startPos
    // the position where the text continues. Measures on the printer's canvas when it
    // has one, else on a scratch bitmap.
    static void WordWrap(const QString& text, const TRect& rect, TStrings* lines, int& startPos,
                         TObject* printer, TStrings* tabStops, int leading, bool charWrap,
                         TFont* font, bool autoSize, TppTextAlignment alignment);
    // The same with the caller's measurer, whose unit and printer convert its pixels.
    static void WordWrap(const QString& text, const TRect& rect, TStrings* lines, int& startPos,
                         TppTextMeasurer& measurer, TStrings* tabStops, int leading, bool charWrap,
                         TFont* font, bool autoSize, TppTextAlignment alignment);
    // Width in device pixels with the first tabCount positions as tab stops.
    static int GetTabbedTextWidth(TCanvas* canvas, const QString& text,
                                  const std::vector<int>& tabPositions, int tabCount);
    // Sets the canvas's text justification so that line fills rect (device pixels); a
    // line without blanks is letter-spaced in place first.
    static void JustifyLine(TCanvas* canvas, const TRect& rect,
                            const std::vector<int>& tabPositions, int tabCount, QString& line);
    // Whole lines of the font plus leading (thousandths) in availableHeight (thousandths);
    // lineHeight gets one line's height in thousandths.
    static int GetLinesPerHeight(TFont* font, int leading, int& lineHeight, TObject* printer,
                                 int availableHeight);
    static int GetLinesPerHeight(TFont* font, int leading, int& lineHeight,
                                 TppTextMeasurer& measurer, int availableHeight);
    // Tab stops in thousandths to device pixels; only for printer and screen pixels.
    static void ConvertTabStops(TppUnitType unit, TStrings* tabStops, TObject* printer,
                                int& tabCount, std::vector<int>& tabPositions);
    static QString RemoveAll(const QString& text, const QString& substring);
};
