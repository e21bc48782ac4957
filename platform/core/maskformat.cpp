/*
 * Lays a text value over an edit mask and returns the display string. The mask is split at
 * semicolons into the pattern, a flag telling whether the value contains the literals, and the
 * character for unfilled positions. The pattern is then turned into one record per output
 * position, with directives for case and fill direction taking up no position. Finally the value
 * is placed, either position by position or into the input positions alone. The value is not
 * checked against the kind of input character.
 */
#include "platform/core/maskformat.h"

#include "platform/core/format.h"

#include <vector>

namespace {
enum class CaseMode {
    None,
    Upper,
    Lower
};

struct MaskPos {
    bool input = false;
    QChar literal;
    CaseMode caseMode = CaseMode::None;
};

bool IsInputChar(QChar c) {
    switch (c.unicode()) {
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c':
    case '0':
    case '9':
    case '#':
        return true;
    default:
        return false;
    }
}

// Splits at the separators that are not escaped.
QStringList SplitFields(const QString& mask) {
    QStringList fields;
    QString current;
    for (int i = 0; i < mask.size(); ++i) {
        QChar c = mask.at(i);
        if (c == u'\\' && i + 1 < mask.size()) {
            current += c;
            // The backslash stays in the field together with the escaped character, because the
            // pattern is scanned for escapes again later. Thus \; remains part of the pattern
            // instead of ending it.
            current += mask.at(++i);
        } else if (c == u';') {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // Added even when empty, so the result has at least one field and reading field 0 is valid for
    // an empty mask.
    fields << current;
    return fields;
}

QChar ApplyCase(QChar c, CaseMode mode) {
    switch (mode) {
    case CaseMode::Upper:
        return c.toUpper();
    case CaseMode::Lower:
        return c.toLower();
    case CaseMode::None:
        break;
    }
    return c;
}
} // namespace

QString FormatMaskText(const QString& editMask, const QString& value) {
    return FormatMaskText(editMask, value, FormatSettings());
}

QString FormatMaskText(const QString& editMask, const QString& value,
                       const TFormatSettings& settings) {
    const QStringList fields = SplitFields(editMask);
    const QString mask = fields.at(0);
    // Literals count as part of the value unless the second field begins with 0; a missing or
    // empty field means they are included.
    const bool saveLiterals =
        fields.size() < 2 || fields.at(1).isEmpty() || fields.at(1).at(0) != u'0';
    const QChar blank =
        fields.size() >= 3 && !fields.at(2).isEmpty() ? fields.at(2).at(0) : QChar(u'_');

    std::vector<MaskPos> positions;
    bool reverse = false;
    CaseMode mode = CaseMode::None;
    for (int i = 0; i < mask.size(); ++i) {
        QChar c = mask.at(i);
        MaskPos pos;
        if (c == u'!') {
            // The marker may stand anywhere in the pattern and affects the whole value, unlike the
            // case markers, which apply from their place onward.
            reverse = true;
            continue;
        }
        // The pair has to be recognised before the single characters, or < would switch to lower
        // case and > then to upper.
        if (c == u'<' && i + 1 < mask.size() && mask.at(i + 1) == u'>') {
            mode = CaseMode::None;
            ++i;
            continue;
        }
        if (c == u'>') {
            mode = CaseMode::Upper;
            continue;
        }
        if (c == u'<') {
            mode = CaseMode::Lower;
            continue;
        }
        // An escaped character becomes a literal even if it is otherwise special, so \0 shows a
        // zero.
        if (c == u'\\' && i + 1 < mask.size()) {
            pos.literal = mask.at(++i);
        } else if (IsInputChar(c)) {
            pos.input = true;
            pos.caseMode = mode;
        } else if (c == u':') {
            pos.literal = settings.TimeSeparator;
        } else if (c == u'/') {
            pos.literal = settings.DateSeparator;
        } else if (c == u'_') {
            pos.literal = u' ';
        } else {
            pos.literal = c;
        }
        positions.push_back(pos);
    }

    const int count = static_cast<int>(positions.size());
    QString result(count, blank);
    if (saveLiterals) {
        // The text lines up with the mask position by position.
        const int offset = reverse ? count - static_cast<int>(value.size()) : 0;
        for (int i = 0; i < count; ++i) {
            const MaskPos& p = positions[static_cast<size_t>(i)];
            // With "!" the ends are aligned: 5 positions and 3 characters give offset 2, leaving
            // the first two positions without text. A longer value makes the offset negative and
            // drops its leading characters.
            const int v = i - offset;
            if (!p.input)
                result[i] = p.literal;
            else if (v >= 0 && v < value.size())
                result[i] = ApplyCase(value.at(v), p.caseMode);
        }
        return result;
    }
    // Only input characters in the text: fill the input positions from the start, or
    // from the end with "!".
    std::vector<int> slots;
    for (int i = 0; i < count; ++i) {
        const MaskPos& p = positions[static_cast<size_t>(i)];
        if (p.input)
            slots.push_back(i);
        else
            result[i] = p.literal;
    }
    const int n = static_cast<int>(slots.size());
    const int len = static_cast<int>(value.size());
    for (int k = 0; k < n; ++k) {
        // For the mask !(00) 00;0;* and the value 123 there are 4 slots and 3 characters, so v
        // runs from -1 to 2 and the result is (*1) 23. Without the "!" it would be (12) 3*.
        const int v = reverse ? len - n + k : k;
        if (v < 0 || v >= len) continue;
        const int at = slots[static_cast<size_t>(k)];
        result[at] = ApplyCase(value.at(v), positions[static_cast<size_t>(at)].caseMode);
    }
    return result;
}
