#pragma once
// Character and paragraph properties as the RTF reader keeps them in each group, and the
// control words that change them.

#include <QTextFormat>
#include <string_view>
#include <vector>

namespace rtf {

struct CharProps {
    int font = -1; // font number; -1 is the default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0; // colour table index; 0 is automatic
    int background = 0;
    int vertical = 0; // 1 superscript, 2 subscript
    bool operator==(const CharProps&) const = default;
};

struct TabStop {
    int Position = 0;
    QTextOption::TabType Type = QTextOption::LeftTab;
};

struct ParaProps {
    Qt::Alignment align = Qt::AlignLeft;
    int firstIndent = 0;
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    std::vector<TabStop> tabs;
    QTextOption::TabType pendingTab = QTextOption::LeftTab;
    bool bullet = false;
};

// Applies a character formatting word; false when the word is not one.
bool ApplyCharacterWord(CharProps& ch, std::string_view word, bool hasParam, int param);
// Applies a paragraph formatting word; false when the word is not one.
bool ApplyParagraphWord(ParaProps& p, std::string_view word, bool hasParam, int param);
// The character a symbol word (\emdash, \lquote, ...) stands for; 0 for other words.
char16_t SpecialCharacter(std::string_view word);
// Destinations whose content is not text of the document.
bool IsSkippedDestination(std::string_view word);
QTextBlockFormat BlockFormatOf(const ParaProps& p);

} // namespace rtf
