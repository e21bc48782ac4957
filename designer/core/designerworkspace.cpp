// The Design page's workspace: its band strips and design controls, bands laid out one
// under another, which band lies under a point, the column area of a multi-column report,
// scrolling, and the rulers' guides.

#include "designer/core/designerwindow.h"

#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/ruler.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/boundsrect.h"
#include "designer/core/workspace/handles.h"
#include "designer/core/workspace/selectionobject.h"
#include "designer/core/workspace/workspace.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/band.h"
#include "report/model/components/classutils.h"
#include "report/model/components/component.h"
#include "report/model/components/regionintf.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>
#include <tuple>

// --- making the workspace ----------------------------------------------------------------------

void TppDesignerWindow::CreateWorkspace() {
    // Everything made here as a visible child is parented to the workspace, which itself sits in
    // the scroll box, so positions of strips, controls, outline and handles share the workspace's
    // coordinates.
    workspace_ = NewObject<TppWorkspace>(this);
    workspace_->SetName(QStringLiteral("Workspace"));
    workspace_->SetParent(sbxWorkspace_);
    workspace_->OnMouseDown = TMouseEvent(this, &TppDesignerWindow::WorkspaceMouseDown);
    workspace_->OnMouseMove = TMouseMoveEvent(this, &TppDesignerWindow::WorkspaceMouseMove);
    workspace_->OnMouseUp = TMouseEvent(this, &TppDesignerWindow::WorkspaceMouseUp);
    workspace_->OnResize = TNotifyEvent(this, &TppDesignerWindow::WorkspaceResize);
    HookDrops(workspace_);
    sbxWorkspace_->OnScroll = TNotifyEvent(this, &TppDesignerWindow::WorkspaceScroll);
    // A zero-sized edit that receives key presses and passes them to FormKeyDown; WorkspaceScroll
    // keeps moving it into the visible part.
    hiddenEdit_ = NewObject<TEdit>(this);
    hiddenEdit_->SetParent(workspace_);
    hiddenEdit_->SetBounds(0, 0, 0, 0);
    hiddenEdit_->OnKeyDown = TKeyEvent(this, &TppDesignerWindow::FormKeyDown);

    // Made with plain new and given no owner, so FreeWorkspace has to delete it.
    bandOutline_ = new TppBoundsRect;
    bandOutline_->SetParent(workspace_);
    sizingHandles_ = NewObject<TppSizingHandles>(this);
    sizingHandles_->SetParent(workspace_);
    sizingHandles_->SetOnMouseDown(TMouseEvent(this, &TppDesignerWindow::HandleMouseDown));
    sizingHandles_->SetOnDragOver(TMouseMoveEvent(this, &TppDesignerWindow::HandleDragOver));
    sizingHandles_->SetOnEndDrag(TMouseEvent(this, &TppDesignerWindow::HandleEndDrag));
    // Created without an owner, unlike the workspace and the handles, so its lifetime ends only
    // where FreeWorkspace frees it.
    controlManager_ = NewObject<TppDesignControlManager>(nullptr);
}

// Takes the workspace down from the inside out: selection objects, then the manager that lists
// them, then the workspace's children, and the workspace last because the others are parented to
// it. Each pointer is cleared, so the null checks elsewhere hold afterwards and a second call does
// nothing.
void TppDesignerWindow::FreeWorkspace() {
    if (controlManager_) {
        // Selection objects have no owner to free them; none outlives its workspace.
        TppSelectionObjectCollection& leftover = controlManager_->SelectionObjects();
        // The count is read anew on each pass, so the loop ends only because freeing a selection
        // object takes it out of the collection.
        while (leftover.Count() > 0)
            leftover.Items(leftover.Count() - 1)->Free();
        // Raised while the manager is being freed, and put back to its earlier value, not simply
        // to false, at the end of this block.
        const QScopedValueRollback rebuilding(rebuildingControls_, true);
        controlManager_->Free();
        controlManager_ = nullptr;
    }
    delete bandOutline_;
    bandOutline_ = nullptr;
    FreeAndNil(sizingHandles_);
    FreeAndNil(hiddenEdit_);
    FreeAndNil(workspace_);
}

