/*
 * Lets forms and controls be dragged between dock sites and floating windows. TDockDrag runs one
 * drag at a time through an application-wide event filter and feeds screen positions to a
 * TDragDockObject, which picks a site and shows a frame. The drop ends in ManualDock or
 * ManualFloat, which keep the client's host, the site's client list and the floating window in
 * step. A TDockTree stacks a site's clients in horizontal bands and can start a drag from their
 * grabber bars. The site list and the running drag are shared without a lock, so callers must stay
 * on one thread.
 */
#include "platform/ui/docking.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScopeGuard>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

RL_DEFINE_CLASS(TFloatingWindow) {}

namespace {

// Goes by width and height, because QRect::right() and bottom() lie one less than left plus width:
// a QRect at 0 that is 100 wide has right() 99, where a TRect has Right 100.
QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

TRect FromQRect(const QRect& r) {
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

// Sites in the order they were registered; FindTarget searches from the end. The pointers are not
// owned, so a site has to be taken out before it is destroyed.
std::vector<TWinControl*>& SiteList() {
    static std::vector<TWinControl*> list;
    return list;
}

// Null when the client has no widget yet or is a control without a window of its own; callers must
// allow for that.
QWidget* ClientWidget(TComponent* client) {
    if (auto* control = dynamic_cast<TWinControl*>(client))
        return control->HandleAllocated() ? control->Widget() : nullptr;
    if (auto* form = dynamic_cast<TForm*>(client))
        return form->HasWidget() ? form->Widget() : nullptr;
    return nullptr;
}

// Hears of the dragged client's end, so a drag never outlives it.
class TDragWatcher : public TComponent {
public:
    TDragWatcher() : TComponent(nullptr) {}
    std::function<void()> Gone;
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        // This has to stay the last statement: for a drag, Gone runs TDockDrag::Abort, which frees
        // this very watcher. The component is not compared, as a watcher is registered with a
        // single one.
        if (operation == opRemove && Gone) Gone();
    }
};

// The running drag: its object, where it began, and the application's events it follows.
struct TDockDragState : QObject {
    // Finish moves the object out before the state is deleted, so that it can outlive the drag.
    std::unique_ptr<TDragDockObject> object;
    TPoint start;
    // False until the mouse has travelled the drag threshold; a drag that ends before that counts
    // as a click.
    bool begun = false;
    // A QPointer, since the widget may be destroyed while the drag runs; EndDrag then finds null
    // and skips the release.
    QPointer<QWidget> grabber;
    TDragWatcher* watcher = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Returned by reference so that Start and EndDrag can set it. Null means that no drag is running.
TDockDragState*& Drag() {
    static TDockDragState* state = nullptr;
    return state;
}

void EndDrag() {
    TDockDragState* state = Drag();
    if (!state) return;
    // Cleared before the rest is torn down, so a call that comes back into TDockDrag from the
    // steps below finds no drag and returns.
    Drag() = nullptr;
    qApp->removeEventFilter(state);
    if (state->grabber) state->grabber->releaseMouse();
    if (state->watcher) state->watcher->Free();
    delete state;
}

// Eats the release that a window hands on to its widgets.
struct TWidgetReleaseEater : QObject {
    // Installed on the application, this sees events for every object. A QWindow is not a widget
    // type, so the window itself still gets its release.
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::MouseButtonRelease && watched->isWidgetType();
    }
};

// Move, Finish and Abort can all end in EndDrag, which deletes this object. So the position is
// read first and no member is touched after those calls.
bool TDockDragState::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPointF p = static_cast<QMouseEvent*>(event)->globalPosition();
        TDockDrag::Move({qRound(p.x()), qRound(p.y())});
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const QPointF p = static_cast<QMouseEvent*>(event)->globalPosition();
        // The window still hears of the release, though no widget does: kept from it, it
        // would take the button for held and hand every later mouse event to the widget
        // pressed, so the widgets under the mouse had no hover and no hints until a click.
        if (auto* window = qobject_cast<QWindow*>(watched)) {
            // Qt runs the filter installed last first, so the eater stops widget releases before
            // they reach this function again and finish the drag early.
            TWidgetReleaseEater eater;
            qApp->installEventFilter(&eater);
            // Called directly, not through sendEvent, which would pass the release to the
            // application's filters and back into this one. The cast is needed because
            // QObject::event is public while QWindow's is protected.
            static_cast<QObject*>(window)->event(event);
            qApp->removeEventFilter(&eater);
        }
        TDockDrag::Finish({qRound(p.x()), qRound(p.y())});
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            TDockDrag::Abort();
            return true;
        }
        // Other keys go on to their usual receiver and the drag continues.
        return false;
    default:
        return false;
    }
}

} // namespace

