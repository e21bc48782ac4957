/*
 * Provides the dock sites for toolbars and tool windows, and the tree that draws a caption bar
 * over each docked window. A drag passes DockOver, which accepts or refuses the client, and then
 * DockDrop, which remembers the width in expandWidth_ and widens an empty vertical dock. From then
 * on ControlsAligned follows the number of visible clients and calls Expand or Collapse. Both run
 * under resizing_, so the width they set cannot start another round. The splitter is made by the
 * first Expand that finds a parent, and is later only enabled or disabled.
 */
#include "designer/tools/docks.h"

#include "designer/tools/toolbar.h"
#include "designer/tools/toolwindow.h"
#include "platform/graphics/canvas.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/splitter.h"

#include <QScopedValueRollback>
#include <QWidget>

RL_DEFINE_CLASS(TppHorizontalDock) {}
RL_DEFINE_CLASS(TppVerticalDock) {}

namespace {

// Both the room kept free by AdjustDockRect and the bar painted by PaintDockFrame come from this
// height, so the client starts right where its caption ends.
constexpr int kCaptionBar = 15;

} // namespace

// --- horizontal dock ---------------------------------------------------------------------------

TppHorizontalDock::TppHorizontalDock(TComponent* owner) : TControlBar(owner) {
    SetAutoSize(true);
    SetRowSnap(true);
    SetParentBackground(false);
    SetDockSite(true);
}

TppHorizontalDock::~TppHorizontalDock() = default;

bool TppHorizontalDock::Takes(const TComponent* client) {
    return dynamic_cast<const TppToolbar*>(client) != nullptr;
}

void TppHorizontalDock::DockOver(TDragDockObject* source, int x, int y, TDragState state,
                                 bool& accept) {
    // The base class decides first and the type test can only narrow its answer: a refusal from
    // the base stands even for a toolbar.
    inherited::DockOver(source, x, y, state, accept);
    accept = accept && Takes(source->Control());
}

// --- vertical dock tree ------------------------------------------------------------------------

TppVerticalDockTree::TppVerticalDockTree(TWinControl* site) : TDockTree(site) {}

// Takes the caption's room off the client's rectangle: at the left in a dock aligned to top or
// bottom, otherwise at the top. The minimum keeps a small zone from turning inside out: Top 100
// and Bottom 110 give Top 110, an empty rectangle, not 115.
void TppVerticalDockTree::AdjustDockRect(TComponent*, TRect& rect) const {
    const TAlign align = DockSite()->Align();
    if (align == alTop || align == alBottom)
        rect.Left = std::min(rect.Left + kCaptionBar, rect.Right);
    else
        rect.Top = std::min(rect.Top + kCaptionBar, rect.Bottom);
}

// An area 8 pixels wide and 7 high inside the caption bar: a zone with Right 200 and Top 0 gives
// 190 to 198 across and 3 to 10 down. PaintDockFrame draws its cross from the same rectangle, so
// the drawing follows any change here.
TRect TppVerticalDockTree::CloseButtonRect(const TRect& zone) const {
    return Rect(zone.Right - 10, zone.Top + 3, zone.Right - 2, zone.Top + 10);
}

void TppVerticalDockTree::PaintDockFrame(TCanvas* canvas, TComponent* client, const TRect& r) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FrameRect(Rect(r.Left - 1, r.Top - 1, r.Right - 1, r.Top + kCaptionBar));
    auto* window = dynamic_cast<TppToolWindow*>(client);
    // A client that is no TppToolWindow leaves window null: it gets the inactive colours and no
    // caption text, but still a bar and a cross.
    const bool active = window && Screen()->ActiveForm() == window;
    const TColor face = active ? clActiveCaption : clInactiveCaption;
    const TColor text = active ? clCaptionText : clInactiveCaptionText;
    canvas->Brush()->SetColor(face);
    canvas->FillRect(Rect(r.Left, r.Top, r.Right - 2, r.Top + kCaptionBar - 1));
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(face);
    canvas->MoveTo(r.Left, r.Top);
    canvas->LineTo(r.Left, r.Top + kCaptionBar - 1);
    canvas->MoveTo(r.Right - 2, r.Top);
    canvas->LineTo(r.Right - 2, r.Top + kCaptionBar - 1);
    if (window) {
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->SetColor(text);
        // The text is clipped 12 pixels from the right edge, 2 pixels before the close cross
        // begins, so a long caption does not run into it.
        const TRect clip = Rect(r.Left, r.Top, r.Right - 12, r.Top + kCaptionBar - 1);
        canvas->TextRect(clip, r.Left + 3, r.Top + 1, window->Caption());
    }
    canvas->Pen()->SetColor(text);
    canvas->Pen()->SetWidth(2);
    const TRect cross = CloseButtonRect(r);
    canvas->MoveTo(cross.Left, cross.Top);
    canvas->LineTo(cross.Right, cross.Bottom);
    canvas->MoveTo(cross.Right, cross.Top);
    canvas->LineTo(cross.Left, cross.Bottom);
}

// --- vertical dock -----------------------------------------------------------------------------

TppVerticalDock::TppVerticalDock(TComponent* owner) : TPanel(owner) {
    SetDockSite(true);
    SetDockManager(new TppVerticalDockTree(this));
    SetBevelOuter(bvNone);
    SetWidth(0);
}

TppVerticalDock::~TppVerticalDock() = default;

void TppVerticalDock::BeforeDestruction() {
    // The splitter belongs to the dock's owner and may outlive the dock, so the dock withdraws its
    // request for notice before it goes.
    if (splitter_) splitter_->RemoveFreeNotification(this);
    splitter_ = nullptr;
    inherited::BeforeDestruction();
}