// Accepts any object and ignores those that are not design controls, as well as calls that come
// while no workspace exists. The mouse handlers are in place before the control gets its parent.
void TppDesignerWindow::HookDesignControl(TObject* object) {
    auto* control = dynamic_cast<TppDesignControl*>(object);
    if (!control || !workspace_) return;
    control->OnMouseDown = TMouseEvent(this, &TppDesignerWindow::ControlMouseDown);
    control->OnMouseMove = TMouseMoveEvent(this, &TppDesignerWindow::ControlMouseMove);
    control->OnMouseUp = TMouseEvent(this, &TppDesignerWindow::ControlMouseUp);
    control->SetParent(workspace_);
}

void TppDesignerWindow::HookBandControl(TObject* object) {
    auto* strip = dynamic_cast<TppBandControl*>(object);
    if (!strip || !workspace_) return;
    strip->OnMouseDown = TMouseEvent(this, &TppDesignerWindow::BandMouseDown);
    strip->OnMouseMove = TMouseMoveEvent(this, &TppDesignerWindow::BandMouseMove);
    strip->OnMouseUp = TMouseEvent(this, &TppDesignerWindow::BandMouseUp);
    HookDrops(strip);
    strip->SetParent(workspace_);
    // The band's ruler is a child of the vertical ruler panel, not of the strip, so it does not
    // move with the strip and PlaceRulers must position it.
    if (TppRuler* ruler = strip->Ruler()) {
        // The vertical ruler's thickness is taken from the height of the horizontal ruler's panel,
        // which keeps the two alike.
        ruler->SetWidth(pnlHorizontalRuler_->Height() - 1);
        ruler->OnGetPrinter = TppGetPrinterEvent(this, &TppDesignerWindow::RulerGetPrinter);
        if (currentReport_) ruler->SetUnitScale(currentReport_->Units());
        // The handler is copied from the horizontal ruler at this moment, so that ruler must have
        // its handler before a strip is hooked; a later change there does not reach this one.
        ruler->OnSetUnits = horizontalRuler_->OnSetUnits;
        ruler->OnHide = TNotifyEvent(this, &TppDesignerWindow::RulerHide);
        ruler->SetParent(pnlVerticalRuler_);
    }
    PlaceRulers();
}

TppBandControl* TppDesignerWindow::StripOf(TppBand* band) const {
    return band && controlManager_ ? controlManager_->FindBandControl(band) : nullptr;
}

TppDesignControl* TppDesignerWindow::DesignControlOf(TComponent* component) const {
    auto* c = dynamic_cast<TppComponent*>(component);
    return c && controlManager_ ? controlManager_->FindDesignControl(c) : nullptr;
}

// A strip lies directly beneath its band's body, so the body starts one band height above the
// strip: a strip at 95 under a band 30 high gives 65. Without a strip the answer is 0, the same as
// for a band at the very top, so callers that care check StripOf first.
int TppDesignerWindow::BandTopOf(TppBand* band) const {
    TppBandControl* strip = StripOf(band);
    return strip ? strip->Top() - band->spHeight() : 0;
}

// --- layout ------------------------------------------------------------------------------------

void TppDesignerWindow::LayoutBands() {
    if (!currentReport_ || !controlManager_) return;
    // The running top of the next band. Two bands 50 and 30 high with strips of 15 get the tops 0
    // and 65, and the workspace ends at 110.
    int y = 0;
    TppBandControl* last = nullptr;
    for (int i = 0; i < currentReport_->BandCount(); ++i) {
        TppBand* band = currentReport_->Bands(i);
        TppBandControl* strip = StripOf(band);
        // A band without a strip takes no room and keeps its old top.
        if (!strip) continue;
        // Only the band's top is set here. The strip's position is read back below and in
        // BandTopOf, so the layout relies on the strip following its band.
        band->SetspTop(y);
        y += band->spHeight() + strip->Height();
        last = strip;
    }
    if (!last) return;
    // The last strip's top is also the bottom edge of the last band's body.
    bottomLimit_ = last->Top();
    workspace_->SetHeight(last->Top() + last->Height());
    // Needed even if the total height stays the same, for instance when two bands swap heights:
    // the workspace is then not resized, yet the band rulers have to move.
    PlaceRulers();
}