// --- helpers ---------------------------------------------------------------------------------

std::vector<TWinControl*> ppDockSites() {
    return SiteList();
}

void ppRegisterDockSite(TWinControl* site, bool add) {
    auto& list = SiteList();
    // Removing first keeps a site in the list at most once, and adding it again moves it to the
    // end, where FindTarget looks first.
    list.erase(std::remove(list.begin(), list.end(), site), list.end());
    if (add) list.push_back(site);
}

TRect ppDockClientScreenRect(TComponent* client) {
    if (auto* form = dynamic_cast<TForm*>(client)) {
        if (!form->HasWidget())
            return Bounds(form->Left(), form->Top(), form->Width(), form->Height());
        QWidget* w = form->Widget();
        return FromQRect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    }
    auto* control = dynamic_cast<TControl*>(client);
    // A client that is neither a form nor a control has an empty rectangle.
    if (!control) return {};
    if (QWidget* w = ClientWidget(control))
        return FromQRect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    return Bounds(control->Left(), control->Top(), control->Width(), control->Height());
}

// Decides whether a client gets a zone in TDockTree; anything that is neither form nor control
// counts as hidden.
bool ppDockClientVisible(TComponent* client) {
    if (auto* form = dynamic_cast<TForm*>(client)) return form->Visible();
    if (auto* control = dynamic_cast<TControl*>(client)) return control->Visible();
    return false;
}

// --- drag object -----------------------------------------------------------------------------

TDragDockObject::TDragDockObject(TComponent* client, TPoint grab)
    : control_(client), grab_(grab), dragPos_(grab) {
    startRect_ = ppDockClientScreenRect(client);
    // A floating control is dragged as its whole window, so the window's rectangle replaces the
    // control's own.
    if (auto* control = dynamic_cast<TControl*>(client); control && control->Floating())
        if (TFloatingWindow* window = control->FloatingWindow())
            startRect_ = ppDockClientScreenRect(window);
    DockRect = startRect_;
}

TDragDockObject::~TDragDockObject() = default;

// The frame for dropping outside any site. Say a docked client spans 400 by 300 from (300, 200),
// is grabbed at (650, 210) and has an undock size of 200 by 150. The offset 350 is cut to 199 and
// the other stays 10, so a cursor at (800, 500) puts the frame at (601, 490), with the cursor
// still inside it.
TRect TDragDockObject::FloatRect(TPoint cursor) const {
    int width = startRect_.Width();
    int height = startRect_.Height();
    bool docked = false;
    if (auto* form = dynamic_cast<TForm*>(control_)) {
        docked = form->HostDockSite() != nullptr;
        // A docked client's present size was given by its site, so its undock size is used; a
        // floating one keeps the size it started with.
        if (docked) {
            width = form->UndockWidth();
            height = form->UndockHeight();
        }
    } else if (auto* control = dynamic_cast<TControl*>(control_)) {
        docked = !control->Floating();
        if (docked) {
            width = control->UndockWidth();
            height = control->UndockHeight();
        }
    }
    // The point grabbed stays under the cursor, within the new size.
    const int dx = std::clamp(grab_.X - startRect_.Left, 0, std::max(0, width - 1));
    const int dy = std::clamp(grab_.Y - startRect_.Top, 0, std::max(0, height - 1));
    return Bounds(cursor.X - dx, cursor.Y - dy, width, height);
}

// The first site to accept wins. DockOver also writes DockRect, even if the site then declines;
// MoveTo overwrites that when no target is found.
TWinControl* TDragDockObject::FindTarget(TPoint cursor) {
    QWidget* own = ClientWidget(control_);
    const auto sites = ppDockSites();
    // The site made last lies on top.
    for (auto it = sites.rbegin(); it != sites.rend(); ++it) {
        TWinControl* site = *it;
        if (!site->HandleAllocated()) continue;
        QWidget* w = site->Widget();
        // A hidden site is passed over, and so is one that is the dragged client or lies inside
        // it, since a client cannot be docked into itself.
        if (!w->isVisible() || (own && (own == w || own->isAncestorOf(w)))) continue;
        if (!site->DockInfluenceRect().Contains(cursor)) continue;
        // The influence rectangle reaches past the widget, so local coordinates can be negative: a
        // cursor 5 pixels left of the site gives x = -5.
        const QPoint local = w->mapFromGlobal(QPoint(cursor.X, cursor.Y));
        bool accept = false;
        site->DockOver(this, local.x(), local.y(), dsDragMove, accept);
        if (accept) return site;
    }
    return nullptr;
}

