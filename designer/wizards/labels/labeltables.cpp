/*
 * Loads the label products' text file into lists of entries by table, keeping those that can be
 * laid out and recording why the others were refused. Read opens the file and hands its text to
 * Parse, which walks the lines, switches table at a section heading and passes entry lines to
 * ppCheckLabelEntry. That check parses the entry through TppLabelSet and then tests its geometry,
 * so a stored entry has passed both. Tables keep the original text of an entry, not the parsed
 * definition.
 */
#include "designer/wizards/labels/labeltables.h"

#include "designer/wizards/labels/labelset.h"
#include "report/foundation/types.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {
// Sizes in the tables are given to four decimals of an inch.
constexpr float kSlack = 0.001f;

// The label set classes that read a table of the file.
const QStringList kTables = {
    QStringLiteral("TppAveryStdLaserJetLabels"), QStringLiteral("TppAveryStdDotMatrixLabels"),
    QStringLiteral("TppAveryA4A5LaserJetLabels"), QStringLiteral("TppAveryUKDotMatrixLabels"),
    QStringLiteral("TppAveryFranceDotMatrixLabels")};

// Runs before the range checks in ppCheckLabelEntry because ordered comparisons with NaN are
// false: a NaN width would slip past both the "<= 0" test and the column tests.
bool Finite(const TppLabelDefinition& d) {
    const float values[] = {d.LabelWidth,  d.LabelHeight, d.PaperWidth,
                            d.PaperHeight, d.TopMargin,   d.BottomMargin,
                            d.LeftMargin,  d.RightMargin, d.BottomOffset};
    for (float v : values)
        if (!std::isfinite(v)) return false;
    for (float v : d.ColumnPositions)
        if (!std::isfinite(v)) return false;
    return true;
}
} // namespace

// Stops at the first failure, so an entry with several mistakes reports one of them at a time.
QString ppCheckLabelEntry(const QString& entry) {
    TppLabelDefinition d;
    QString reason;
    if (!TppLabelSet::ParseEntryText(entry, d, &reason)) return reason;
    if (!Finite(d)) return QStringLiteral("a size is not finite");
    if (d.LabelWidth <= 0 || d.LabelHeight <= 0)
        return QStringLiteral("the label is %1 x %2").arg(d.LabelWidth).arg(d.LabelHeight);
    if (d.PaperWidth <= 0 || d.PaperHeight <= 0)
        return QStringLiteral("the paper is %1 x %2").arg(d.PaperWidth).arg(d.PaperHeight);
    const float margins[] = {d.TopMargin, d.BottomMargin, d.LeftMargin, d.RightMargin,
                             d.BottomOffset};
    for (float v : margins)
        if (v < 0) return QStringLiteral("a margin or offset is negative");
    if (d.Unit < utScreenPixels || d.Unit > utMMThousandths)
        return QStringLiteral("unit %1 is unknown").arg(d.Unit);
    if (d.Orientation != 0 && d.Orientation != 1)
        return QStringLiteral("orientation %1 is unknown").arg(d.Orientation);
    if (d.TopMargin + d.LabelHeight > d.PaperHeight - d.BottomMargin + kSlack)
        return QStringLiteral("the label does not fit between the top and bottom margins");
    std::vector<float> lefts = d.ColumnPositions;
    // An entry without column positions is checked as a single column at the left margin.
    if (lefts.empty()) lefts.push_back(d.LeftMargin);
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        if (lefts[i] < d.LeftMargin - kSlack)
            return QStringLiteral("column %1 starts in the left margin").arg(i + 1);
        // With label width 2.625, paper width 8.5 and right margin 0.1875, a column at 5.6875 ends
        // at 8.3125, exactly the limit. The slack moves the limit to 8.3135, so float rounding
        // cannot refuse such a fit.
        if (lefts[i] + d.LabelWidth > d.PaperWidth - d.RightMargin + kSlack)
            return QStringLiteral("column %1 runs off the paper").arg(i + 1);
        // Comparing neighbours also refuses columns listed from right to left. In the message, i
        // is already the one-based number of the previous column.
        if (i > 0 && lefts[i] < lefts[i - 1] + d.LabelWidth - kSlack)
            return QStringLiteral("column %1 overlaps column %2").arg(i + 1).arg(i);
    }
    return {};
}

TppLabelTables TppLabelTables::Read(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TppLabelTables tables;
        tables.errors_.append(
            QStringLiteral("%1: cannot be read (%2)").arg(name, file.errorString()));
        return tables;
    }
    return Parse(QString::fromUtf8(file.readAll()), name);
}

TppLabelTables TppLabelTables::Parse(const QString& text, const QString& fileName) {
    TppLabelTables tables;
    QStringList* table = nullptr;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Files with CRLF line ends leave a carriage return here, which would keep a heading from
        // ending in "]".
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        auto refuse = [&](const QString& reason) {
            tables.errors_.append(QStringLiteral("%1:%2: %3").arg(fileName).arg(i + 1).arg(reason));
        };
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString section = line.mid(1, line.size() - 2);
            // A heading that appears twice continues the same list. An unknown one clears the
            // pointer, so the entries below it are refused one by one until a known heading
            // follows. The pointer is held only until the next heading, as inserting into a QHash
            // may move its values.
            table = kTables.contains(section) ? &tables.tables_[section] : nullptr;
            if (!table) refuse(QStringLiteral("no table is called %1").arg(section));
            continue;
        }
        if (!table) {
            refuse(QStringLiteral("an entry outside a known table"));
            continue;
        }
        const QString reason = ppCheckLabelEntry(line);
        if (reason.isEmpty())
            table->append(line);
        else
            refuse(reason);
    }
    return tables;
}

const TppLabelTables& ppBuiltInLabelTables() {
    // A function-local static is initialised once even with concurrent first callers, so the
    // warnings are logged once too.
    static const TppLabelTables tables = [] {
        TppLabelTables read = TppLabelTables::Read(QStringLiteral(":/labels/label-tables.txt"));
        // The wizard offers what is left; the refused lines are for whoever maintains the file.
        for (const QString& error : read.Errors())
            qWarning("%s", qUtf8Printable(error));
        return read;
    }();
    return tables;
}