// Takes y in workspace coordinates and returns null when it lies above the first band's range or
// on or below the last strip.
TppBand* TppDesignerWindow::BandAtY(int y) const {
    if (!currentReport_) return nullptr;
    std::vector<TppBand*> bands;
    int found = -1;
    for (int i = 0; i < currentReport_->BandCount(); ++i) {
        TppBand* band = currentReport_->Bands(i);
        TppBandControl* strip = StripOf(band);
        if (!strip) continue;
        bands.push_back(band);
        const int top = strip->Top() - band->spHeight();
        // The range leaves out the band's own strip and takes in the one above, measured by this
        // strip's height. With bodies of 50 and 30 and strips of 15, the first band answers for
        // -15 to 49, the second for 50 to 94, and 95 belongs to none. The first match wins, but
        // the loop goes on, because the search below needs the bands after it too.
        if (found < 0 && top - strip->Height() <= y && y < strip->Top())
            found = static_cast<int>(bands.size()) - 1;
    }
    if (found < 0) return nullptr;
    if (bands[static_cast<size_t>(found)]->spHeight() > 0) return bands[static_cast<size_t>(found)];
    // A band without height takes no point: the nearest band above with one, else below.
    for (int i = found - 1; i >= 0; --i)
        if (bands[static_cast<size_t>(i)]->spHeight() > 0) return bands[static_cast<size_t>(i)];
    for (size_t i = static_cast<size_t>(found) + 1; i < bands.size(); ++i)
        if (bands[i]->spHeight() > 0) return bands[i];
    return currentReport_->BandCount() > 0 ? currentReport_->Bands(0) : nullptr;
}

// The top edge decides; the bottom edge is tried only when the top lies over no band, as when the
// rectangle starts well above the page.
TppBand* TppDesignerWindow::BandOfRect(TppBoundsRect* rect) const {
    if (!rect) return nullptr;
    if (TppBand* band = BandAtY(rect->GetTop())) return band;
    return BandAtY(rect->GetTop() + rect->GetHeight());
}

TppComponent* TppDesignerWindow::RegionAt(TppBand* band, TPoint point,
                                          const TppComponent* placed) const {
    if (!currentReport_ || !band) return nullptr;
    return RegionAmong(RegionsOf(band), band, point, placed);
}

// A null band means the regions of all bands in the report. The list holds plain pointers and is a
// snapshot, so it must not be kept across changes to the components.
std::vector<TppComponent*> TppDesignerWindow::RegionsOf(TppBand* band) const {
    std::vector<TppComponent*> regions;
    const auto collect = [&regions](TppBand* from) {
        for (int i = 0; i < from->GetObjectCount(); ++i)
            if (dynamic_cast<IppRegion*>(from->GetObjects(i)))
                regions.push_back(from->GetObjects(i));
    };
    if (band)
        collect(band);
    else
        for (int b = 0; currentReport_ && b < currentReport_->BandCount(); ++b)
            collect(currentReport_->Bands(b));
    return regions;
}

// The list may span several bands, since regions of other bands are skipped here. That lets one
// list from RegionsOf(nullptr) serve many points.
TppComponent* TppDesignerWindow::RegionAmong(const std::vector<TppComponent*>& regions,
                                             TppBand* band, TPoint point,
                                             const TppComponent* placed) const {
    // Walks from the region outwards through its holders and tells whether the placed component is
    // the region itself or one that contains it. Such a region is no candidate, or a component
    // could end up inside itself. With nothing placed, no region is ruled out.
    const auto holds = [placed](const TppComponent* region) {
        for (const TppComponent* holder = region; placed && holder; holder = holder->Region())
            if (holder == placed) return true;
        return false;
    };
    TppComponent* found = nullptr;
    int foundIndex = -1;
    for (TppComponent* region : regions) {
        if (!band || region->Band() != band || holds(region)) continue;
        TppDesignControl* control = DesignControlOf(region);
        if (!control) continue;
        // Both edges count as inside: a control at 10 with width 100 takes X from 10 to 110.
        if (point.X < control->Left() || point.X > control->Left() + control->Width() ||
            point.Y < control->Top() || point.Y > control->Top() + control->Height())
            continue;
        const int index = band->IndexOfObject(region);
        // Where regions overlap, the one with the highest index in the band wins, whatever the
        // order of the list: of indexes 2 and 5, the region at 5 is returned.
        if (index > foundIndex) {
            found = region;
            foundIndex = index;
        }
    }
    return found;
}