void TDragDockObject::MoveTo(TPoint cursor) {
    dragPos_ = cursor;
    target_ = FindTarget(cursor);
    // With a target, DockOver has already set DockRect to the place offered by the site.
    if (!target_) DockRect = FloatRect(cursor);
    DrawDragDockImage();
}

// Works from the target and position of the last MoveTo, which is why Finish calls MoveTo with the
// release point just before.
void TDragDockObject::Drop() {
    EraseDragDockImage();
    if (target_) {
        QWidget* w = target_->Widget();
        const QPoint local = w->mapFromGlobal(QPoint(dragPos_.X, dragPos_.Y));
        target_->DockDrop(this, local.x(), local.y());
        return;
    }
    if (auto* form = dynamic_cast<TForm*>(control_)) {
        form->ManualFloat(DockRect);
    } else if (auto* control = dynamic_cast<TControl*>(control_)) {
        control->ManualFloat(DockRect);
    }
}

void TDragDockObject::Cancel() {
    EraseDragDockImage();
}

void TDragDockObject::DrawDragDockImage() {
    // A rubber band is a widget and needs a QApplication; without one the drag goes on with no
    // frame.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // Made without a parent, so it is a window of its own and takes DockRect in screen
    // coordinates.
    if (!frame_) frame_ = std::make_unique<QRubberBand>(QRubberBand::Rectangle);
    frame_->setGeometry(ToQRect(DockRect));
    frame_->show();
}

void TDragDockObject::EraseDragDockImage() {
    if (frame_) frame_->hide();
}

// --- the running drag ------------------------------------------------------------------------

void TDockDrag::Start(std::unique_ptr<TDragDockObject> object, TPoint cursor, bool immediate) {
    // A second drag is refused while one runs. A refused object is destroyed with the parameter
    // that owns it.
    if (Drag() || !object || !object->Control()) return;
    auto* state = new TDockDragState;
    state->object = std::move(object);
    state->start = cursor;
    state->watcher = new TDragWatcher;
    state->watcher->AfterConstruction();
    state->object->Control()->FreeNotification(state->watcher);
    state->watcher->Gone = [] { TDockDrag::Abort(); };
    Drag() = state;
    // On the application rather than one widget, so the drag goes on whichever widget the events
    // are meant for.
    if (QCoreApplication::instance()) qApp->installEventFilter(state);
    // An immediate drag skips the threshold and shows its frame at once; otherwise Move calls
    // Started when the mouse has gone far enough.
    if (immediate) {
        state->begun = true;
        state->object->Started();
        Move(cursor);
    }
}

bool TDockDrag::Active() {
    return Drag() != nullptr;
}

TDragDockObject* TDockDrag::Current() {
    return Drag() ? Drag()->object.get() : nullptr;
}

void TDockDrag::Move(TPoint cursor) {
    TDockDragState* state = Drag();
    if (!state) return;
    if (!state->begun) {
        const int threshold = MouseDragThreshold();
        // Reaching the threshold on either axis is enough. With a threshold of 5, a move of 4
        // right and 4 down still waits, while 5 right alone begins the drag.
        if (std::abs(cursor.X - state->start.X) < threshold &&
            std::abs(cursor.Y - state->start.Y) < threshold)
            return;
        // Set before Started, so a nested Move from there does not start the drag a second time.
        state->begun = true;
        RunGuarded(state->object->Control(), [&] { state->object->Started(); });
        // Started may have ended the drag, and then state is already deleted.
        if (!Drag()) return;
    }
    RunGuarded(state->object->Control(), [&] { state->object->MoveTo(cursor); });
}

void TDockDrag::Finish(TPoint cursor) {
    TDockDragState* state = Drag();
    if (!state) return;
    // Released before the threshold: this was a click, so nothing is docked or floated.
    if (!state->begun) {
        Abort();
        return;
    }
    // Taken out of the state, which EndDrag deletes, so that the object lives until the drop is
    // done.
    std::unique_ptr<TDragDockObject> object = std::move(state->object);
    TComponent* client = object->Control();
    // The drag ends before the drop: the drop may free what received the mouse.
    EndDrag();
    RunGuarded(client, [&] {
        // Looks for the target again at the release point, which may differ from the last move.
        object->MoveTo(cursor);
        object->Drop();
    });
}