void TppVerticalDock::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // The splitter can be freed first, by its owner; forgetting it here lets ShowSplitter make a
    // new one instead of using a dead pointer.
    if (operation == opRemove && component == splitter_) splitter_ = nullptr;
}

bool TppVerticalDock::Takes(const TComponent* client) {
    return dynamic_cast<const TppToolWindow*>(client) != nullptr;
}

void TppVerticalDock::DockOver(TDragDockObject* source, int x, int y, TDragState state,
                               bool& accept) {
    auto* window = dynamic_cast<TppToolWindow*>(source->Control());
    // A null window, from a source that is not a tool window, fails Takes as well, so window can
    // be used without a test below.
    if (!Takes(window)) {
        accept = false;
        return;
    }
    // With a visible client the base class finds the place among the docked windows. An empty dock
    // may be 0 pixels wide, so the rectangle is worked out below, and OnDockOver is raised by hand
    // because the base is not called.
    if (VisibleDockClientCount() > 0) {
        inherited::DockOver(source, x, y, state, accept);
        return;
    }
    accept = true;
    const QPoint origin = Widget()->mapToGlobal(QPoint(0, 0));
    // A floating window as wide as the user left it; a docked one as wide as it was before.
    const int width = window->Floating() ? window->Width() : window->UndockWidth();
    // A right-hand dock grows to the left: with its right edge at 1000 and a window 200 wide, the
    // rectangle starts at 800 and still ends at 1000.
    const int left = Align() == alRight ? origin.x() + Width() - width : origin.x();
    source->DockRect = Bounds(left, origin.y(), width, Height());
    if (OnDockOver) OnDockOver(this, source, x, y, state, accept);
}

void TppVerticalDock::DockDrop(TDragDockObject* source, int x, int y) {
    const int dropWidth = source->DockRect.Width();
    // Known before the window arrives: its arrival already widens an empty dock.
    if (DockClientCount() == 0) expandWidth_ = dropWidth;
    inherited::DockDrop(source, x, y);
    // For a first client Expand returns at once if the alignment during the drop has already
    // widened the dock. With more clients the width stays and only the zones are laid out again.
    if (DockClientCount() == 1) {
        expandWidth_ = dropWidth;
        Expand();
    } else if (DockManager()) {
        DockManager()->ResetBounds(true);
    }
}

void TppVerticalDock::ControlsAligned() {
    inherited::ControlsAligned();
    // Setting the width in Expand or Collapse can align the controls again; resizing_ stops that
    // inner call. With two or more visible clients neither branch below runs and the width is left
    // alone.
    if (IsDestroying() || resizing_ || !DockManager()) return;
    const int visible = VisibleDockClientCount();
    if (visible == 0)
        Collapse();
    else if (visible == 1)
        Expand();
}

void TppVerticalDock::Expand() {
    // Only a dock of width 0 is widened, so a width it already has, such as one dragged with the
    // splitter, is kept.
    if (Width() != 0) return;
    // Docked without a mouse drop (the saved layout docks by code): no drop gave a width,
    // so the window takes its own.
    if (expandWidth_ <= 0) expandWidth_ = VisibleClientWidth();
    if (expandWidth_ <= 0) return;
    QScopedValueRollback<bool> guard(resizing_, true);
    TDockTree* manager = DockManager();
    manager->BeginUpdate();
    SetWidth(expandWidth_);
    ShowSplitter();
    manager->EndUpdate();
    manager->ResetBounds(true);
}

int TppVerticalDock::VisibleClientWidth() const {
    for (int i = 0; i < DockClientCount(); ++i) {
        TComponent* client = DockClients(i);
        // Hidden clients are passed over, so the width comes from a window the user will see.
        if (!ppDockClientVisible(client)) continue;
        if (auto* form = dynamic_cast<TForm*>(client)) return form->UndockWidth();
        if (auto* control = dynamic_cast<TControl*>(client)) return control->UndockWidth();
    }
    return 0;
}

// expandWidth_ is kept, so a dock that opened at 200 goes to 0 here and the next Expand brings it
// back to 200. The splitter is disabled rather than freed, ready for ShowSplitter to enable.
void TppVerticalDock::Collapse() {
    if (Width() == 0) return;
    QScopedValueRollback<bool> guard(resizing_, true);
    TDockTree* manager = DockManager();
    manager->BeginUpdate();
    SetWidth(0);
    if (splitter_) splitter_->SetEnabled(false);
    manager->EndUpdate();
    manager->ResetBounds(true);
}

void TppVerticalDock::ShowSplitter() {
    if (splitter_) {
        splitter_->SetEnabled(true);
        return;
    }
    // Without a parent there is nowhere to put a splitter; splitter_ stays null and a later Expand
    // tries again.
    if (!Parent() && !ParentForm()) return;
    // Owned by the dock's owner: a form does not free the controls it holds.
    splitter_ = NewObject<TSplitter>(Owner());
    splitter_->FreeNotification(this);
    if (Parent())
        splitter_->SetParent(Parent());
    else
        splitter_->SetParentForm(ParentForm());
    splitter_->SetWidth(2);
    // The splitter is placed on the workspace side before it is aligned. A left dock at 0 with
    // expandWidth_ 200 puts it at 201; a right dock at 800 puts it at 799.
    if (Align() == alRight) {
        splitter_->SetLeft(Left() - 1);
        splitter_->SetAlign(alRight);
    } else {
        splitter_->SetLeft(Left() + expandWidth_ + 1);
        splitter_->SetAlign(alLeft);
    }
}