namespace {

TppPageDef* PageDefOf(TppCustomReport* report) {
    return report->PrinterSetup() ? report->PrinterSetup()->PageDef() : nullptr;
}

} // namespace

void TppDesignerWindow::LayoutWorkspace() {
    if (!currentReport_) return;
    TppPageDef* page = PageDefOf(currentReport_);
    // One pixel more than the printable width; without a page definition the workspace shrinks to
    // a width of 1.
    const int width = (page ? page->GetSpPrintableWidth() : 0) + 1;
    if (workspace_->Width() != width) workspace_->SetWidth(width);
    if (currentReport_->Columns() <= 1) {
        // The column bands are removed only on the change from several columns to one. If the area
        // is already hidden, column header and footer bands are left alone.
        if (workspace_->ColumnAreaVisible()) {
            workspace_->SetColumnAreaVisible(false);
            DestroyBandOfKind(ppbtColumnFooter);
            DestroyBandOfKind(ppbtColumnHeader);
        }
    } else {
        // Starts from the current rectangle, so top and bottom keep their old values when the
        // bands that define them are not there yet.
        TRect area = workspace_->ColumnAreaRect();
        // The area runs from the right edge of the first column to the workspace's right side,
        // covering the other columns: with a column width of 200 and a workspace of 601 it spans
        // 200 to 601.
        area.Left = currentReport_->spColumnWidth();
        area.Right = workspace_->Width();
        TppBand* header = currentReport_->GetBand(ppbtColumnHeader, 0);
        TppBand* footer = currentReport_->GetBand(ppbtColumnFooter, 0);
        TppBandControl* footerStrip = StripOf(footer);
        if (header && footer && footerStrip) {
            area.Top = BandTopOf(header);
            area.Bottom = footerStrip->Top() + footerStrip->Height() - 1;
        }
        workspace_->SetColumnAreaRect(area);
        workspace_->SetColumnAreaVisible(true);
        // Bands made here did not exist when the area was worked out above; its top and bottom
        // catch up in WorkspaceResize or on the next call.
        if (!header) CreateBandOfKind(currentReport_->GetBandClass(ppbtColumnHeader));
        if (!footer) CreateBandOfKind(currentReport_->GetBandClass(ppbtColumnFooter));
    }
    if (workspace_->HandleAllocated()) workspace_->Widget()->update();
}

// Brings what depends on the workspace's size up to date. Unlike LayoutWorkspace it changes only
// the top and bottom of the column area and neither creates nor destroys bands.
void TppDesignerWindow::WorkspaceResize(TObject*) {
    if (!currentReport_ || !workspace_) return;
    if (currentReport_->Columns() > 1) {
        TRect area = workspace_->ColumnAreaRect();
        TppBand* header = currentReport_->GetBand(ppbtColumnHeader, 0);
        TppBandControl* footerStrip = StripOf(currentReport_->GetBand(ppbtColumnFooter, 0));
        if (header && footerStrip) {
            area.Top = BandTopOf(header);
            area.Bottom = footerStrip->Top() + footerStrip->Height() - 1;
            workspace_->SetColumnAreaRect(area);
        }
    }
    QStringList heights;
    for (int i = 0; i < currentReport_->BandCount(); ++i)
        heights << QString::number(currentReport_->Bands(i)->spHeight());
    if (heights != workspace_->BandHeights()) workspace_->SetBandHeights(heights);
    const int ppi = ScreenPixelsPerInch();
    // The scroll range goes one screen inch past the page each way, so 601 pixels at 96 per inch
    // give 697. PlaceRulers uses the same inch to end the horizontal ruler.
    sbxWorkspace_->SetRanges(workspace_->Width() + ppi, workspace_->Height() + ppi);
    PlaceRulers();
}

namespace {
// The part of the horizontal scroll range the ruler leaves to the scroll bar.
constexpr int kScrollBarRoom = 16;
} // namespace

