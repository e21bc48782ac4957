/*
 * Arranges labels, fields and their grid frames from a drop point. The tabular layout runs labels
 * across a band with the fields below them or in the next band; the vertical layout puts each
 * label left of its field, row under row. In both, Arrange first places the labels' start, then
 * the fields' start, which reads the first label's finished size or position, and then walks both
 * lists together. The lists may differ in length or be empty; a missing entry is skipped.
 */
#include "designer/tools/trees/autolayout.h"

#include "platform/graphics/graphics.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/customreport.h"

#include <algorithm>
#include <cstdlib>

namespace {

void MoveTo(TppComponent* component, const TPoint& p) {
    component->SetSpLeft(p.X);
    component->SetSpTop(p.Y);
}

TppComponent* At(const std::vector<TppComponent*>& list, size_t index) {
    return index < list.size() ? list[index] : nullptr;
}

int BandHeight(const TppComponent* component) {
    return component->Band() ? component->Band()->spHeight() : 0;
}

// The band after the component's band in its report, or none when it is the last.
TppBand* NextBand(const TppComponent* component) {
    TppBand* band = component->Band();
    TppCustomReport* report = band ? band->Report() : nullptr;
    if (!report) return nullptr;
    // An index of -1 means the report doesn't hold the band; it must be ruled out, as adding 1
    // would give the first band.
    const int index = report->IndexOfBand(band);
    return index >= 0 && index + 1 < report->BandCount() ? report->Bands(index + 1) : nullptr;
}

// A grid is a frame behind its text. Moving a component into the band it is in already
// would put it in front of everything there, over its text: it moves only to another band.
bool MoveGridToBandOf(TppComponent* grid, const TppComponent* text) {
    if (grid->Band() == text->Band()) return false;
    grid->SetBand(text->Band());
    return true;
}

// Advances a column position; a position past the band's width is held at width - 10.
void Advance(TPoint& p, int width, int bandWidth) {
    // The gap of 4 leaves 2 on each side for the frames, so neighbouring frames meet. In a band
    // 200 wide, X 10 and width 80 give 94, while X 150 gives 234 and is held at 190.
    p.X += width + 4;
    if (p.X > bandWidth) p.X = bandWidth - 10;
}

} // namespace

int TppAutoLayout::Count() const {
    // Fields decide the number of steps when there are any; labels count when they stand alone.
    return static_cast<int>(!Fields.empty() ? Fields.size() : Labels.size());
}

// ---------------------------------------------------------------------------------------------
// Tabular

void TppAutoLayoutTabular::GetLabelStart(TPoint& start) {
    start = DropPoint;
    if (Labels.empty()) return;
    TppComponent* first = Labels.front();
    // The lowest top that keeps the label in its band, less 2 for a frame. With band 40, label 15
    // and a frame it is 23: a drop at Y 30 is raised to 23, a drop at 10 stays.
    int lowest = BandHeight(first) - first->GetSpHeight();
    if (!LabelGrids.empty()) lowest -= 2;
    // A label taller than its band starts at its top, not above it.
    lowest = std::max(lowest, 0);
    start.Y = std::min(start.Y, lowest);
    MoveTo(first, start);
    if (Fields.empty()) return;
    const size_t n = std::min(Labels.size(), Fields.size());
    for (size_t i = 0; i < n; ++i) {
        TppComponent* label = Labels[i];
        TppComponent* field = Fields[i];
        // Label and field of a pair get the wider of their two widths, so their columns stay in
        // line as Arrange advances each row separately.
        const int width = std::max(label->GetSpWidth(), field->GetSpWidth());
        label->SetSpWidth(width);
        field->SetSpWidth(width);
    }
}

void TppAutoLayoutTabular::GetFieldStart(TPoint& start) {
    start = DropPoint;
    if (Fields.empty()) return;
    TppComponent* first = Fields.front();
    // A font height may be negative, which by convention means character height without leading,
    // so the absolute value is used.
    const int fontHeight =
        first->HasFont() && first->Font() ? std::abs(first->Font()->Height()) : 0;
    const int limit = BandHeight(first) - (fontHeight + 3);
    const int grid = FieldGrids.empty() ? 0 : 2;
    if (Labels.empty()) {
        // Raised to fit inside the band, whatever the field's height.
        const int fits = BandHeight(first) - first->GetSpHeight() - grid;
        start.Y = std::max(0, std::min({start.Y, limit, fits}));
        MoveTo(first, start);
        return;
    }
    TppComponent* label = Labels.front();
    const int bottom = label->GetSpTop() + label->GetSpHeight();
    TppBand* target = first->Band();
    // With band 40 and font height 11 the limit is 26. A label ending at 20 leaves room, so the
    // field goes to Y 25 in the same band; one ending at 35 sends the fields to the next band.
    // Without a next band they stay.
    if (bottom > limit)
        if (TppBand* next = NextBand(label)) target = next;
    if (target == label->Band()) {
        // Below its label even at the bottom of the last band, where it may reach past it.
        start.Y = bottom + 5;
        if (start.Y > target->spHeight()) start.Y = target->spHeight() - 4;
    } else {
        // All fields move together, so the row isn't split between bands. This branch also runs
        // when the first field was in another band than the label from the start.
        for (TppComponent* field : Fields)
            field->SetBand(target);
        start.Y = 2;
    }
    MoveTo(first, start);
}