// Does nothing when no drag runs, so callers need not ask. Cancel hides the frame while the object
// still exists.
void TDockDrag::Abort() {
    TDockDragState* state = Drag();
    if (!state) return;
    if (state->object) state->object->Cancel();
    EndDrag();
}

void TDockDrag::GrabMouse(QWidget* widget) {
    TDockDragState* state = Drag();
    if (!state || !widget) return;
    // One widget at most holds the mouse for the drag; EndDrag releases the one remembered here.
    if (state->grabber) state->grabber->releaseMouse();
    state->grabber = widget;
    if (widget->isVisible()) widget->grabMouse();
}

// --- dock tree -------------------------------------------------------------------------------

namespace {

// The gap in pixels between two zones, where MouseDown picks up a resize.
constexpr int kDividerSize = 4;
// The least size given to a new zone and the limit when a divider is dragged. ZoneRect does not
// enforce it, so many zones in a low site can be smaller.
constexpr int kMinZone = 30;

} // namespace

TDockTree::TDockTree(TWinControl* site) : site_(site) {}

TDockTree::~TDockTree() = default;

void TDockTree::InsertControl(TComponent* client, TAlign align) {
    // Keeps one zone per client: inserting a client again moves it.
    RemoveControl(client);
    int size = 100;
    if (auto* form = dynamic_cast<TForm*>(client))
        size = form->UndockHeight();
    else if (auto* control = dynamic_cast<TControl*>(client))
        size = control->Height();
    // The size is a share, not a fixed height; ZoneRect scales all visible shares to the room
    // there is.
    const Zone zone{client, std::max(size, kMinZone)};
    // There is a single vertical stack, so alTop and alLeft both mean the top and every other
    // value, alNone included, the bottom.
    if (align == alTop || align == alLeft)
        zones_.insert(zones_.begin(), zone);
    else
        zones_.push_back(zone);
    ResetBounds(false);
}

void TDockTree::RemoveControl(TComponent* client) {
    const auto before = zones_.size();
    zones_.erase(std::remove_if(zones_.begin(), zones_.end(),
                                [client](const Zone& z) { return z.client == client; }),
                 zones_.end());
    // A press remembered for this client would otherwise start a drag with a pointer the tree no
    // longer keeps.
    if (pressed_ == client) pressed_ = nullptr;
    // For an unknown client nothing is laid out, so the call from InsertControl costs no extra
    // pass for a new one.
    if (zones_.size() != before) ResetBounds(false);
}

void TDockTree::BeginUpdate() {
    ++updateCount_;
}

void TDockTree::EndUpdate() {
    // Calls nest, and the outermost one lays out once for all changes. A surplus EndUpdate is
    // ignored.
    if (updateCount_ > 0 && --updateCount_ == 0) ResetBounds(false);
}

// Hidden clients keep their zone and share but take no room. The pointers lead into zones_ and
// hold until it next changes.
std::vector<const TDockTree::Zone*> TDockTree::VisibleZones() const {
    std::vector<const Zone*> list;
    for (const Zone& z : zones_)
        if (ppDockClientVisible(z.client)) list.push_back(&z);
    return list;
}

// Worked out anew on each call, so layout, painting and hit tests agree. For an area 304 high with
// shares 100 and 200, the room is 304 - 4 = 300: the first zone covers 0 to 100, the divider 100
// to 104 and the second zone 104 to 304. A hidden or unknown client gets an empty rectangle.
TRect TDockTree::ZoneRect(TComponent* client) const {
    const auto zones = VisibleZones();
    if (zones.empty()) return {};
    const TControlRect area = site_->ClientRect();
    const int count = static_cast<int>(zones.size());
    const int room = std::max(0, (area.Bottom - area.Top) - kDividerSize * (count - 1));
    long long wanted = 0;
    for (const Zone* z : zones)
        wanted += z->size;
    int top = area.Top;
    for (int i = 0; i < count; ++i) {
        // The last zone takes what is left, so rounding leaves no gap at the bottom. The product
        // is formed in long long to avoid overflow, and wanted cannot be zero because shares are
        // kept at 1 or more.
        int height = i == count - 1 ? area.Bottom - top
                                    : static_cast<int>(zones[static_cast<size_t>(i)]->size *
                                                       static_cast<long long>(room) / wanted);
        if (zones[static_cast<size_t>(i)]->client == client)
            return Rect(area.Left, top, area.Right, top + std::max(height, 0));
        top += height + kDividerSize;
    }
    return {};
}

