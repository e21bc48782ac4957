/*
 * Reads and writes INI settings: conversions between text and numbers or dates, typed accessors
 * built on ReadString and WriteString, and a file-backed store. The store parses the file into
 * sections and lines, keeps each line as read so that an edit leaves the others untouched, and
 * writes the whole file back after each change. Access goes through Current, which reloads when
 * the file's stamp has changed; an edit alters the document it returns and then calls Save. Names
 * are compared without regard to case, and typed reads fall back to the caller's default when the
 * text is missing or does not parse.
 */
#include "platform/storage/inifiles.h"

#include "platform/core/lists.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <vector>

RL_DEFINE_CLASS(TCustomIniFile) {
    b.Abstract();
}
RL_DEFINE_CLASS(TIniFile) {}

// ---------------------------------------------------------------------------------------
// Conversions

bool IniTextToInt(const QString& text, int& value) {
    // Space around the number is allowed, space inside it is not.
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.at(0) == QLatin1Char('-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty()) return false;
    // Checked by hand because toULongLong is more lenient: it would take a second sign as in
    // "-+5", or a further prefix as in "$0x10".
    for (QChar c : t)
        if (!(c.isDigit() || (base == 16 && QStringLiteral("abcdefABCDEF").contains(c))))
            return false;
    bool ok = false;
    const qulonglong magnitude = t.toULongLong(&ok, base);
    if (!ok) return false;
    // Hexadecimal spells the bit pattern, as the platform reads "$FFFFFFFF" as -1.
    if (base == 16 && !negative) {
        if (magnitude > 0xFFFFFFFFull) return false;
        value = static_cast<int>(static_cast<std::uint32_t>(magnitude));
        return true;
    }
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    // Signed hexadecimal comes here too, so "-$FFFFFFFF" fails.
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    if (magnitude > static_cast<qulonglong>(limit)) return false;
    value = static_cast<int>(negative ? -static_cast<long long>(magnitude)
                                      : static_cast<long long>(magnitude));
    return true;
}

// A lone comma is a decimal point: "3,14" gives 3.14 and "1,234" gives 1.234, not a thousand. With
// both signs present, as in "1,234.5", nothing is replaced and the conversion fails.
bool IniTextToFloat(const QString& text, double& value) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // Files written under a comma locale.
    if (t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return false;
    value = v;
    return true;
}

// Uses the fewest digits that read back to the same double, with a point in any locale.
QString IniFloatToText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

namespace {

// Reads the four groups of timePart, starting at group first: hour, minute, second, fraction. A
// date without a time has captured none of them and gives midnight. Ranges are left to
// TryEncodeTime.
bool ParseTime(const QRegularExpressionMatch& m, int first, TDateTime& time) {
    if (!m.hasCaptured(first)) {
        time = 0;
        return true;
    }
    const int h = m.captured(first).toInt();
    const int n = m.captured(first + 1).toInt();
    const int s = m.hasCaptured(first + 2) ? m.captured(first + 2).toInt() : 0;
    int ms = 0;
    if (m.hasCaptured(first + 3)) {
        QString frac = m.captured(first + 3);
        // The fraction is decimal, not a count of milliseconds: ".5" is padded to "500", so 500
        // ms, while ".05" gives 50 ms.
        while (frac.size() < 3)
            frac += QLatin1Char('0');
        ms = frac.left(3).toInt();
    }
    return TryEncodeTime(h, n, s, ms, time);
}

// Two digits pivot at 50: "49" is 2049, "50" is 1950. Longer years are taken as written.
int FullYear(const QString& y) {
    const int year = y.toInt();
    if (y.size() > 2) return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

} // namespace

// Tries ISO date, local date, time alone, then a plain serial number. Text that has the shape of a
// date or time but holds impossible values fails at once instead of being tried as something else.
// On failure value is left alone.
bool IniTextToDateTime(const QString& text, TDateTime& value) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // Seconds and fraction are optional; fraction digits past the third are accepted and dropped.
    // It adds four groups, so the index given to ParseTime is one more than the number of groups
    // before it.
    static const QString timePart =
        QStringLiteral(R"((\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:[.,](\d{1,3})\d*)?)?)");
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{1,4})-(\d{1,2})-(\d{1,2})(?:[T ]+)") + timePart +
        QStringLiteral(")?$"));
    // The \2 demands the same separator twice. A serial number such as "45292.5" has just one and
    // so falls through to the end.
    static const QRegularExpression local(
        QStringLiteral(R"(^(\d{1,2})([./])(\d{1,2})\2(\d{2}|\d{4})(?: +)") + timePart +
        QStringLiteral(")?$"));
    static const QRegularExpression timeOnly(QStringLiteral("^") + timePart + QStringLiteral("$"));
    TDateTime date = 0;
    TDateTime time = 0;
    if (auto m = iso.match(t); m.hasMatch()) {
        if (!TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                           date) ||
            !ParseTime(m, 4, time))
            return false;
        value = ComposeDateTime(date, time);
        return true;
    }
    if (auto m = local.match(t); m.hasMatch()) {
        // The groups are read as day and month first: "05/04/2024" is 5 April. "12/31/2024" has no
        // month 31, so it is retried as 31 December. With dots there is no retry, and "12.31.2024"
        // fails.
        const int a = m.captured(1).toInt();
        const int b = m.captured(3).toInt();
        const int year = FullYear(m.captured(4));
        // Day first, as most locales write it; month first when only that makes a date.
        if (!TryEncodeDate(year, b, a, date) &&
            (m.captured(2) != QLatin1String("/") || !TryEncodeDate(year, a, b, date)))
            return false;
        if (!ParseTime(m, 5, time)) return false;
        value = ComposeDateTime(date, time);
        return true;
    }
    if (auto m = timeOnly.match(t); m.hasMatch()) {
        if (!ParseTime(m, 1, time)) return false;
        value = time;
        return true;
    }
    double serial = 0;
    if (IniTextToFloat(t, serial) && std::isfinite(serial)) {
        value = serial;
        return true;
    }
    return false;
}

