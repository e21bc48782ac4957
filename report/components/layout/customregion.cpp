/*
 * Keeps a region's children in step with the band's own object list, where the same components
 * stand right after the region. Adding a child or sending it to front or back changes children_
 * first and then moves the component in the band through MoveInBand; a child that leaves is
 * dropped from children_, lists_ and maxStretchable_. Bounds changes go through ReanchorChildren,
 * which works against saveBounds_ before the new bounds are recorded. The rest ties the
 * transparent flag to the brush style in both directions and turns pen, brush and print rectangle
 * into a shape command.
 */
#include "report/components/layout/customregion.h"

#include "platform/graphics/graphics.h"
#include "report/model/bands/band.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/draw/drawshape.h"
#include "report/model/pages/page.h"

#include <algorithm>

RL_DEFINE_CLASS(TppCustomRegion) {
    b.Property("KeepTogether", &TppCustomRegion::KeepTogether, &TppCustomRegion::SetKeepTogether)
        .Default(false);
}

TppCustomRegion::TppCustomRegion(TComponent* owner)
    : TppStretchable(owner), pen_(new TPen), brush_(new TBrush) {
    SetCacheRecordSize(ppCacheRecordSize::CustomRegion);
    SetDrawCommandClass(TppDrawShape::StaticClass());
    // Callers get the pen and brush themselves, so a direct change such as Pen()->SetWidth is
    // noticed only through these handlers.
    pen_->OnChange = TNotifyEvent(this, &TppCustomRegion::PenBrushChangedHandler);
    brush_->OnChange = TNotifyEvent(this, &TppCustomRegion::PenBrushChangedHandler);
}

// Pen and brush are freed this late because the base's BeforeDestruction still runs with both in
// place.
TppCustomRegion::~TppCustomRegion() {
    pen_->Free();
    brush_->Free();
}

void TppCustomRegion::BeforeDestruction() {
    Destroying();
    FreeAndNil(snapshotPage_);
    if (snapshotCache_) {
        RemoveNotifyLink(snapshotCache_);
        FreeAndNil(snapshotCache_);
    }
    lists_.clear();
    // Each child's own destruction takes it out of the region and the band.
    while (!children_.empty()) {
        TppComponent* child = children_.back();
        child->Free();
        // The pop covers a child whose destruction left it in the list; without it the loop would
        // free the same child again. Only the pointer's value is compared, the child itself is
        // gone.
        if (!children_.empty() && children_.back() == child) children_.pop_back();
    }
    pen_->OnChange = {};
    brush_->OnChange = {};
    inherited::BeforeDestruction();
}

// --- children -----------------------------------------------------------------------------------

