/*
 * Builds mail-merge tags, checks fields for them, and converts between paragraph indents and ruler
 * places. The functions keep nothing between calls.
 */
#include "designer/tools/rtfeditor/rtfeditorrules.h"

#include "platform/core/rounding.h"
#include "report/foundation/language.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFormatHoldsQuote = 664;
constexpr int kAliasHoldsBracket = 665;
constexpr int kNoAlias = 666;

int PointsToPixels(int points) {
    return RoundHalfEven(points * 4.0 / 3.0);
}

// Halves go to the even number: 2 pixels make 1.5 and so 2 points, 6 make 4.5 and so 4.
int PixelsToPoints(int pixels) {
    return RoundHalfEven(pixels * 3.0 / 4.0);
}

} // namespace

// Reports the first problem found: the format's quote, then the alias's brackets, then a missing
// alias.
QString ppMergeTagProblem(const TppMergeTagField& field) {
    if (field.DisplayFormat.contains(QLatin1Char('\'')))
        return ppFormatLanguageText(kFormatHoldsQuote, {field.DisplayFormat});
    if (field.Alias.contains(QLatin1Char('<')) || field.Alias.contains(QLatin1Char('>')))
        return ppFormatLanguageText(kAliasHoldsBracket, {field.Alias});
    if (field.Alias.isEmpty()) return ppGetLanguageText(kNoAlias);
    return {};
}

QString ppBuildMergeTag(const TppMergeTagField& field) {
    QString tag = QStringLiteral("<dbtext");
    // An empty report pipeline name always writes the attribute, even when the field's name is
    // empty too.
    if (field.ReportPipelineName.isEmpty() || field.ReportPipelineName != field.PipelineName)
        tag += QStringLiteral(" datapipeline='") + field.PipelineName + QLatin1Char('\'');
    if (!field.DisplayFormat.isEmpty())
        tag += QStringLiteral(" displayformat='") + field.DisplayFormat + QLatin1Char('\'');
    return tag + QLatin1Char('>') + field.Alias + QStringLiteral("</dbtext>");
}

TppRulerMarkers ppRulerMarkersFor(int firstIndent, int leftIndent, int rightIndent,
                                  int rulerClientWidth) {
    TppRulerMarkers m;
    m.FirstIndentLeft = ppMarkerLeftOnRuler(PointsToPixels(firstIndent) + 2, rulerClientWidth);
    m.LeftIndentLeft =
        ppMarkerLeftOnRuler(PointsToPixels(leftIndent + firstIndent) + 2, rulerClientWidth);
    // On a ruler of 400, a right indent of 0 gives 400 - 8 - 6 = 386.
    m.RightIndentLeft = ppMarkerLeftOnRuler(rulerClientWidth - PointsToPixels(rightIndent + 6) - 6,
                                            rulerClientWidth);
    return m;
}

int ppMarkerLeftOnRuler(int markerLeft, int rulerClientWidth) {
    // The inner max keeps the upper bound from falling below 0 on a ruler narrower than a marker,
    // which clamp does not allow.
    return std::clamp(markerLeft, 0, std::max(0, rulerClientWidth - kRulerMarkerWidth));
}

int ppFirstIndentFromMarker(int markerLeft, int offset) {
    // The 6 is the 2 pixel margin plus half a marker: a marker at 18 grabbed at 4 gives 16 pixels,
    // 12 points.
    return PixelsToPoints(markerLeft + offset - 6);
}

int ppLeftIndentFromMarker(int markerLeft, int offset, int firstIndent) {
    // The marker shows both indents added up, so the first is taken off.
    return PixelsToPoints(markerLeft + offset - 6) - firstIndent;
}

int ppRightIndentFromMarker(int markerLeft, int offset, int rulerClientWidth) {
    return PixelsToPoints(rulerClientWidth + offset - markerLeft - 2) - 12;
}

TppDisplayFormatItem ppSplitDisplayFormatItem(const QString& item) {
    const qsizetype split = item.indexOf(QChar(1));
    // Without the separator the whole entry is the sample.
    if (split < 0) return {item, QString()};
    return {item.left(split), item.mid(split + 1)};
}
