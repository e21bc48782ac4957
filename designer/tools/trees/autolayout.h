#pragma once
// The automatic layout of fields dropped on a band: the labels and data components made
// for the fields (and the grid shapes around them) are placed next to the drop point,
// tabular (labels in a row, data components in a row below or at the top of the next band)
// or vertical (one row per field, labels left, data components right). Positions and sizes
// are screen pixels of the design; the layout moves and sizes, it creates nothing.

#include "platform/graphics/types.h"

#include <vector>

class TppComponent;

class TppAutoLayout {
public:
    virtual ~TppAutoLayout() = default;

    // Not owned; entries of one index belong to one dropped field.
    std::vector<TppComponent*> Fields;
    std::vector<TppComponent*> FieldGrids;
    std::vector<TppComponent*> Labels;
    std::vector<TppComponent*> LabelGrids;
    // Y relative to the top of the band that received the drop.
    TPoint DropPoint;

    // The number of fields when there are fields, else of labels.
    int Count() const;
    virtual void GetLabelStart(TPoint& start) = 0;
    virtual void GetFieldStart(TPoint& start) = 0;
    virtual void Arrange() = 0;

protected:
    TPoint nextLabel_;
    TPoint nextField_;
};

class TppAutoLayoutTabular : public TppAutoLayout {
public:
    void GetLabelStart(TPoint& start) override;
    void GetFieldStart(TPoint& start) override;
    void Arrange() override;

private:
    int labelBandWidth_ = 0;
    int fieldBandWidth_ = 0;
};

class TppAutoLayoutVertical : public TppAutoLayout {
public:
    void GetLabelStart(TPoint& start) override;
    void GetFieldStart(TPoint& start) override;
    void Arrange() override;

    // The larger of label i's and field i's heights, at least 0.
    int RowHeight(int index) const;
    // The widest field's width, 0 without fields.
    int FieldColumnWidth() const;
};