void TppDesignerWindow::PlaceRulers() {
    if (!workspace_ || !horizontalRuler_) return;
    // Where the page's top-left corner lies in the panel that holds the rulers: ruler 0 sits
    // on the page's edge, and every inch mark on the page's inch. Once the margin around the
    // page has scrolled out of sight the ruler stays put and scrolls its scale instead.
    const int panelLeft = pnlHorizontalRuler_->Left();
    // For a scroll box 30 from the panel's left and a workspace at 20 within it, scrolling by 100
    // puts the page's edge at -50.
    const int pageLeft =
        sbxWorkspace_->Left() - panelLeft + workspace_->Left() - sbxWorkspace_->HorzPosition();
    const int besideVertical =
        pnlVerticalRuler_->Visible()
            ? pnlVerticalRuler_->Left() + pnlVerticalRuler_->Width() - panelLeft
            : 0;
    // The ruler never starts under the vertical one. With that one ending at 25 and the page at
    // -50, the ruler stays at 25 and its scale is scrolled by 75.
    const int rulerLeft = std::max(besideVertical, pageLeft);
    // It ends where the scroll range ends, less the scroll bar, wherever the workspace is
    // scrolled and however wide the window is.
    const int rangeRight = sbxWorkspace_->Left() - panelLeft + workspace_->Width() +
                           ScreenPixelsPerInch() - kScrollBarRoom;
    horizontalRuler_->SetBounds(rulerLeft, 0, std::max(rangeRight - rulerLeft, 0),
                                pnlHorizontalRuler_->Height());
    const int offset = rulerLeft - pageLeft;
    if (offset != horizontalRuler_->ScrollOffset()) {
        // The offset is counted from the unscrolled scale, so the earlier scroll is cleared before
        // the new one is applied.
        horizontalRuler_->ResetScroll();
        horizontalRuler_->Scroll(offset);
    }
    if (!controlManager_ || !currentReport_) return;
    // Vertically nothing is held back: each band ruler moves as a whole with its band, and its
    // scale is not scrolled.
    const int pageTop = sbxWorkspace_->Top() - pnlVerticalRuler_->Top() + workspace_->Top() -
                        sbxWorkspace_->VertPosition();
    for (int i = 0; i < currentReport_->BandCount(); ++i) {
        TppBand* band = currentReport_->Bands(i);
        TppBandControl* strip = StripOf(band);
        if (TppRuler* ruler = strip ? strip->Ruler() : nullptr)
            ruler->SetTop(pageTop + BandTopOf(band));
    }
}

// Turns a workspace x into the ruler's own x. With the scale scrolled by 75, workspace 200 lies at
// 125 on the ruler; unscrolled, the two are equal.
int TppDesignerWindow::HorizontalRulerX(int x) const {
    return x - horizontalRuler_->ScrollOffset();
}

void TppDesignerWindow::WorkspaceScroll(TObject*) {
    const int left = sbxWorkspace_->HorzPosition();
    const int top = sbxWorkspace_->VertPosition();
    // Only vertical movement hides the guides; a purely horizontal scroll keeps them and just
    // places the rulers again.
    if (top != lastScrollTop_) HideAllGuides();
    if (left != lastScrollLeft_ || top != lastScrollTop_) PlaceRulers();
    lastScrollLeft_ = left;
    lastScrollTop_ = top;
    // The hidden edit stays in view, so focusing it scrolls nothing.
    hiddenEdit_->SetBounds(std::max(0, left - workspace_->Left()),
                           std::max(0, top - workspace_->Top()), 0, 0);
}

// --- bands made and removed by the window ------------------------------------------------------

void TppDesignerWindow::CreateBandOfKind(TClass bandClass) {
    if (!currentReport_ || !bandClass) return;
    TppBand* band = nullptr;
    // Within a change that records nothing of its own (an undo, a setting) nothing is recorded.
    const bool recording = undoManager_->Active();
    {
        // Recording is off while the band is made and joins the report, so those steps leave no
        // entries of their own. The guard restores the earlier state at the end of this block,
        // before the single CreateBand operation is recorded.
        undoManager_->SetActive(false);
        auto on = qScopeGuard([this, recording] { undoManager_->SetActive(recording); });
        band = dynamic_cast<TppBand*>(ppCreateReportComponent(currentReport_, bandClass));
        if (band) band->SetReport(currentReport_);
    }
    if (band) undoManager_->RecordOperation(QStringLiteral("CreateBand"), band);
}

