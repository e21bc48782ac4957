/*
 * Builds a repeatable report full of searchable words and counts matches in plain text
 * independently of the search engine. Record texts are derived from the record number alone, so a
 * test can regenerate them and add up the oracle's counts to learn what a search should find. The
 * report side puts the same texts into a test pipeline, lays them out in a detail band and groups
 * them by page number.
 */
#include "tests/support/search/search_report.h"

#include "report/components/data/dbtext.h"
#include "report/model/bands/band.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "tests/support/test_groups.h"
#include "tests/support/test_pipeline.h"

#include <vector>

namespace {

// Words are drawn by index modulo the list size, so adding or reordering entries changes the
// generated texts.
const QStringList& Vocabulary() {
    static const QStringList words = {
        QStringLiteral("total"),    QStringLiteral("Total"),     QStringLiteral("TOTAL-due"),
        QStringLiteral("subtotal"), QStringLiteral("(total)"),   QStringLiteral("totally"),
        QStringLiteral("amount"),   QStringLiteral("receipt"),   QStringLiteral("paid"),
        QStringLiteral("vendor"),   QStringLiteral("purchaser"), QStringLiteral("trust"),
        QStringLiteral("account"),  QStringLiteral("date"),      QStringLiteral("number"),
        QStringLiteral("due"),      QStringLiteral("balance"),   QStringLiteral("deposit")};
    return words;
}

} // namespace

// Tries each start position in turn; a text shorter than the word gives 0.
int SearchOracleCount(const QString& text, const QString& word, bool wholeWord,
                      bool caseSensitive) {
    static const QString wordEnds = QStringLiteral(" \".',?;:()!@#$%^&*-+={}[]/~`|\\");
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int count = 0;
    for (qsizetype at = 0; at + word.size() <= text.size(); ++at) {
        if (QStringView(text).mid(at, word.size()).compare(word, cs) != 0) continue;
        const qsizetype end = at + word.size();
        // The start and end of the text count as word ends. In "TOTAL-due", "due" follows a hyphen
        // and closes the text, so it counts as a whole word, while "total" in "subtotal" does not.
        if (wholeWord && ((at > 0 && !wordEnds.contains(text[at - 1])) ||
                          (end < text.size() && !wordEnds.contains(text[end]))))
            continue;
        ++count;
        // The loop's increment then lands on end, so matches do not overlap: "aa" occurs twice in
        // "aaaa".
        at = end - 1;
    }
    return count;
}

QStringList SearchRecordTexts(int record) {
    // A fixed linear congruential sequence per record: the same texts in every run.
    quint32 state = static_cast<quint32>(record) * 2654435761u + 12345u;
    // Takes the upper 16 bits, because the low bits of such a generator repeat after short
    // periods.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 16;
    };
    QStringList texts;
    for (int f = 0; f < kSearchFieldsPerRecord; ++f) {
        QStringList words;
        // Two words fit the box, so no text is clipped on the screen or on paper.
        for (int w = 0; w < 2; ++w)
            words << Vocabulary()[static_cast<qsizetype>(next() % Vocabulary().size())];
        texts << words.join(QLatin1Char(' '));
    }
    return texts;
}

TppReport* MakeSearchReport(TComponent* owner, int pages) {
    auto* report = NewObject<TppReport>(owner);
    auto* pipeline = NewObject<TppTestPipeline>(owner);
    pipeline->AddField(QStringLiteral("Page"), dtInteger);
    for (int f = 0; f < kSearchFieldsPerRecord; ++f)
        pipeline->AddField(QStringLiteral("T%1").arg(f));
    std::vector<TppTestPipeline::Row> rows;
    for (int i = 0; i < pages * kSearchRecordsPerPage; ++i) {
        // Values follow the order of the AddField calls, Page first. With 25 records a page,
        // record 24 gets page 1 and record 25 gets page 2.
        TppTestPipeline::Row row{Variant(i / kSearchRecordsPerPage + 1)};
        for (const QString& text : SearchRecordTexts(i))
            row.push_back(Variant(text));
        rows.push_back(std::move(row));
    }
    pipeline->SetRecords(std::move(rows));
    report->SetDataPipeline(pipeline);

    TppBand* detail = report->CreateBand(ppbtDetail, 0);
    detail->SetmmHeight(9000);
    for (int f = 0; f < kSearchFieldsPerRecord; ++f) {
        auto* text = NewObject<TppDBText>(owner);
        text->SetBand(detail);
        // Columns start 47000 apart and are 46000 wide, leaving a gap of 1000 between neighbours.
        text->SetBounds(f * 47000, 1000, 46000, 5000);
        text->SetDataPipeline(pipeline);
        text->SetDataField(QStringLiteral("T%1").arg(f));
    }
    TppGroup* group = MakeGroupWithBands(owner, report, QStringLiteral("PageGroup"), pipeline,
                                         QStringLiteral("Page"));
    // Page numbers change after 25 records, so this break, not a full page, starts the next page.
    group->SetNewPage(true);
    group->HeaderBand()->SetmmHeight(8000);
    group->FooterBand()->SetmmHeight(0);
    auto* heading = NewObject<TppDBText>(owner);
    heading->SetBand(group->HeaderBand());
    heading->SetBounds(0, 0, 80000, 6000);
    heading->SetDataPipeline(pipeline);
    heading->SetDataField(QStringLiteral("Page"));
    report->SetDeviceType(QStringLiteral("Screen"));
    return report;
}