// Takes the grabber bar off the top of a zone. In a zone lower than the bar the client is left
// with no height, not a negative one.
void TDockTree::AdjustDockRect(TComponent*, TRect& rect) const {
    rect.Top = std::min(rect.Top + GrabberSize(), rect.Bottom);
}

// The preview that DockOver shows as the drag frame, in site coordinates. The client's real place
// in the stack follows from the align given to InsertControl.
TRect TDockTree::DropRect(TComponent*, TPoint point) const {
    const TControlRect area = site_->ClientRect();
    const auto zones = VisibleZones();
    if (zones.empty()) return Rect(area.Left, area.Top, area.Right, area.Bottom);
    // The upper or lower half of the zone under the point.
    for (const Zone* z : zones) {
        const TRect r = ZoneRect(z->client);
        if (point.Y < r.Top || point.Y >= r.Bottom) continue;
        const int middle = (r.Top + r.Bottom) / 2;
        return point.Y < middle ? Rect(r.Left, r.Top, r.Right, middle)
                                : Rect(r.Left, middle, r.Right, r.Bottom);
    }
    // The point is on a divider or outside the zones: offer the lower half of the last one.
    const TRect last = ZoneRect(zones.back()->client);
    return Rect(last.Left, (last.Top + last.Bottom) / 2, last.Right, last.Bottom);
}

void TDockTree::ResetBounds(bool force) {
    // During an update the layout waits for EndUpdate; force lets a divider drag through all the
    // same.
    if (updateCount_ > 0 && !force) return;
    for (const Zone* z : VisibleZones()) {
        TRect r = ZoneRect(z->client);
        AdjustDockRect(z->client, r);
        if (auto* form = dynamic_cast<TForm*>(z->client))
            form->PlaceDocked(r.Left, r.Top, r.Width(), r.Height());
        else if (auto* control = dynamic_cast<TControl*>(z->client))
            control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
    // The bars and crosses are painted on the site itself, so it has to be redrawn when zones
    // move.
    site_->InvalidateRect({0, 0, site_->Width(), site_->Height()});
}

// An 11 by 11 square in the bar's right end, shared by painting and MouseDown. For a zone with
// Right 200 and Top 0 it spans 188 to 199 and 1 to 12.
TRect TDockTree::CloseButtonRect(const TRect& zone) const {
    return Rect(zone.Right - 12, zone.Top + 1, zone.Right - 1, zone.Top + 12);
}

void TDockTree::PaintDockFrame(TCanvas* canvas, TComponent* client, const TRect& r) {
    const TRect bar = Rect(r.Left, r.Top, r.Right, r.Top + GrabberSize());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clInactiveCaption);
    canvas->FillRect(bar);
    QString caption;
    if (auto* form = dynamic_cast<TForm*>(client)) caption = form->Caption();
    canvas->Font()->SetColor(clInactiveCaptionText);
    canvas->Brush()->SetStyle(bsClear);
    // Ends 14 pixels before the right edge, so a long caption does not run into the cross.
    TRect text = Rect(bar.Left + 3, bar.Top, bar.Right - 14, bar.Bottom);
    canvas->TextRect(text, text.Left, text.Top + 1, caption);
    const TRect cross = CloseButtonRect(r);
    canvas->Pen()->SetColor(clInactiveCaptionText);
    canvas->Pen()->SetWidth(1);
    canvas->MoveTo(cross.Left + 2, cross.Top + 2);
    canvas->LineTo(cross.Right - 2, cross.Bottom - 2);
    canvas->MoveTo(cross.Right - 3, cross.Top + 2);
    canvas->LineTo(cross.Left + 1, cross.Bottom - 2);
}

void TDockTree::PaintSite(QPaintDevice* device) {
    const auto zones = VisibleZones();
    if (zones.empty()) return;
    TCanvas canvas(device);
    // Uses the full zone, so the bar fills the strip that AdjustDockRect keeps free above the
    // client.
    for (const Zone* z : zones)
        PaintDockFrame(&canvas, z->client, ZoneRect(z->client));
}

const TDockTree::Zone* TDockTree::ZoneAt(int y) const {
    for (const Zone* z : VisibleZones()) {
        const TRect r = ZoneRect(z->client);
        if (y >= r.Top && y < r.Bottom) return z;
    }
    return nullptr;
}

// Gives the index, among the visible zones, of the zone above the divider, or -1. The last zone
// has no divider below it.
int TDockTree::DividerAt(int y) const {
    const auto zones = VisibleZones();
    for (size_t i = 0; i + 1 < zones.size(); ++i) {
        const TRect r = ZoneRect(zones[i]->client);
        if (y >= r.Bottom && y < r.Bottom + kDividerSize) return static_cast<int>(i);
    }
    return -1;
}