void TppDesignerWindow::DestroyBandOfKind(int bandType) {
    if (!currentReport_) return;
    TppBand* band = currentReport_->GetBand(bandType, 0);
    if (!band) return;
    // Recorded first, while the band still exists; recording then goes off so that freeing the
    // band adds nothing more. CreateBandOfKind needs the reverse order, because its band must
    // exist before it can be recorded.
    undoManager_->RecordOperation(QStringLiteral("DestroyBand"), band);
    const bool recording = undoManager_->Active();
    undoManager_->SetActive(false);
    auto on = qScopeGuard([this, recording] { undoManager_->SetActive(recording); });
    band->Free();
}

// --- rulers' guides ----------------------------------------------------------------------------

void TppDesignerWindow::HideAllGuides() {
    horizontalRuler_->HideGuides();
    if (!controlManager_) return;
    for (int i = 0; i < controlManager_->BandControls().Count(); ++i)
        if (TppRuler* ruler = controlManager_->BandControls().Items(i)->Ruler())
            ruler->HideGuides();
}

void TppDesignerWindow::SetDualGuides(bool dual) {
    horizontalRuler_->SetDualGuides(dual);
    if (!controlManager_) return;
    for (int i = 0; i < controlManager_->BandControls().Count(); ++i)
        if (TppRuler* ruler = controlManager_->BandControls().Items(i)->Ruler())
            ruler->SetDualGuides(dual);
}

void TppDesignerWindow::ShowUnitsOnRulers(TppUnitType units) {
    if (horizontalRuler_->Units() != units) horizontalRuler_->SetUnitScale(units);
    if (!controlManager_) return;
    for (int i = 0; i < controlManager_->BandControls().Count(); ++i)
        if (TppRuler* ruler = controlManager_->BandControls().Items(i)->Ruler();
            ruler && ruler->Units() != units)
            ruler->SetUnitScale(units);
}

// Takes a rectangle in workspace coordinates and marks its left and right edges on the horizontal
// ruler, its top and bottom on the rulers of the bands they lie in.
void TppDesignerWindow::GuidesFollowRect(int x, int y, int width, int height) {
    horizontalRuler_->MoveGuides(HorizontalRulerX(x), HorizontalRulerX(x + width));
    if (!controlManager_) return;
    // All band rulers are cleared first, since the rectangle may have left the bands that showed
    // guides before.
    for (int i = 0; i < controlManager_->BandControls().Count(); ++i)
        if (TppRuler* ruler = controlManager_->BandControls().Items(i)->Ruler())
            ruler->HideGuides();
    TppBand* upper = BandAtY(y);
    TppBand* lower = BandAtY(y + height);
    TppBandControl* upperStrip = StripOf(upper);
    TppBandControl* lowerStrip = StripOf(lower);
    // If either edge lies over no band, the vertical rulers stay without guides while the
    // horizontal ones have already moved.
    if (!upperStrip || !lowerStrip) return;
    // Both edges lie in one band, so its ruler shows two guides, measured from the band's top: for
    // a band at 65, a rectangle at 70 with height 20 gives 5 and 25.
    if (upper == lower) {
        if (TppRuler* ruler = upperStrip->Ruler()) {
            const int top = BandTopOf(upper);
            ruler->SetDualGuides(true);
            ruler->MoveGuides(y - top, y + height - top);
        }
        return;
    }
    // The edges lie in different bands, so each ruler shows a single guide. With bands at 0 and
    // 65, a rectangle at 40 with height 40 puts one at 40 in the upper band and one at 15 in the
    // lower; bands in between show none.
    for (auto [strip, band, at] :
         {std::tuple{upperStrip, upper, y}, {lowerStrip, lower, y + height}})
        if (TppRuler* ruler = strip->Ruler()) {
            ruler->SetDualGuides(false);
            ruler->MoveGuides(at - BandTopOf(band), 0);
        }
}
