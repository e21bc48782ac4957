#pragma once
// A report for text search at scale, shared by the search benchmark and the test that holds
// it against pdftotext: every page starts a group (its header names the page) and holds 25
// records of four texts, about 100 texts a page, made of words drawn from a small vocabulary
// in which "total" appears in many forms.

#include <QString>
#include <QStringList>

class TComponent;
class TppReport;

constexpr int kSearchRecordsPerPage = 25;
constexpr int kSearchFieldsPerRecord = 4;

// The occurrences of word in text counted without the engine, for the tests and the
// benchmark to hold its counts against: whole words end at the engine's delimiters, written
// out here again on purpose, and at the ends of the text.
int SearchOracleCount(const QString& text, const QString& word, bool wholeWord, bool caseSensitive);
// The option sets the tests hold every search against the oracle with, each with its trace.
struct TSearchOptionCase {
    const char* word;
    bool wholeWord, caseSensitive;
    QString Trace() const {
        return QStringLiteral("%1 whole word %2 case %3")
            .arg(QLatin1String(word))
            .arg(wholeWord)
            .arg(caseSensitive);
    }
};
inline constexpr TSearchOptionCase kSearchOptionCases[] = {{"total", true, false},
                                                           {"total", false, false},
                                                           {"total", true, true},
                                                           {"TOTAL", false, true},
                                                           {"due", true, false}};

// The texts of one record, the same on every call.
QStringList SearchRecordTexts(int record);
// A report of the given number of pages, owned by owner, printing to the screen.
TppReport* MakeSearchReport(TComponent* owner, int pages);
