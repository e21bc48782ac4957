#pragma once
// The label products the label wizard offers: one table per product family and printer
// type, each entry one line of text describing a stock sheet of labels, and the routines
// that turn an entry into a report's paper, margins, detail band and columns.
//
// Entry: category, product, label width, label height, paper width, paper height, top,
// bottom, left and right margin, orientation (0 portrait, 1 landscape), bottom offset of
// the detail band, unit (a TppUnitType), column count N, then N column lefts. Numbers use
// "." whatever the user's settings; every length is in the entry's unit.

#include "platform/core/object.h"

#include <QString>
#include <vector>

class TppBandedReport;

// A definition holds at most this many column positions; longer entries are refused.
constexpr int ppMaxLabelColumns = 11;

struct TppLabelDefinition {
    QString FamilyName;
    bool DotMatrix = false;
    QString Category;
    QString Product;
    float LabelWidth = 0;
    float LabelHeight = 0;
    float PaperWidth = 0;
    float PaperHeight = 0;
    float TopMargin = 0;
    float BottomMargin = 0;
    float LeftMargin = 0;
    float RightMargin = 0;
    int Orientation = 0;
    float BottomOffset = 0;
    int Unit = 0;
    int ColumnCount = 0;
    std::vector<float> ColumnPositions;
};

// The sets are used through one constant object per class (ppLabelSetOf), never made
// elsewhere; their operations stand for class operations and change nothing.
class TppLabelSet : public TObject {
    RL_CLASS(TppLabelSet, TObject)
public:
    // Empty outside 0 .. GetCount() - 1.
    virtual QString GetEntry(int index) const;
    virtual QString GetFamilyName() const { return {}; }
    virtual bool IsDotMatrix() const { return false; }
    virtual int GetCount() const;

    // Product + " - " + category; empty for an index outside the table.
    static QString GetEntryCaption(const TppLabelSet* set, int index);
    // False (definition unchanged, reason in error when given) for an index outside the
    // table or an entry that does not parse; never throws.
    static bool ParseEntry(const TppLabelSet* set, int index, TppLabelDefinition& definition,
                           QString* error = nullptr);
    // The entry text alone; family name and dot-matrix flag are left as they are.
    static bool ParseEntryText(const QString& entry, TppLabelDefinition& definition,
                               QString* error = nullptr);
    // Sets the report's units, paper, margins, detail band, columns and column width, and
    // frees its page header and footer.
    static void ApplyDefinition(const TppLabelDefinition& definition, TppBandedReport* report);
};

class TppLaserJetLabels : public TppLabelSet {
    RL_CLASS(TppLaserJetLabels, TppLabelSet)
};

class TppDotMatrixLabels : public TppLabelSet {
    RL_CLASS(TppDotMatrixLabels, TppLabelSet)
public:
    bool IsDotMatrix() const override { return true; }
};

#define RL_LABEL_TABLE(Name, Base)                                                                 \
    class Name : public Base {                                                                     \
        RL_CLASS(Name, Base)                                                                       \
    public:                                                                                        \
        QString GetFamilyName() const override;                                                    \
        QString GetEntry(int index) const override;                                                \
        int GetCount() const override;                                                             \
    };

RL_LABEL_TABLE(TppAveryStdLaserJetLabels, TppLaserJetLabels)
RL_LABEL_TABLE(TppAveryStdDotMatrixLabels, TppDotMatrixLabels)
RL_LABEL_TABLE(TppAveryA4A5LaserJetLabels, TppLaserJetLabels)
RL_LABEL_TABLE(TppAveryUKDotMatrixLabels, TppDotMatrixLabels)
RL_LABEL_TABLE(TppAveryFranceDotMatrixLabels, TppDotMatrixLabels)
#undef RL_LABEL_TABLE

using TppLabelSetClass = TppLabelSet*;

// The one object of a label set class.
template <class T> TppLabelSetClass ppLabelSetOf() {
    static T instance;
    return &instance;
}
