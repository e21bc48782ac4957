/*
 * Turns comma-separated label entries into the page settings of a report. The table classes fetch
 * their entries from the built-in tables; SplitEntry cuts an entry into pieces, from which
 * GetEntryCaption makes a list caption and ParseEntry, through ParseEntryText, fills a
 * TppLabelDefinition. ApplyDefinition then writes a definition into a banded report. Parsing works
 * on copies, so the caller's definition changes only once the whole entry has been read.
 */
#include "designer/wizards/labels/labelset.h"

#include "designer/wizards/labels/labeltables.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/basicbands.h"
#include "report/model/bands/customband.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/bandedreport.h"

#include <cmath>

RL_DEFINE_CLASS(TppLabelSet) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppLaserJetLabels) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppDotMatrixLabels) {
    b.Abstract();
}

// The table classes differ only in name and family. Entries are looked up by ClassName(), so that
// name has to match the key in the built-in tables.
#define RL_LABEL_TABLE_BODY(Name, Family)                                                          \
    RL_DEFINE_CLASS(Name) {                                                                        \
        b.Abstract();                                                                              \
    }                                                                                              \
    QString Name::GetFamilyName() const {                                                          \
        return QStringLiteral(Family);                                                             \
    }                                                                                              \
    QString Name::GetEntry(int index) const {                                                      \
        return ppBuiltInLabelTables().Entries(ClassName()).value(index);                           \
    }                                                                                              \
    int Name::GetCount() const {                                                                   \
        return static_cast<int>(ppBuiltInLabelTables().Entries(ClassName()).size());               \
    }

RL_LABEL_TABLE_BODY(TppAveryStdLaserJetLabels, "Avery Standard")
RL_LABEL_TABLE_BODY(TppAveryStdDotMatrixLabels, "Avery Standard")
RL_LABEL_TABLE_BODY(TppAveryA4A5LaserJetLabels, "Avery A4 and A5 sizes")
RL_LABEL_TABLE_BODY(TppAveryUKDotMatrixLabels, "Avery International (UK)")
RL_LABEL_TABLE_BODY(TppAveryFranceDotMatrixLabels, "Avery International (France)")
#undef RL_LABEL_TABLE_BODY

QString TppLabelSet::GetEntry(int) const {
    return {};
}

// A set that does not override this counts as empty, and the index checks in GetEntryCaption and
// ParseEntry then refuse every index.
int TppLabelSet::GetCount() const {
    return 0;
}

namespace {
constexpr int kTextLimit = 255;
// Pieces 0 to 13: category, product, eight lengths, orientation, bottom offset, unit and column
// count. The column positions follow from piece 14 on.
constexpr int kFixedPieces = 14;

// Drops one trailing comma: "a,b," gives two pieces, while "a,b,," keeps an empty third. An empty
// entry stays a single empty piece.
QStringList SplitEntry(const QString& entry) {
    QStringList pieces = entry.split(u',');
    if (pieces.size() > 1 && pieces.last().isEmpty()) pieces.removeLast();
    return pieces;
}

// Reads through fixed "." settings: the process-wide ones belong to the user and to other
// threads that load templates and print.
bool ReadNumber(const QString& text, float& value) {
    double v = 0;
    if (!TryStrToFloat(text, v, InvariantFormatSettings()) || !std::isfinite(v)) return false;
    value = static_cast<float>(v);
    // A finite double such as 1e300 does not fit a float, so the narrowed value is tested again.
    return std::isfinite(value);
}

// Returns false so that callers can set the reason and leave in one statement. The text is written
// only on failure; a successful parse leaves the caller's string as it was.
bool Fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}
} // namespace

// An entry starting "Address,1234" gives "1234 - Address". An entry with a single piece is its own
// caption, and a bad index gives an empty string.
QString TppLabelSet::GetEntryCaption(const TppLabelSet* set, int index) {
    if (!set || index < 0 || index >= set->GetCount()) return {};
    const QStringList pieces = SplitEntry(set->GetEntry(index));
    if (pieces.size() < 2) return pieces.value(0);
    return pieces[1] + QStringLiteral(" - ") + pieces[0];
}

bool TppLabelSet::ParseEntry(const TppLabelSet* set, int index, TppLabelDefinition& definition,
                             QString* error) {
    if (!set || index < 0 || index >= set->GetCount())
        return Fail(error, QStringLiteral("there is no entry %1").arg(index));
    // The family and printer type are not part of the entry text, so they are filled in here, on a
    // copy that is dropped if the text fails to parse.
    TppLabelDefinition parsed = definition;
    parsed.FamilyName = set->GetFamilyName().left(kTextLimit);
    parsed.DotMatrix = set->IsDotMatrix();
    if (!ParseEntryText(set->GetEntry(index), parsed, error)) return false;
    definition = std::move(parsed);
    return true;
}