// True means the tree has taken the press. Dividers are tried first, then the grabber bar; a press
// below the bar is left to others.
bool TDockTree::MouseDown(TMouseButton button, int x, int y) {
    if (button != mbLeft) return false;
    divider_ = DividerAt(y);
    if (divider_ >= 0) {
        pressedAt_ = {x, y};
        return true;
    }
    const Zone* zone = ZoneAt(y);
    if (!zone) return false;
    const TRect r = ZoneRect(zone->client);
    if (y >= r.Top + GrabberSize()) return false;
    if (CloseButtonRect(r).Contains({x, y})) {
        // Copied out first, because closing or hiding the client may change zones_ and leave zone
        // dangling.
        TComponent* client = zone->client;
        if (auto* form = dynamic_cast<TForm*>(client))
            form->Close();
        else if (auto* control = dynamic_cast<TControl*>(client))
            control->Hide();
        return true;
    }
    // Just remembered here: MouseMove turns it into a drag once the mouse has gone far enough.
    pressed_ = zone->client;
    pressedAt_ = {x, y};
    return true;
}

bool TDockTree::MouseMove(int x, int y) {
    if (divider_ >= 0) {
        auto zones = VisibleZones();
        // A client may have been hidden since the press, and then there is no lower zone left to
        // resize.
        if (static_cast<size_t>(divider_ + 1) >= zones.size()) return true;
        const int delta = y - pressedAt_.Y;
        auto* upper = const_cast<Zone*>(zones[static_cast<size_t>(divider_)]);
        auto* lower = const_cast<Zone*>(zones[static_cast<size_t>(divider_ + 1)]);
        // Heights as shown, then moved by the delta within the smallest zone size.
        const int upperHeight = ZoneRect(upper->client).Height();
        const int lowerHeight = ZoneRect(lower->client).Height();
        // With heights 100 and 200, a delta of -90 is cut to -70, which leaves the upper zone at
        // 30.
        const int moved = std::clamp(delta, kMinZone - upperHeight, lowerHeight - kMinZone);
        if (moved == 0) return true;
        const TControlRect area = site_->ClientRect();
        const int total = std::max(1, area.Bottom - area.Top);
        long long wanted = 0;
        for (const Zone* z : zones)
            wanted += z->size;
        // Sizes are shares of the height: convert the shown heights back into shares.
        upper->size = std::max(1, static_cast<int>((upperHeight + moved) * wanted / total));
        lower->size = std::max(1, static_cast<int>((lowerHeight - moved) * wanted / total));
        // Advances by what was applied, not by what was asked, so past the limit the divider stays
        // put until the cursor comes back to it.
        pressedAt_.Y += moved;
        ResetBounds(true);
        return true;
    }
    if (!pressed_) return false;
    if (std::abs(x - pressedAt_.X) < MouseDragThreshold() &&
        std::abs(y - pressedAt_.Y) < MouseDragThreshold())
        return true;
    TComponent* client = pressed_;
    // Cleared before the drag starts, since the drag's filter keeps the release from the widgets
    // and MouseUp would not do it.
    pressed_ = nullptr;
    QWidget* w = site_->Widget();
    // The grab is the point pressed, not the present one, so the client hangs from the cursor
    // where the user took hold of it.
    const QPoint grab = w->mapToGlobal(QPoint(pressedAt_.X, pressedAt_.Y));
    const QPoint now = w->mapToGlobal(QPoint(x, y));
    TDragDockObject* object = nullptr;
    if (auto* form = dynamic_cast<TForm*>(client))
        object = form->CreateDockObject({grab.x(), grab.y()});
    else if (auto* control = dynamic_cast<TControl*>(client))
        object = control->CreateDockObject({grab.x(), grab.y()});
    TDockDrag::Start(std::unique_ptr<TDragDockObject>(object), {now.x(), now.y()});
    return true;
}

bool TDockTree::MouseUp(TMouseButton, int, int) {
    const bool mine = pressed_ || divider_ >= 0;
    pressed_ = nullptr;
    divider_ = -1;
    return mine;
}

// --- floating window -------------------------------------------------------------------------

TFloatingWindow::TFloatingWindow(TComponent* owner) : TForm(owner) {
    SetDragKind(dkDock);
    SetBorderStyle(bsToolWindow);
    SetFormStyle(fsStayOnTop);
}