TppComponent* TppCustomRegion::GetObject(int index) const {
    if (index < 0 || index >= GetObjectCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int TppCustomRegion::IndexOfObject(TppComponent* component) const {
    auto it = std::find(children_.begin(), children_.end(), component);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void TppCustomRegion::AddObject(TppComponent* component) {
    if (!component || IndexOfObject(component) >= 0) return;
    // The band comes first: the ordering further down needs the component to stand in the same
    // band list as the region.
    if (Band() && component->Band() != Band()) component->SetBand(Band());
    children_.push_back(component);
    // The link brings the child's removal to Notify, which keeps children_ free of dangling
    // pointers.
    AddNotifyLink(component);
    // While either side is being read, neither the order in the band nor Stretch is touched.
    if (IsReadingOrLoading() || component->IsLoading() ||
        component->ComponentState().Contains(csReading))
        return;
    BringObjectToFront(component);
    auto* stretchable = dynamic_cast<TppStretchable*>(component);
    if (stretchable && stretchable->Stretch() && !Stretch()) SetStretch(true);
}

void TppCustomRegion::RemoveObject(TppComponent* component) {
    auto it = std::find(children_.begin(), children_.end(), component);
    if (it == children_.end()) return;
    // Taken out before RegionLeft is called, so a call back into this method for the same
    // component finds nothing and returns.
    children_.erase(it);
    // The generation lists hold plain pointers and are rebuilt only by Init, so the child has to
    // leave them now.
    for (auto& [bucket, list] : lists_)
        list.erase(std::remove(list.begin(), list.end(), component), list.end());
    if (maxStretchable_ == component) maxStretchable_ = nullptr;
    const bool destroyed = component->IsDestroying();
    // The component forgets the region and nothing else: a reference it holds to the region
    // for another reason (shifting below it, say) keeps its own claim on the link.
    component->RegionLeft(this);
    RemoveNotifyLink(component);
    LayoutChanged();
    // A child that is being destroyed is not reported as a change of order.
    if (!destroyed && Band())
        NotifyDesigner(ppdmComponentOrderChange, ppDesignerMessageCode, component);
}

void TppCustomRegion::MoveInBand(TppComponent* component, int newIndex) {
    const int current = Band()->IndexOfObject(component);
    // A child that stood before the region moves the region up by one as it leaves.
    if (current >= 0 && current < Band()->IndexOfObject(this)) --newIndex;
    Band()->MoveObject(current, newIndex);
}

void TppCustomRegion::BringObjectToFront(TppComponent* component) {
    if (!Band() || IndexOfObject(component) < 0) return;
    if (!component->Band()) component->SetBand(Band());
    children_.erase(std::find(children_.begin(), children_.end(), component));
    children_.push_back(component);
    // The region's index plus the number of children is the last child's place: with the region at
    // 4 and three children that is 7. A new child coming from index 1 shifts the region to 3, so
    // MoveInBand lowers the target to 6.
    MoveInBand(component, Band()->IndexOfObject(this) + GetObjectCount());
}

void TppCustomRegion::SendObjectToBack(TppComponent* component) {
    if (!Band() || IndexOfObject(component) < 0) return;
    if (!component->Band()) component->SetBand(Band());
    children_.erase(std::find(children_.begin(), children_.end(), component));
    children_.insert(children_.begin(), component);
    // The first place after the region, so the child is drawn behind its siblings but still in
    // front of the region's rectangle.
    MoveInBand(component, Band()->IndexOfObject(this) + 1);
}

void TppCustomRegion::BringToFront() {
    if (!Band()) return;
    PropertyChanging(QStringLiteral("BringToFront"));
    Band()->BringToFront(this);
    // Runs over a copy because each call reorders children_. Sending the children to the front in
    // list order keeps their order: A B C becomes B C A, then C A B, then A B C again.
    for (TppComponent* child : std::vector<TppComponent*>(children_))
        BringObjectToFront(child);
    PropertyChanged();
}

void TppCustomRegion::SendToBack() {
    if (!Band()) return;
    PropertyChanging(QStringLiteral("SendToBack"));
    Band()->SendToBack(this);
    const std::vector<TppComponent*> children(children_);
    // Backwards, since each child is put in first place: C, then B, then A leaves A B C.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        SendObjectToBack(*it);
    PropertyChanged();
}

TppComponent* TppCustomRegion::GetNextSibling() const {
    const int index = Band() ? Band()->IndexOfObject(const_cast<TppCustomRegion*>(this)) : -1;
    if (index < 0) return nullptr;
    for (int i = index + 1; i < Band()->GetObjectCount(); ++i) {
        TppComponent* next = Band()->GetObjects(i);
        // The region's own children follow it in the band, so they are passed over to reach the
        // first component outside it.
        if (IndexOfObject(next) < 0) return next;
    }
    return nullptr;
}

void TppCustomRegion::SetBand(TppBand* band) {
    inherited::SetBand(band);
    // A region being destroyed frees its children itself, so they are not moved to another band or
    // to none.
    if (IsDestroying()) return;
    for (TppComponent* child : std::vector<TppComponent*>(children_))
        child->SetBand(band);
}

void TppCustomRegion::GetChildren(const TGetChildProc& proc, TComponent* root) {
    // The children are written inside the region.
    for (TppComponent* child : std::vector<TppComponent*>(children_))
        proc(child);
    inherited::GetChildren(proc, root);
}

void TppCustomRegion::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove || !communicator) return;
    if (communicator == snapshotCache_) {
        // The cache is going away by another hand; forgetting it keeps BeforeDestruction from
        // freeing it a second time.
        snapshotCache_ = nullptr;
        return;
    }
    auto* child = dynamic_cast<TppComponent*>(communicator);
    if (!child || IndexOfObject(child) < 0) return;
    // The same clearing as in RemoveObject, but without RegionLeft, the unlinking or a new layout,
    // as the child itself announced its removal.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    for (auto& [bucket, list] : lists_)
        list.erase(std::remove(list.begin(), list.end(), child), list.end());
    if (maxStretchable_ == child) maxStretchable_ = nullptr;
}

// --- anchoring ----------------------------------------------------------------------------------

void TppCustomRegion::Loaded() {
    inherited::Loaded();
    // The bounds as loaded are the first ones the anchors measure from; ReanchorChildren does
    // nothing while reading.
    saveBounds_ = TppBoundsRec{mmLeft(), mmTop(), mmWidth(), mmHeight()};
}

void TppCustomRegion::BoundsChanged() {
    inherited::BoundsChanged();
    // In the designer the bounds notification has moved the children already.
    if (!InDesignState(pppcDesigning) || GetPrinting()) ReanchorChildren();
    // Recorded last: while the children apply their anchors, GetPriorBounds must still give the
    // old bounds.
    saveBounds_ = TppBoundsRec{mmLeft(), mmTop(), mmWidth(), mmHeight()};
}

void TppCustomRegion::NotifyBoundsChanged() {
    inherited::NotifyBoundsChanged();
    // Leaves saveBounds_ alone; BoundsChanged records the new bounds.
    ReanchorChildren();
}

void TppCustomRegion::ReanchorChildren() {
    if (children_.empty() || IsReadingOrLoading()) return;
    // A zero width or height means there are no earlier bounds to measure anchors from, so the
    // children stay where they are.
    if (saveBounds_.Width == 0 || saveBounds_.Height == 0) return;
    if (saveBounds_.Left == mmLeft() && saveBounds_.Top == mmTop() &&
        saveBounds_.Width == mmWidth() && saveBounds_.Height == mmHeight())
        return;
    for (TppComponent* child : std::vector<TppComponent*>(children_))
        child->ApplyAnchors();
}

// --- look ---------------------------------------------------------------------------------------

void TppCustomRegion::SetPen(TPen* value) {
    pen_->Assign(value);
    PenBrushChanged();
}

void TppCustomRegion::SetBrush(TBrush* value) {
    brush_->Assign(value);
    PenBrushChanged();
}

void TppCustomRegion::PenBrushChangedHandler(TObject*) {
    PenBrushChanged();
}

void TppCustomRegion::PenBrushChanged() {
    const bool clear = brush_->Style() == bsClear;
    // Calls the TppPrintable setter directly, because the region's own SetTransparent would write
    // the brush style in turn.
    if (clear != Transparent()) TppPrintable::SetTransparent(clear);
    InvalidateDesignControl();
    PropertyChanged();
}

void TppCustomRegion::SetTransparent(bool value) {
    // The flag is stored before the brush is changed. The brush's change notice then finds flag
    // and style in agreement and sets nothing more.
    inherited::SetTransparent(value);
    if (IsReadingOrLoading()) return;
    if (value && brush_->Style() != bsClear)
        brush_->SetStyle(bsClear);
    else if (!value && brush_->Style() == bsClear)
        brush_->SetStyle(bsSolid);
}

void TppCustomRegion::SetBackgroundColor(TColor color, bool transparent) {
    // The colour is left alone when transparent is asked for, so the brush still has it when the
    // fill comes back. An unchanged colour raises no change notice.
    if (!transparent && color != brush_->Color()) {
        PropertyChanging(QStringLiteral("Brush.Color"));
        brush_->SetColor(color);
        PropertyChanged();
    }
    const TBrushStyle style = transparent ? bsClear : bsSolid;
    if (brush_->Style() != style) {
        PropertyChanging(QStringLiteral("Brush.Style"));
        brush_->SetStyle(style);
        PropertyChanged();
    }
}

void TppCustomRegion::SetFontColor(TColor color, bool clear) {
    if (!clear && color != pen_->Color()) {
        PropertyChanging(QStringLiteral("Pen.Color"));
        pen_->SetColor(color);
        PropertyChanged();
    }
    // Works on the pen as SetBackgroundColor does on the brush: a dashed pen also becomes solid
    // when a colour is set.
    const TPenStyle style = clear ? psClear : psSolid;
    if (pen_->Style() != style) {
        PropertyChanging(QStringLiteral("Pen.Style"));
        pen_->SetStyle(style);
        PropertyChanged();
    }
}

void TppCustomRegion::SetPenWidth(int width) {
    // The pen's change handler does the redraw and the change notice.
    pen_->SetWidth(width);
}

void TppCustomRegion::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    auto* shape = dynamic_cast<TppDrawShape*>(command);
    if (!shape) return;
    shape->SetBrush(brush_);
    shape->SetPen(pen_);
    const TRect& r = PrintRect();
    const int width = r.Right - r.Left;
    const int height = r.Bottom - r.Top;
    // The pen is drawn inside the rectangle: its width counts as thousandths here.
    const int half = pen_->Width() / 2;
    shape->SetBounds(r.Left + half, r.Top + half, width - 2 * half, height - 2 * half);
    shape->SetShapeType(stRectangle);
    // Measured on the whole rectangle before the pen is taken off: 10000 by 4000 gives 1000.
    const int round = std::min(width, height) / 4;
    shape->SetXCornerRound(round);
    shape->SetYCornerRound(round);
}