void TppAutoLayoutTabular::Arrange() {
    GetLabelStart(nextLabel_);
    GetFieldStart(nextField_);
    // Band widths are read after both start methods, since GetFieldStart may have moved the fields
    // to a band of another width.
    if (!Labels.empty() && Labels.front()->Band())
        labelBandWidth_ = Labels.front()->Band()->spWidth();
    if (!Fields.empty() && Fields.front()->Band())
        fieldBandWidth_ = Fields.front()->Band()->spWidth();
    const size_t count = static_cast<size_t>(Count());
    for (size_t i = 0; i < count; ++i) {
        TppComponent* label = At(Labels, i);
        if (label) {
            MoveTo(label, nextLabel_);
            if (TppComponent* grid = At(LabelGrids, i)) {
                MoveGridToBandOf(grid, label);
                grid->SendToBack();
                grid->SetSpBounds(nextLabel_.X - 2, nextLabel_.Y - 2, label->GetSpWidth() + 4,
                                  label->GetSpHeight() + 4);
            }
            if (i + 1 < Labels.size()) Advance(nextLabel_, label->GetSpWidth(), labelBandWidth_);
        }
        if (TppComponent* field = At(Fields, i)) {
            MoveTo(field, nextField_);
            if (TppComponent* grid = At(FieldGrids, i)) {
                MoveGridToBandOf(grid, field);
                grid->SendToBack();
                grid->SetSpLeft(nextField_.X - 2);
                grid->SetSpTop(nextField_.Y - 2);
                grid->SetSpWidth(field->GetSpWidth() + 4);
                // A field under its label in one band gets a frame of its own height plus 4. A
                // field in another band, or one without a label, has ParentHeight turned on for
                // its frame instead.
                const bool sameBand = label && label->Band() == field->Band();
                grid->SetParentHeight(!sameBand);
                if (sameBand) grid->SetSpHeight(field->GetSpHeight() + 4);
            }
            if (i + 1 < Fields.size()) Advance(nextField_, field->GetSpWidth(), fieldBandWidth_);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Vertical

int TppAutoLayoutVertical::RowHeight(int index) const {
    const auto i = static_cast<size_t>(index);
    int height = 0;
    if (TppComponent* label = At(Labels, i)) height = std::max(height, label->GetSpHeight());
    if (TppComponent* field = At(Fields, i)) height = std::max(height, field->GetSpHeight());
    return height;
}

int TppAutoLayoutVertical::FieldColumnWidth() const {
    int width = 0;
    for (TppComponent* field : Fields)
        width = std::max(width, field->GetSpWidth());
    return width;
}

void TppAutoLayoutVertical::GetLabelStart(TPoint& start) {
    start = DropPoint;
    if (Labels.empty()) return;
    int widest = 0;
    for (TppComponent* label : Labels)
        widest = std::max(widest, label->GetSpWidth());
    // Labels are really widened to one width, because the field column starts right of the first
    // label. Fields keep their widths; just their frames share the widest.
    for (TppComponent* label : Labels)
        label->SetSpWidth(widest);
    TppComponent* first = Labels.front();
    // Label and field of a row share a bottom edge. With drop Y 50, label height 13 and field
    // height 17, the label starts at 54 and the field at 50, and both end at 67.
    start.Y = RowHeight(0) + DropPoint.Y - first->GetSpHeight();
    MoveTo(first, start);
}

void TppAutoLayoutVertical::GetFieldStart(TPoint& start) {
    start = DropPoint;
    if (Fields.empty()) return;
    TppComponent* first = Fields.front();
    if (!Labels.empty()) {
        // Needs the common label width set by GetLabelStart: drop X 10 and width 60 give 74.
        start.X = Labels.front()->GetSpWidth() + DropPoint.X + 4;
        start.Y = RowHeight(0) + DropPoint.Y - first->GetSpHeight();
    }
    MoveTo(first, start);
}

void TppAutoLayoutVertical::Arrange() {
    GetLabelStart(nextLabel_);
    GetFieldStart(nextField_);
    const int columnWidth = FieldColumnWidth();
    const size_t count = static_cast<size_t>(Count());
    for (size_t i = 0; i < count; ++i) {
        const int row = RowHeight(static_cast<int>(i));
        const int nextRow = RowHeight(static_cast<int>(i) + 1);
        if (TppComponent* label = At(Labels, i)) {
            MoveTo(label, nextLabel_);
            label->SetAlignment(taLeftJustify);
            if (TppComponent* grid = At(LabelGrids, i)) {
                // The frame is sent back just after a change of band, which would have put it in
                // front; otherwise its place in the order is kept.
                if (MoveGridToBandOf(grid, label)) grid->SendToBack();
                // Measured up from the label's bottom, so the frame covers the whole row. In a row
                // 17 high with its bottom at 67 it runs from 46 to 67, and the next row's frame
                // begins at 67.
                grid->SetSpBounds(nextLabel_.X - 2, nextLabel_.Y + label->GetSpHeight() - (row + 4),
                                  label->GetSpWidth() + 4, row + 4);
            }
            // Steps from bottom edge to bottom edge, by 4 plus the next row's height. A label of
            // 13 at Y 54 before another of 13 in a row of 17 gives 54 + 13 + 4 + 17 - 13 = 75,
            // ending at 88. Fields step the same way, so both columns stay level even with mixed
            // heights.
            if (TppComponent* next = At(Labels, i + 1))
                nextLabel_.Y += label->GetSpHeight() + 4 + nextRow - next->GetSpHeight();
        }
        if (TppComponent* field = At(Fields, i)) {
            MoveTo(field, nextField_);
            if (TppComponent* grid = At(FieldGrids, i)) {
                if (MoveGridToBandOf(grid, field)) grid->SendToBack();
                grid->SetSpBounds(nextField_.X - 2, nextField_.Y + field->GetSpHeight() - (row + 4),
                                  columnWidth + 4, row + 4);
            }
            if (TppComponent* next = At(Fields, i + 1))
                nextField_.Y += field->GetSpHeight() + 4 + nextRow - next->GetSpHeight();
        }
    }
}