TFloatingWindow::~TFloatingWindow() = default;

void TFloatingWindow::SetClient(TControl* control) {
    if (client_ == control) return;
    // The old client is let go but keeps its parent; ManualDock has already given it a new one
    // when it passes null.
    if (client_) client_->RemoveFreeNotification(this);
    client_ = control;
    if (!client_) return;
    client_->FreeNotification(this);
    // This is what makes the control count as floating, as TControl::FloatingWindow() goes by the
    // parent form.
    client_->SetParentForm(this);
    SetCaption(client_->DockCaption());
    FitClient();
}

// The window follows the control's size, not the reverse.
void TFloatingWindow::FitClient() {
    if (!client_) return;
    client_->SetBounds(0, 0, client_->Width(), client_->Height());
    SetClientWidth(client_->Width());
    SetClientHeight(client_->Height() + ClientTop());
}

// Dragging the window drags the control inside, so a drop docks the control and not its frame.
// Null when the window is empty, which TDockDrag::Start refuses.
TDragDockObject* TFloatingWindow::CreateDockObject(const TPoint& grab) {
    return client_ ? client_->CreateDockObject(grab) : nullptr;
}

void TFloatingWindow::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // The control is being destroyed: forget it and hide the empty window, which is not freed
    // here.
    if (operation == opRemove && component == client_) {
        client_ = nullptr;
        Hide();
    }
}

void TFloatingWindow::DoClose(TCloseAction& action) {
    inherited::DoClose(action);
    // Tested after the inherited call, which may change the action. Unless the close was refused,
    // the control is hidden along with its window.
    if (action != caNone && client_) client_->SetVisible(false);
}

// --- controls as dock clients ----------------------------------------------------------------

namespace {

// A window that held a control goes once the event that emptied it is over.
void ReleaseLater(TForm* window) {
    // Hidden at once, so the user does not see an empty window while the release is pending.
    window->Hide();
    if (!QCoreApplication::instance()) {
        window->Free();
        return;
    }
    TDragWatcher* watcher = new TDragWatcher;
    watcher->AfterConstruction();
    window->FreeNotification(watcher);
    // Something else may free the window before the queued call runs. The watcher then clears this
    // flag, which both lambdas share, and the window is not freed twice.
    auto alive = std::make_shared<bool>(true);
    watcher->Gone = [alive] { *alive = false; };
    QMetaObject::invokeMethod(
        qApp,
        [window, watcher, alive] {
            if (*alive) window->Free();
            // Freed after the window, which may still notify the watcher as it goes.
            watcher->Free();
        },
        Qt::QueuedConnection);
}

} // namespace

bool TControl::Floating() const {
    return FloatingWindow() != nullptr;
}

// Derived from the parent form each time, so there is no separate flag to keep in step.
TFloatingWindow* TControl::FloatingWindow() const {
    return dynamic_cast<TFloatingWindow*>(ParentForm());
}

TDragDockObject* TControl::CreateDockObject(const TPoint& grab) {
    return new TDragDockObject(this, grab);
}

void TControl::ManualDock(TWinControl* site, TAlign align) {
    // No site means floating at the place where the control is now.
    if (!site) {
        ManualFloat(ppDockClientScreenRect(this));
        return;
    }
    // The old site may refuse through OnUnDock, and this comes before any change, so a refusal
    // leaves the control as it was. Docking again at the same site does not ask.
    if (hostDockSite_ && hostDockSite_ != site && !hostDockSite_->DoUnDock(site, this)) return;
    // Fetched before SetParent, because the answer depends on the parent form.
    TFloatingWindow* window = FloatingWindow();
    if (hostDockSite_) hostDockSite_->RemoveDockClient(this);
    hostDockSite_ = site;
    SetParent(site);
    if (window) {
        window->SetClient(nullptr);
        ReleaseLater(window);
    }
    site->AddDockClient(this, align);
    DockChanged();
}

void TControl::ManualFloat(const TRect& screenRect) {
    // A null target tells OnUnDock that the control is going to float.
    if (hostDockSite_ && !hostDockSite_->DoUnDock(nullptr, this)) return;
    TFloatingWindow* window = FloatingWindow();
    // A control that floats already keeps its window, which is just moved.
    if (!window) {
        if (hostDockSite_) {
            TWinControl* site = hostDockSite_;
            // Cleared before the site is told, so code reached from there sees the control as no
            // longer docked.
            hostDockSite_ = nullptr;
            site->RemoveDockClient(this);
        }
        // Kept for FloatRect, which sizes the frame with it when the control is dragged out of a
        // site later.
        undockWidth_ = Width();
        undockHeight_ = Height();
        window = NewObject<TFloatingWindow>(Owner());
        window->SetClient(this);
    }
    window->SetLeft(screenRect.Left);
    window->SetTop(screenRect.Top);
    window->FitClient();
    // A hidden control gets its window too, but the window stays hidden with it.
    if (Visible()) window->Show();
    DockChanged();
}

