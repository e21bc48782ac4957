#pragma once
// TppWorkspace: the panel on the Design page on which the band strips and design controls
// lie, one band area above its strip, in band order. It paints the layout grid of each
// band from a cached picture, the shaded area beyond the first column of a multi-column
// report, the corner marks of a selection and the dotted outlines of what is dragged.

#include "designer/core/workspace/boundsrect.h"
#include "platform/graphics/types.h"
#include "platform/ui/extctrls.h"

#include <QImage>
#include <QStringList>
#include <deque>
#include <vector>

class TppSelectionHandles;

class TppWorkspace : public TPanel {
    RL_CLASS(TppWorkspace, TPanel)
public:
    explicit TppWorkspace(TComponent* owner);

    // One entry per band in band order: its height in screen pixels as decimal text.
    const QStringList& BandHeights() const { return bandHeightTexts_; }
    void SetBandHeights(const QStringList& heights);
    const std::vector<int>& BandHeightValues() const { return bandHeights_; }

    bool DisplayGrid() const { return displayGrid_; }
    void SetDisplayGrid(bool value);
    int GridSizeX() const { return gridX_; }
    int GridSizeY() const { return gridY_; }
    // Sizes of 0 or less are ignored.
    void SetGridSizeX(int pixels);
    void SetGridSizeY(int pixels);
    bool ColumnAreaVisible() const { return columnAreaVisible_; }
    void SetColumnAreaVisible(bool value);
    const TRect& ColumnAreaRect() const { return columnArea_; }
    void SetColumnAreaRect(const TRect& r);

    // Horizontal from the left edge, vertical from the top of the band it lies in.
    int SnapCoordinate(int coordinate, int gridSize, bool vertical) const;

    TppBoundsRectCollection& BoundsRects() { return boundsRects_; }
    // The dotted rectangle the mouse draws to select what it meets.
    void SetRubberBand(bool visible, const TRect& r);
    bool RubberBandVisible() const { return rubberBandVisible_; }
    void AddMarks(TppSelectionHandles* marks);
    void RemoveMarks(TppSelectionHandles* marks);

    // After every paint, with the workspace as sender (its widget is being painted).
    TNotifyEvent OnAfterPaint;
    // The workspace's size changed.
    TNotifyEvent OnResize;

    // The grid picture (made when missing); null without grid or size.
    const QImage& GridImage();
    bool HasGridImage() const { return !grid_.isNull(); }

    // Past a few dozen areas waiting for paint (a move of many components), the whole
    // workspace is marked once: a dirty region of thousands of pieces costs more to keep
    // than painting everything from the cached pictures.
    void InvalidateRect(const TControlRect& r) override;
    void PaintWindow(QPaintDevice* device, const QRect& dirty) override;

protected:
    ~TppWorkspace() override;
    void BoundsChanged() override;

private:
    void DropGrid();
    void DrawGrid();

    QStringList bandHeightTexts_;
    std::vector<int> bandHeights_;
    bool displayGrid_ = true;
    int gridX_ = 8;
    int gridY_ = 8;
    bool columnAreaVisible_ = false;
    TRect columnArea_;
    TppBoundsRectCollection boundsRects_;
    std::deque<TppSelectionHandles*> marks_;
    bool rubberBandVisible_ = false;
    TRect rubberBand_;
    QImage grid_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    int dirtyAreas_ = 0;
    bool wholeDirty_ = false;
};
