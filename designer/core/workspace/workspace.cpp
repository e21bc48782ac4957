/*
 * Draws the design surface in layers and keeps the grid as a cached picture. Setters that change
 * what the grid shows throw the picture away through DropGrid, and the next PaintWindow has
 * GridImage make it again. Children are painted over grid and column area, and marks, bounds
 * rectangles and the rubber band over the children. InvalidateRect counts the areas waiting for
 * paint, and PaintWindow starts that count afresh.
 */
#include "designer/core/workspace/workspace.h"

#include "designer/core/workspace/erasefromends.h"
#include "designer/core/workspace/handles.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"

#include <QPainter>
#include <QRect>
#include <QWidget>
#include <algorithm>

RL_DEFINE_CLASS(TppWorkspace) {}

namespace {
const QColor kGridGrey(128, 128, 128);
constexpr int kMaxDirtyAreas = 64;
} // namespace

TppWorkspace::TppWorkspace(TComponent* owner) : TPanel(owner) {
    SetColor(clWindow);
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    SetCaption(QString());
    SetParentBackground(false);
    SetBounds(16, 16, Width(), Height());
}

TppWorkspace::~TppWorkspace() = default;

void TppWorkspace::SetBandHeights(const QStringList& heights) {
    bandHeightTexts_ = heights;
    bandHeights_.clear();
    // toInt gives 0 for text that is no number, so the values keep one entry per band, in step
    // with the texts.
    for (const QString& h : heights)
        bandHeights_.push_back(h.toInt());
    DropGrid();
}

// A null grid_ means "make it at the next paint", so several setters in a row cost one drawing.
// Without a handle there is no widget to update yet.
void TppWorkspace::DropGrid() {
    grid_ = QImage();
    if (HandleAllocated()) Widget()->update();
}

void TppWorkspace::SetDisplayGrid(bool value) {
    displayGrid_ = value;
    DropGrid();
}

void TppWorkspace::SetGridSizeX(int pixels) {
    if (pixels <= 0) return;
    gridX_ = pixels;
    DropGrid();
}

void TppWorkspace::SetGridSizeY(int pixels) {
    if (pixels <= 0) return;
    gridY_ = pixels;
    DropGrid();
}

void TppWorkspace::SetColumnAreaVisible(bool value) {
    columnAreaVisible_ = value;
    DropGrid();
}

void TppWorkspace::SetColumnAreaRect(const TRect& r) {
    columnArea_ = r;
    DropGrid();
}

void TppWorkspace::BoundsChanged() {
    // A mere move keeps the picture. The new size is stored before OnResize runs, so a handler
    // that sets the bounds again is compared with the current size.
    if (Width() != lastWidth_ || Height() != lastHeight_) {
        lastWidth_ = Width();
        lastHeight_ = Height();
        DropGrid();
        if (OnResize) OnResize(this);
    }
    inherited::BoundsChanged();
}

int TppWorkspace::SnapCoordinate(int coordinate, int gridSize, bool vertical) const {
    return ppSnapCoordinate(coordinate, gridSize, vertical, bandHeights_);
}

// The list holds plain pointers that the workspace does not delete. PaintWindow calls through each
// of them, so marks have to be removed before they are destroyed.
void TppWorkspace::AddMarks(TppSelectionHandles* marks) {
    marks_.push_back(marks);
}

void TppWorkspace::RemoveMarks(TppSelectionHandles* marks) {
    ppEraseFromEnds(marks_, [marks](TppSelectionHandles* item) { return item == marks; });
}

// Stores the state for the next paint; asking for that paint is left to the caller.
void TppWorkspace::SetRubberBand(bool visible, const TRect& r) {
    rubberBandVisible_ = visible;
    rubberBand_ = r;
}

const QImage& TppWorkspace::GridImage() {
    if (grid_.isNull() && displayGrid_ && Width() > 0 && Height() > 0) DrawGrid();
    return grid_;
}

void TppWorkspace::DrawGrid() {
    grid_ = QImage(Width(), Height(), QImage::Format_ARGB32_Premultiplied);
    grid_.fill(Qt::transparent);
    const int fullWidth = Width();
    const int narrowWidth = Width() - columnArea_.Width() - 1;
    for (int y : ppGridRows(bandHeights_, gridY_, Height())) {
        // Rows above the image come from bands of a negative height.
        if (y < 0) continue;
        const bool inColumnArea =
            columnAreaVisible_ && y >= columnArea_.Top && y <= columnArea_.Bottom;
        const int rowWidth = inColumnArea ? narrowWidth : fullWidth;
        auto* line = reinterpret_cast<QRgb*>(grid_.scanLine(y));
        // On a full row rowWidth equals Width(), so x < Width() is what keeps the last dot inside
        // the scan line. With a width of 100 and a column area 20 wide, narrow rows stop at x =
        // 79.
        for (int x = 0; x <= rowWidth && x < Width(); x += gridX_)
            line[x] = kGridGrey.rgba();
    }
}

void TppWorkspace::InvalidateRect(const TControlRect& r) {
    if (wholeDirty_ || !HandleAllocated()) return;
    // The first 64 areas are passed on one by one, the 65th marks the whole widget, and later ones
    // return at once until the next paint.
    if (++dirtyAreas_ <= kMaxDirtyAreas) {
        inherited::InvalidateRect(r);
        return;
    }
    wholeDirty_ = true;
    Widget()->update();
}

void TppWorkspace::PaintWindow(QPaintDevice* device, const QRect& dirty) {
    // Reset before any drawing, so an area invalidated while painting counts towards the next
    // paint.
    dirtyAreas_ = 0;
    wholeDirty_ = false;
    {
        // The inner block ends this painter before PaintControls and the canvas use the device, as
        // Qt allows one active painter per device.
        QPainter painter(device);
        painter.setClipRect(dirty);
        if (displayGrid_) painter.drawImage(dirty, GridImage(), dirty);
        if (columnAreaVisible_) {
            const TRect& r = columnArea_;
            painter.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()),
                             ColorToQColor(clBtnShadow));
        }
    }
    PaintControls(device, dirty);
    TCanvas canvas(device);
    // QRect::right() is the last column inside, while TRect ends one past it: left 10 and width 5
    // give right() 14, so 15 is passed.
    canvas.SetClipRect(Rect(dirty.left(), dirty.top(), dirty.right() + 1, dirty.bottom() + 1));
    for (TppSelectionHandles* marks : marks_)
        marks->Paint(&canvas);
    boundsRects_.Sort();
    for (int i = 0; i < boundsRects_.Count(); ++i)
        boundsRects_.Items(i)->DrawFrame(&canvas);
    if (rubberBandVisible_) {
        // Inverted, so the rectangle shows on any colour.
        canvas.Pen()->SetMode(pmNotXor);
        canvas.Pen()->SetStyle(psDot);
        canvas.Pen()->SetWidth(1);
        canvas.Brush()->SetStyle(bsClear);
        canvas.Rectangle(rubberBand_);
        canvas.Pen()->SetMode(pmCopy);
    }
    canvas.ReleaseHandle();
    if (OnAfterPaint) OnAfterPaint(this);
    PaintAfter(device);
}