// The ISO form is the first one IniTextToDateTime tries. A value outside the calendar becomes its
// whole day number, which the last branch there reads back.
QString IniDateToText(TDateTime value) {
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    if (y == 0) return IniFloatToText(std::trunc(value)); // outside the calendar
    return QString::asprintf("%04d-%02d-%02d", y, m, d);
}

QString IniTimeToText(TDateTime value) {
    int h = 0, n = 0, s = 0, ms = 0;
    DecodeTime(value, h, n, s, ms);
    QString text = QString::asprintf("%02d:%02d:%02d", h, n, s);
    // Three digits with leading zeros, since the reader takes them as a decimal fraction: 50 ms
    // must be ".050", not ".50".
    if (ms != 0) text += QString::asprintf(".%03d", ms);
    return text;
}

QString IniDateTimeToText(TDateTime value) {
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    // Unlike IniDateToText, this keeps the fraction, so the time of day survives.
    if (y == 0) return IniFloatToText(value);
    return IniDateToText(value) + QLatin1Char(' ') + IniTimeToText(value);
}

// ---------------------------------------------------------------------------------------
// TCustomIniFile

TCustomIniFile::TCustomIniFile(const QString& fileName) : fileName_(fileName) {}
TCustomIniFile::~TCustomIniFile() = default;

// A missing key arrives as empty text, which does not parse, so it gives def just like malformed
// text.
int TCustomIniFile::ReadInteger(const QString& section, const QString& ident, int def) {
    int v = 0;
    return IniTextToInt(ReadString(section, ident, QString()), v) ? v : def;
}

void TCustomIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    WriteString(section, ident, QString::number(value));
}

// Nonzero integers count as true. Words such as "true" are not numbers and give def.
bool TCustomIniFile::ReadBool(const QString& section, const QString& ident, bool def) {
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString& section, const QString& ident, double def) {
    double v = 0;
    return IniTextToFloat(ReadString(section, ident, QString()), v) ? v : def;
}

void TCustomIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
    WriteString(section, ident, IniFloatToText(value));
}