bool TppLabelSet::ParseEntryText(const QString& entry, TppLabelDefinition& definition,
                                 QString* error) {
    const QStringList pieces = SplitEntry(entry);
    if (pieces.size() < kFixedPieces)
        return Fail(error, QStringLiteral("%1 pieces where at least %2 are needed")
                               .arg(pieces.size())
                               .arg(kFixedPieces));
    // Copying the incoming definition carries over the fields the text does not hold, such as the
    // family name set by ParseEntry.
    TppLabelDefinition parsed = definition;
    parsed.Category = pieces[0].left(kTextLimit);
    parsed.Product = pieces[1].left(kTextLimit);
    // The order here is the order of pieces 2 to 9; swapping two pointers would swap two
    // measurements without any error.
    float* const lengths[] = {&parsed.LabelWidth,  &parsed.LabelHeight, &parsed.PaperWidth,
                              &parsed.PaperHeight, &parsed.TopMargin,   &parsed.BottomMargin,
                              &parsed.LeftMargin,  &parsed.RightMargin};
    for (int i = 0; i < 8; ++i)
        if (!ReadNumber(pieces[2 + i], *lengths[i]))
            return Fail(
                error,
                QStringLiteral("piece %1 \"%2\" is not a number").arg(2 + i).arg(pieces[2 + i]));
    // Piece 11 is left out because the bottom offset may be a fraction; it is read as a number
    // below.
    const struct {
        int piece;
        int* target;
    } integers[] = {{10, &parsed.Orientation}, {12, &parsed.Unit}, {13, &parsed.ColumnCount}};
    for (const auto& item : integers)
        if (!TryStrToInt(pieces[item.piece], *item.target))
            return Fail(error, QStringLiteral("piece %1 \"%2\" is not a whole number")
                                   .arg(item.piece)
                                   .arg(pieces[item.piece]));
    if (!ReadNumber(pieces[11], parsed.BottomOffset))
        return Fail(error, QStringLiteral("piece 11 \"%1\" is not a number").arg(pieces[11]));
    // Paper wider than it is high is landscape whatever piece 10 says: 11 by 8.5 gives 1.
    // Otherwise piece 10 stands.
    if (parsed.PaperWidth > parsed.PaperHeight) parsed.Orientation = 1;
    const int count = parsed.ColumnCount;
    // Checked before the count is used as a size and as a loop bound.
    if (count < 0 || count > ppMaxLabelColumns)
        return Fail(error, QStringLiteral("%1 columns where at most %2 are possible")
                               .arg(count)
                               .arg(ppMaxLabelColumns));
    // Three columns need at least 17 pieces; further pieces are ignored.
    if (pieces.size() < kFixedPieces + count)
        return Fail(error, QStringLiteral("%1 column positions where %2 are announced")
                               .arg(pieces.size() - kFixedPieces)
                               .arg(count));
    parsed.ColumnPositions.assign(count, 0.0f);
    for (int i = 0; i < count; ++i)
        if (!ReadNumber(pieces[kFixedPieces + i], parsed.ColumnPositions[i]))
            return Fail(error, QStringLiteral("piece %1 \"%2\" is not a number")
                                   .arg(kFixedPieces + i)
                                   .arg(pieces[kFixedPieces + i]));
    definition = std::move(parsed);
    return true;
}

void TppLabelSet::ApplyDefinition(const TppLabelDefinition& definition, TppBandedReport* report) {
    if (!report) return;
    report->SetUnits(static_cast<TppUnitType>(definition.Unit));
    TppPrinterSetup* setup = report->PrinterSetup();
    // Any value other than 1 gives portrait.
    setup->SetOrientation(definition.Orientation == 1 ? poLandscape : poPortrait);
    setup->SetPaperWidth(definition.PaperWidth);
    setup->SetPaperHeight(definition.PaperHeight);
    setup->SetMarginLeft(definition.LeftMargin);
    setup->SetMarginTop(definition.TopMargin);
    setup->SetMarginBottom(definition.BottomMargin);
    setup->SetMarginRight(definition.RightMargin);
    TppDetailBand* detail = report->DetailBand();
    detail->SetHeight(definition.LabelHeight);
    detail->SetBottomOffset(definition.BottomOffset);
    report->SetColumns(definition.ColumnCount);
    TStrings* positions = report->ColumnPositions();
    positions->Clear();
    // The count is read back from the report, so the list matches what the report holds. With one
    // column or none the list stays empty; a column the definition has no position for gets 0.
    const int columns = report->Columns();
    if (columns > 1) {
        // The report reads its working positions with the user's current settings.
        for (int i = 0; i < columns; ++i)
            positions->Add(FloatToStrF(definition.ColumnPositions.size() > std::size_t(i)
                                           ? definition.ColumnPositions[i]
                                           : 0.0f,
                                       ffGeneral, 7, 0));
    }
    report->SetColumnWidth(definition.LabelWidth);
    // Either band may be absent. Pointers to these bands held elsewhere are no longer valid after
    // this.
    if (TppBand* header = report->HeaderBand()) header->Free();
    if (TppBand* footer = report->FooterBand()) footer->Free();
}