// --- windowed controls as dock sites ---------------------------------------------------------

void TWinControl::SetDockSite(bool value) {
    if (dockSite_ == value) return;
    dockSite_ = value;
    // Puts the site among those FindTarget searches, or takes it out.
    ppRegisterDockSite(this, value);
}

TComponent* TWinControl::DockClients(int index) const {
    // A bad index throws std::out_of_range; a negative one becomes a huge value in the cast and
    // throws as well.
    return dockClients_.at(static_cast<size_t>(index));
}

int TWinControl::VisibleDockClientCount() const {
    return static_cast<int>(std::count_if(dockClients_.begin(), dockClients_.end(),
                                          [](TComponent* c) { return ppDockClientVisible(c); }));
}

// The site owns its manager and deletes the one it replaces. Clients already docked are entered in
// order, and alNone appends, so the new tree stacks them as listed.
void TWinControl::SetDockManager(TDockTree* manager) {
    if (manager == dockManager_) return;
    delete dockManager_;
    dockManager_ = manager;
    if (dockManager_)
        for (TComponent* client : dockClients_)
            dockManager_->InsertControl(client, alNone);
}

// Reaches 10 pixels past each edge, so a site shrunk to no width at x = 100 can still be hit from
// 90 to 110.
TRect TWinControl::DockInfluenceRect() {
    if (!HandleAllocated()) return {};
    QWidget* w = Widget();
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    return Rect(origin.x() - 10, origin.y() - 10, origin.x() + w->width() + 10,
                origin.y() + w->height() + 10);
}

// The site's own answer and frame are set first, so OnDockOver can change both.
void TWinControl::DockOver(TDragDockObject* source, int x, int y, TDragState state, bool& accept) {
    accept = dockSite_;
    if (accept && HandleAllocated()) {
        const TControlRect area = ClientRect();
        TRect local = dockManager_ ? dockManager_->DropRect(source->Control(), {x, y})
                                   : Rect(area.Left, area.Top, area.Right, area.Bottom);
        const QPoint origin = Widget()->mapToGlobal(QPoint(0, 0));
        source->DockRect =
            Bounds(origin.x() + local.Left, origin.y() + local.Top, local.Width(), local.Height());
    }
    if (OnDockOver) OnDockOver(this, source, x, y, state, accept);
}

void TWinControl::DockDrop(TDragDockObject* source, int x, int y) {
    TComponent* client = source->Control();
    if (auto* form = dynamic_cast<TForm*>(client))
        form->ManualDock(this, source->DropAlign);
    else if (auto* control = dynamic_cast<TControl*>(client))
        control->ManualDock(this, source->DropAlign);
    if (OnDockDrop) OnDockDrop(this, source, x, y);
}

// Undocking is allowed unless an OnUnDock handler says otherwise.
bool TWinControl::DoUnDock(TWinControl* newTarget, TComponent* client) {
    bool allow = true;
    if (OnUnDock) OnUnDock(this, client, newTarget, allow);
    return allow;
}

void TWinControl::AddDockClient(TComponent* client, TAlign align) {
    // Keeps a client in the list once; adding it again moves it to the end.
    dockClients_.erase(std::remove(dockClients_.begin(), dockClients_.end(), client),
                       dockClients_.end());
    dockClients_.push_back(client);
    client->FreeNotification(this);
    if (dockManager_) dockManager_->InsertControl(client, align);
    Realign();
}

void TWinControl::RemoveDockClient(TComponent* client) {
    auto it = std::find(dockClients_.begin(), dockClients_.end(), client);
    // An unknown client is ignored, so removing one twice does no harm.
    if (it == dockClients_.end()) return;
    dockClients_.erase(it);
    if (dockManager_) dockManager_->RemoveControl(client);
    // A site on its way out no longer lays out its children.
    if (!IsDestroying()) Realign();
}

void TWinControl::DockClientVisibilityChanged(TComponent*) {
    // Hidden clients get no zone, so the others have to share the height anew.
    if (dockManager_) dockManager_->ResetBounds(false);
    Realign();
}