// Accepts text with a time as well and drops that part; ReadTime does the reverse.
TDateTime TCustomIniFile::ReadDate(const QString& section, const QString& ident, TDateTime def) {
    TDateTime v = 0;
    return IniTextToDateTime(ReadString(section, ident, QString()), v) ? DateOf(v) : def;
}

TDateTime TCustomIniFile::ReadDateTime(const QString& section, const QString& ident,
                                       TDateTime def) {
    TDateTime v = 0;
    return IniTextToDateTime(ReadString(section, ident, QString()), v) ? v : def;
}

TDateTime TCustomIniFile::ReadTime(const QString& section, const QString& ident, TDateTime def) {
    TDateTime v = 0;
    return IniTextToDateTime(ReadString(section, ident, QString()), v) ? TimeOf(v) : def;
}

void TCustomIniFile::WriteDate(const QString& section, const QString& ident, TDateTime value) {
    WriteString(section, ident, IniDateToText(value));
}

void TCustomIniFile::WriteDateTime(const QString& section, const QString& ident, TDateTime value) {
    WriteString(section, ident, IniDateTimeToText(value));
}

void TCustomIniFile::WriteTime(const QString& section, const QString& ident, TDateTime value) {
    WriteString(section, ident, IniTimeToText(value));
}

// Counts keys, so a section with a header but no entries does not exist here. TIniFile's version
// looks for the header and says it does.
bool TCustomIniFile::SectionExists(const QString& section) {
    TStringList keys;
    ReadSection(section, &keys);
    return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const QString& section, const QString& ident) {
    TStringList keys;
    ReadSection(section, &keys);
    for (int i = 0; i < keys.Count(); ++i)
        if (keys.Get(i).compare(ident.trimmed(), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// ---------------------------------------------------------------------------------------
// The file's contents

struct TIniLine {
    bool IsEntry = false;
    QString Key;
    QString Value;
    QString Raw; // the line as read; empty once the entry changed
};

struct TIniSection {
    QString Name;
    QString Header; // as read; empty for sections we added
    std::vector<TIniLine> Lines;
};

// Preamble holds what stands before the first header; lookups do not see it, but saving writes it
// back.
struct TIniDocument {
    std::vector<TIniLine> Preamble;
    std::vector<TIniSection> Sections;

    // Of several sections with the same name the first is returned. The pointer goes into the
    // vector, so adding or erasing sections invalidates it.
    TIniSection* Find(const QString& name) {
        for (auto& s : Sections)
            if (s.Name.compare(name, Qt::CaseInsensitive) == 0) return &s;
        return nullptr;
    }
};

namespace {

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Profile files drop the space around a value and one pair of enclosing quotes.
QString DecodeValue(const QString& text) {
    QString v = text.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// The reverse of DecodeValue: quotes are added only where reading would otherwise strip something.
// A value with a leading space needs them, and so does one that is itself quoted: "x" is stored as
// ""x"" and loses just the outer pair when read.
QString EncodeValue(const QString& value) {
    if (value.isEmpty()) return value;
    const bool spaced = value.front().isSpace() || value.back().isSpace();
    const bool quoted = value.size() >= 2 &&
                        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
                        value.back() == value.front();
    return spaced || quoted ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

TIniDocument Parse(const QString& text) {
    TIniDocument doc;
    QStringList lines = text.split(QLatin1Char('\n'));
    // The text after the final line break is not a line. Keeping it would add a blank line with
    // each save, as Serialize ends every line with a break.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            // The last bracket closes the name, so "[a]b]" is named "a]b". Without one, the rest
            // of the line is the name.
            const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
            TIniSection s;
            s.Name = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
            s.Header = line;
            doc.Sections.push_back(std::move(s));
            continue;
        }
        TIniLine l;
        l.Raw = line;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Needs a section above, something before the "=" and no comment sign. Other lines, "=x"
        // among them, are kept as they are but are not entries.
        if (!doc.Sections.empty() && eq > 0 && !t.startsWith(QLatin1Char(';')) &&
            !t.startsWith(QLatin1Char('#'))) {
            l.Key = line.left(eq).trimmed();
            l.Value = DecodeValue(line.mid(eq + 1));
            l.IsEntry = !l.Key.isEmpty();
        }
        (doc.Sections.empty() ? doc.Preamble : doc.Sections.back().Lines).push_back(std::move(l));
    }
    return doc;
}

// Writes lines and headers as read where that text exists and composes the rest. A blank line also
// has an empty Raw, hence the extra test of IsEntry.
QByteArray Serialize(const TIniDocument& doc) {
    QString out;
    auto put = [&out](const TIniLine& l) {
        out +=
            l.Raw.isEmpty() && l.IsEntry ? l.Key + QLatin1Char('=') + EncodeValue(l.Value) : l.Raw;
        out += QLatin1Char('\n');
    };
    for (const auto& l : doc.Preamble)
        put(l);
    for (const auto& s : doc.Sections) {
        out += s.Header.isEmpty() ? QLatin1Char('[') + s.Name + QLatin1Char(']') : s.Header;
        out += QLatin1Char('\n');
        for (const auto& l : s.Lines)
            put(l);
    }
    return out.toUtf8();
}

bool HasLineBreak(const QString& s) {
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

} // namespace

// ---------------------------------------------------------------------------------------
// TIniFile

TIniFile::TIniFile(const QString& fileName) : TCustomIniFile(MapWindowsPath(fileName)) {}
TIniFile::~TIniFile() = default;

// Returns the parsed file, reloading if its stamp differs from the remembered one. A reload
// replaces the document, so references from an earlier call must not be kept across another.
TIniDocument& TIniFile::Current() {
    // Taken before reading: if the file changes meanwhile, the next call sees a different stamp
    // and reads again.
    const TFileStamp stamp = FileStampOf(FileName());
    if (loaded_ && doc_ && stamp == stamp_) return *doc_;
    doc_ = std::make_unique<TIniDocument>();
    unreadable_.clear();
    if (stamp.Exists) {
        QFile file(FileName());
        if (file.open(QIODevice::ReadOnly))
            *doc_ = Parse(DecodeSettingsText(file.readAll()));
        else
            unreadable_ = UnreadableSettingsReason(FileName(), file.errorString());
    }
    stamp_ = stamp;
    loaded_ = true;
    return *doc_;
}

// Works on doc_ directly; going through Current could reload and lose the edit just made. Throws
// when the file was unreadable or the write fails.
void TIniFile::Save() {
    const QString why = !unreadable_.isEmpty() ? unreadable_
                                               : WriteFileReplacing(FileName(), Serialize(*doc_),
                                                                    TMissingFolder::Create);
    if (!why.isEmpty()) {
        // Forces a fresh read next time, which drops the unsaved edit and also retries an
        // unreadable file.
        loaded_ = false; // what is in memory is not what the file holds
        throw EIniFileException(QStringLiteral("Unable to write to %1 (%2)").arg(FileName(), why));
    }
    // Takes over the stamp of our own write, which would otherwise look like an outside change and
    // cause a reload.
    stamp_ = FileStampOf(FileName());
}

// The first match wins when a key is repeated. An entry with nothing after "=" returns empty text,
// not def.
QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& def) {
    TIniSection* s = Current().Find(section.trimmed());
    if (!s) return def;
    for (const auto& l : s->Lines)
        if (l.IsEntry && Same(l.Key, ident.trimmed())) return l.Value;
    return def;
}

// The names are checked before anything is loaded or changed, so a rejected call leaves the
// document alone.
void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    const QString sec = section.trimmed();
    const QString key = ident.trimmed();
    if (HasLineBreak(sec))
        throw EIniFileException(
            QStringLiteral("Invalid section name \"%1\" for %2").arg(section, FileName()));
    // Such a key would not read back: it would be cut at its first "=", or taken for a header or a
    // comment.
    if (key.isEmpty() || HasLineBreak(key) || key.contains(QLatin1Char('=')) ||
        key.startsWith(QLatin1Char('[')) || key.startsWith(QLatin1Char(';')) ||
        key.startsWith(QLatin1Char('#')))
        throw EIniFileException(
            QStringLiteral("Invalid key name \"%1\" for %2").arg(ident, FileName()));
    // The part after the break would be read as a line of its own.
    if (HasLineBreak(value))
        throw EIniFileException(
            QStringLiteral("Invalid value for %1 in %2: line breaks cannot be stored")
                .arg(ident, FileName()));
    TIniDocument& doc = Current();
    TIniSection* s = doc.Find(sec);
    if (!s) {
        // The empty Header makes Serialize compose one from the name. The pointer is taken after
        // the push, which may move the sections.
        doc.Sections.push_back(TIniSection{sec, QString(), {}});
        s = &doc.Sections.back();
    }
    TIniLine* found = nullptr;
    for (auto& l : s->Lines)
        if (l.IsEntry && Same(l.Key, key)) {
            found = &l;
            break;
        }
    if (found) {
        // An unchanged value costs no write. A changed one keeps the key's existing spelling.
        if (found->Value == value) return;
        found->Value = value;
        found->Raw.clear();
    } else {
        // New keys go after the last entry, before trailing blank lines and comments.
        auto pos = s->Lines.end();
        // Stops just past the last entry: with A=1, B=2, a blank line and a comment, the new key
        // lands after B=2. A section without entries has no such place, so the key goes to its
        // end.
        while (pos != s->Lines.begin() && !std::prev(pos)->IsEntry)
            --pos;
        if (pos == s->Lines.begin()) pos = s->Lines.end();
        s->Lines.insert(pos, TIniLine{true, key, value, QString()});
    }
    Save();
}

// The list is cleared first, so an unknown section gives an empty list. A repeated key is listed
// each time it occurs.
void TIniFile::ReadSection(const QString& section, TStrings* strings) {
    strings->BeginUpdate();
    strings->Clear();
    if (TIniSection* s = Current().Find(section.trimmed()))
        for (const auto& l : s->Lines)
            if (l.IsEntry) strings->Add(l.Key);
    strings->EndUpdate();
}

void TIniFile::ReadSections(TStrings* strings) {
    strings->BeginUpdate();
    strings->Clear();
    // Lists a repeated section once, in its first spelling, matching Find, which reaches only the
    // first.
    QStringList seen;
    for (const auto& s : Current().Sections)
        if (!seen.contains(s.Name, Qt::CaseInsensitive)) {
            seen << s.Name;
            strings->Add(s.Name);
        }
    strings->EndUpdate();
}

void TIniFile::ReadSectionValues(const QString& section, TStrings* strings) {
    strings->BeginUpdate();
    strings->Clear();
    if (TIniSection* s = Current().Find(section.trimmed()))
        for (const auto& l : s->Lines)
            if (l.IsEntry) strings->Add(l.Key + QLatin1Char('=') + l.Value);
    strings->EndUpdate();
}

bool TIniFile::SectionExists(const QString& section) {
    return Current().Find(section.trimmed()) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) {
    TIniSection* s = Current().Find(section.trimmed());
    if (!s) return false;
    for (const auto& l : s->Lines)
        if (l.IsEntry && Same(l.Key, ident.trimmed())) return true;
    return false;
}

// Removes all sections of that name, with their comments; taking just the first would bring a
// later duplicate into view. Nothing is written if none matched.
void TIniFile::EraseSection(const QString& section) {
    TIniDocument& doc = Current();
    const auto before = doc.Sections.size();
    std::erase_if(doc.Sections,
                  [&](const TIniSection& s) { return Same(s.Name, section.trimmed()); });
    if (doc.Sections.size() != before) Save();
}

// Removes each occurrence of the key in the first section of that name, so that no duplicate takes
// its place. The section stays, even without entries.
void TIniFile::DeleteKey(const QString& section, const QString& ident) {
    TIniSection* s = Current().Find(section.trimmed());
    if (!s) return;
    const auto before = s->Lines.size();
    std::erase_if(s->Lines,
                  [&](const TIniLine& l) { return l.IsEntry && Same(l.Key, ident.trimmed()); });
    if (s->Lines.size() != before) Save();
}
