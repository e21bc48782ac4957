#pragma once
// The rich text editor's rules that need no window: the mail-merge tag it inserts, the
// ruler's marker places for a paragraph's indents and back.

#include <QString>

// One data field to be inserted as a mail-merge tag.
struct TppMergeTagField {
    // The component name of the field's pipeline, and of the report's own pipeline (empty
    // when the report has none).
    QString PipelineName;
    QString ReportPipelineName;
    // The field's alias, written between the opening and closing tag.
    QString Alias;
    // Empty for none.
    QString DisplayFormat;
};

// Why the field cannot be written as a tag, or empty when it can. The tag reader takes a
// value up to the next single quote and the field up to the next "<", and knows no escape,
// so a display format with a quote or an alias with "<" or ">" would print garbage.
QString ppMergeTagProblem(const TppMergeTagField& field);

// The tag the rich text component reads when it prints: the pipeline attribute only where
// the field's pipeline is not the report's, the format attribute only when there is one.
// Call only for a field without a problem.
QString ppBuildMergeTag(const TppMergeTagField& field);

// Ruler places in pixels of the ruler, from indents in points (4/3 pixels a point, halves
// to even); the markers are kMarkerWidth wide and grabbed in their middle. Each stands on
// the ruler, however far the indent reaches, so that it can always be grabbed.
constexpr int kRulerMarkerWidth = 8;
// A marker's left held to the ruler: from 0 to the last place where it shows whole.
int ppMarkerLeftOnRuler(int markerLeft, int rulerClientWidth);
struct TppRulerMarkers {
    int FirstIndentLeft = 0;
    int LeftIndentLeft = 0;
    int RightIndentLeft = 0;
};
TppRulerMarkers ppRulerMarkersFor(int firstIndent, int leftIndent, int rightIndent,
                                  int rulerClientWidth);
// The indents a released marker gives; offset is where the marker was grabbed.
int ppFirstIndentFromMarker(int markerLeft, int offset);
int ppLeftIndentFromMarker(int markerLeft, int offset, int firstIndent);
int ppRightIndentFromMarker(int markerLeft, int offset, int rulerClientWidth);

// An entry of the display format list: the sample, the character with code 1, the format.
struct TppDisplayFormatItem {
    QString Sample;
    QString Format;
};
TppDisplayFormatItem ppSplitDisplayFormatItem(const QString& item);
