/*
 * Mirrors one report component as a control on the workspace. SetComponent subscribes a listener
 * to the component, whose events then move, restack, lock or repaint the control through
 * HandleComponentEvent, and whose removal frees it. Painting reads properties through run-time
 * type information, draws them in DrawContent onto a cached bitmap, and copies that bitmap until
 * Invalidate marks it stale. Derived controls change the picture by overriding DrawContent or
 * UseBitmapCache, and the rest of the cycle stays the same.
 */
#include "designer/core/controls/designcontrol.h"

#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/workspace/selectionobject.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "report/foundation/borders.h"
#include "report/foundation/communicator.h"
#include "report/foundation/eventids.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/data/datapipeline.h"

#include <QScopedValueRollback>
#include <algorithm>

RL_DEFINE_CLASS(TppDesignControl) {}

namespace {

constexpr TColor kOutlineGrey = 0x808080;

// The type must match exactly, with no conversion: an integer asked for as a bool gives the
// fallback.
template <class T> T ValueOr(const TraValue& value, T fallback) {
    if (const T* v = std::get_if<T>(&value)) return *v;
    return fallback;
}

} // namespace

TppDesignControl::TppDesignControl(TComponent* owner)
    : TGraphicControl(owner), listener_(NewObject<TppCommunicator>(nullptr)) {
    // Takes in every id from the first to the last, so the events handled below must stay numbered
    // within this range.
    for (int id = ppevBoundsChange; id <= ppevParentHeightChange; ++id)
        listener_->EventMask().set(static_cast<size_t>(id));
    listener_->SetOnEventNotify(TppEventNotifyEvent(this, &TppDesignControl::ListenerEvent));
    listener_->SetOnNotify(TppNotifyEvent(this, &TppDesignControl::ListenerNotify));
}

TppDesignControl::~TppDesignControl() = default;

// This work is done here and not in the destructor, where a virtual call such as SetComponent
// would no longer reach a derived override. The listener is freed only after SetComponent has
// unsubscribed it.
void TppDesignControl::BeforeDestruction() {
    destroying_ = true;
    // The manager forgets a control however it goes.
    if (manager_) manager_->DesignControlFreed(this);
    SetComponent(nullptr);
    FreeAndNil(listener_);
    FreeAndNil(cache_);
    inherited::BeforeDestruction();
}

// --- binding -----------------------------------------------------------------------------------

void TppDesignControl::SetComponent(TppComponent* component) {
    if (component_) {
        component_->RemoveEventSubscriber(listener_);
        // Both states are withdrawn, although binding sets only pppcDesigning.
        component_->ExcludeDesignState(pppcDesigning | pppcShowData);
    }
    component_ = component;
    SetTag(reinterpret_cast<std::intptr_t>(component));
    if (!component) return;
    // NotifyDesigner sends through component_, so the field has to be set before this call.
    NotifyDesigner(ppdmDesignControl1136, ppDesignerMessageCode, this);
    component->AddEventSubscriber(listener_);
    component->IncludeDesignState(pppcDesigning);
    // A data-aware component is told that its data changed, so that it can take up its pipeline's
    // data now that it is in design state.
    if (component->IsDataAware()) component->Notify(component->GetDataPipeline(), ppopDataChange);
    SyncBounds();
    UpdateLocks();
    Invalidate();
}

void TppDesignControl::ListenerEvent(TObject*, TppCommunicator* sender, int eventID,
                                     TraParamList*) {
    HandleComponentEvent(sender, eventID);
}

void TppDesignControl::ListenerNotify(TObject*, TppCommunicator* sender, int operation) {
    ComponentFreed(sender, operation);
}

void TppDesignControl::HandleComponentEvent(TppCommunicator* sender, int eventID) {
    if (!component_ || sender != component_) return;
    switch (eventID) {
    case ppevBoundsChange:
        SyncBounds();
        break;
    case ppevDesignRepaint:
        // A repaint asked for by the drawing itself is dropped; otherwise each paint could call
        // for the next.
        if (!painting_) Invalidate();
        break;
    case ppevBringToFront:
        BringToFront();
        break;
    case ppevSendToBack:
        SendToBack();
        break;
    case ppevParentWidthChange:
    case ppevParentHeightChange:
        UpdateLocks();
        break;
    default:
        break;
    }
}

void TppDesignControl::ComponentFreed(TppCommunicator* sender, int operation) {
    // During destruction the control is already on its way out and must not be freed again.
    if (sender != component_ || operation != ppopRemove || destroying_) return;
    // The component goes first: nothing of it may be touched any more.
    component_ = nullptr;
    Free();
}

void TppDesignControl::NotifyDesigner(int message, int code, TObject* object) {
    if (component_) component_->NotifyDesigner(message, code, object);
}

// Starts from zero, so locks given through SetBoundsLocks are lost here. A component that follows
// its parent's width and height gets 1 + 4 + 2 + 8 = 15. The designer is told even if nothing
// changed.
void TppDesignControl::UpdateLocks() {
    if (!component_) return;
    locks_ = 0;
    if (component_->ParentWidth()) locks_ |= ppblLeft | ppblWidth;
    if (component_->ParentHeight()) locks_ |= ppblTop | ppblHeight;
    NotifyDesigner(ppdmDesignControl1144, ppDesignerMessageCode, component_);
}

// The client rectangle is what remains visible of the component, while the screen rectangle is its
// full size. With less than a pixel left in either direction the control is hidden and keeps its
// last bounds.
void TppDesignControl::SyncBounds() {
    if (!component_) return;
    const TRect client = component_->GetClientRect();
    const bool visible = client.Width() >= 1 && client.Height() >= 1;
    SetVisible(visible);
    if (visible) {
        TRect full = component_->GetSpClientRect();
        if (component_->Region()) {
            // Inside a region, a clipped side gives up three pixels: a full size of 100 by 40 with
            // only 80 visible across becomes 97 by 40.
            if (client.Width() < full.Width()) full.Right -= 3;
            if (client.Height() < full.Height()) full.Bottom -= 3;
        }
        // The component's top counts from its band, the control's from the workspace.
        const int bandTop = component_->Band() ? component_->Band()->spTop() : 0;
        SetBounds(component_->GetSpLeft(), component_->GetSpTop() + bandTop, full.Width(),
                  full.Height());
    }
    // The selection marks are refreshed even when the control has just been hidden.
    if (manager_)
        if (TppSelectionObject* selected = manager_->SelectionObjects().Find(component_)) {
            selected->UpdateBounds();
            selected->ShowMarks(true);
        }
}

// --- by name -----------------------------------------------------------------------------------

const TraRTTI* TppDesignControl::GetRTTIClass() const {
    return component_ ? TraRTTIClassRegistry::GetRTTIClass(component_->ClassType()) : nullptr;
}

bool TppDesignControl::HasProperty(const QString& name) const {
    const TraRTTI* rtti = GetRTTIClass();
    TraPropDescription desc;
    // rtti is null without a component, so component_ is not read in that case.
    return rtti && rtti->GetPropDescription(component_->ClassType(), name, desc);
}

bool TppDesignControl::GetPropValue(const QString& name, TraValue& value) const {
    if (!HasProperty(name)) return false;
    // HasProperty has already shown that both the component and its type information exist.
    return GetRTTIClass()->GetPropValue(component_, name, value);
}

bool TppDesignControl::PropBool(const QString& name, bool fallback) const {
    TraValue value;
    return GetPropValue(name, value) ? ValueOr(value, fallback) : fallback;
}

int TppDesignControl::PropInt(const QString& name, int fallback) const {
    TraValue value;
    if (!GetPropValue(name, value)) return fallback;
    // Enumerated properties come as a single byte, so this is tried before the 32-bit integer.
    if (const auto* ordinal = std::get_if<std::uint8_t>(&value)) return *ordinal;
    return ValueOr<std::int32_t>(value, fallback);
}

float TppDesignControl::PropSingle(const QString& name, float fallback) const {
    TraValue value;
    if (!GetPropValue(name, value)) return fallback;
    // Both double and float values are accepted; an integer gives the fallback.
    if (const auto* d = std::get_if<double>(&value)) return static_cast<float>(*d);
    return ValueOr(value, fallback);
}

QString TppDesignControl::PropString(const QString& name) const {
    TraValue value;
    return GetPropValue(name, value) ? ValueOr(value, QString()) : QString();
}

// The caller gets a plain TObject and has to cast it, as ComponentBorder does.
TObject* TppDesignControl::PropObject(const QString& name) const {
    TraValue value;
    return GetPropValue(name, value) ? ValueOr<TObject*>(value, nullptr) : nullptr;
}

TColor TppDesignControl::GetBackgroundColor() const {
    TColor color = clWhite;
    bool transparent = true;
    if (component_) component_->GetBackgroundColor(color, transparent);
    return color;
}

// Without a component the answer is true, so the control then shows the workspace.
bool TppDesignControl::IsTransparent() {
    TColor color = clWhite;
    bool transparent = true;
    if (component_) component_->GetBackgroundColor(color, transparent);
    return transparent;
}

TppBorder* TppDesignControl::ComponentBorder() const {
    return dynamic_cast<TppBorder*>(PropObject(QStringLiteral("Border")));
}

TppBorder* TppDesignControl::VisibleBorder() const {
    TppBorder* border = ComponentBorder();
    return border && border->Visible() ? border : nullptr;
}

// --- painting ----------------------------------------------------------------------------------

TRect TppDesignControl::ComponentClientRect() const {
    return component_ ? component_->GetSpClientRect() : Rect(0, 0, Width(), Height());
}

bool TppDesignControl::UseBitmapCache() {
    return true;
}

void TppDesignControl::Invalidate() {
    // Nothing else marks the cache as stale, so a change in the component's looks has to pass
    // through here to be seen.
    cacheValid_ = false;
    inherited::Invalidate();
}

TCanvas* TppDesignControl::GetCacheCanvas() {
    if (!cache_) cache_ = NewObject<TBitmap>();
    const TRect r = ComponentClientRect();
    // The bitmap is resized only when the size differs, which keeps the drawn picture for later
    // paints.
    if (cache_->Width() != r.Width() || cache_->Height() != r.Height())
        cache_->SetSize(r.Width(), r.Height());
    return cache_->Canvas();
}

void TppDesignControl::Paint() {
    // Restored on every way out, including an exception from the drawing.
    const QScopedValueRollback<bool> painting(painting_, true);
    TCanvas* canvas = Canvas();
    if (UseBitmapCache()) {
        TCanvas* cacheCanvas = GetCacheCanvas();
        if (!cacheValid_) {
            // The white ground must come before DrawContent: a transparent component fills no
            // background, and what stays white lets the workspace through when copied with AND.
            cacheCanvas->Brush()->SetStyle(bsSolid);
            cacheCanvas->Brush()->SetColor(clWhite);
            cacheCanvas->FillRect(Rect(0, 0, cache_->Width(), cache_->Height()));
            DrawContent(cacheCanvas);
            cacheCanvas->ReleaseHandle();
        }
        // White shows the workspace through a transparent component.
        canvas->SetCopyMode(IsTransparent() ? cmSrcAnd : cmSrcCopy);
        canvas->Draw(0, 0, cache_);
        // Put back so that an OnAfterPaint handler finds the plain copy mode.
        canvas->SetCopyMode(cmSrcCopy);
        // Set after the drawing, so an Invalidate caused by DrawContent itself does not force the
        // next paint to draw again.
        cacheValid_ = true;
    } else {
        DrawContent(canvas);
    }
    // Runs on every paint and draws on the control, not in the cache, so its marks never become
    // part of the stored picture.
    if (OnAfterPaint) OnAfterPaint(this);
}

// The general likeness: background, caption and outline. The order counts, since the background
// would cover whatever was drawn before it.
void TppDesignControl::DrawContent(TCanvas* canvas) {
    if (!component_) return;
    TppBorder* border = ComponentBorder();
    const TRect r = ComponentClientRect();
    if (!IsTransparent()) FillBackground(canvas, r, GetBackgroundColor(), border);
    canvas->Font()->Assign(component_->Font());
    canvas->Brush()->SetStyle(bsClear);
    // Left, right, centred or justified (drawn as left).
    const int alignment = static_cast<int>(component_->TextAlignment());
    const QString caption = component_->GetCaption();
    const TRect text = GetTextRect(border, r, alignment);
    int x = text.Left;
    if (alignment == 1) x = text.Right - canvas->TextWidth(caption);
    // In a room from 0 to 100, a caption 40 wide starts at 30 when centred and at 60 when
    // right-aligned. One wider than the room starts left of it and is clipped to the component's
    // rectangle.
    if (alignment == 2) x = text.Left + (text.Right - text.Left - canvas->TextWidth(caption)) / 2;
    canvas->TextRect(r, x, text.Top, caption);
    DrawOutline(canvas);
}

void TppDesignControl::FillBackground(TCanvas* canvas, TRect r, TColor color, TppBorder* border) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    if (border && border->Visible()) {
        const TppBorderPositions sides = border->BorderPositions();
        if (sides.Contains(bpLeft)) r.Left += 1;
        if (sides.Contains(bpTop)) r.Top += 1;
        if (sides.Contains(bpRight)) r.Right += 1;
        if (sides.Contains(bpBottom)) r.Bottom += 1;
    }
    canvas->FillRect(r);
}

void TppDesignControl::DrawBorder(TCanvas* canvas, TppBorder* border) {
    if (!border) return;
    const int weight = border->GetScreenPixelWeight();
    const TppBorderPositions sides = border->BorderPositions();
    const TRect r = ComponentClientRect();
    const int width = r.Width();
    const int height = r.Height();
    canvas->Pen()->SetStyle(border->Style());
    canvas->Pen()->SetColor(border->Color());
    canvas->Pen()->SetWidth(1);
    // Thickness is built from one-pixel lines stepping inward, weight + 1 of them on each side. A
    // weight of 1 draws the left side at x = 1 and 2, and the right side at width - 1 and width -
    // 2.
    for (int k = 0; k <= weight; ++k) {
        if (sides.Contains(bpLeft)) {
            canvas->MoveTo(1 + k, 1);
            canvas->LineTo(1 + k, height - 1);
        }
        if (sides.Contains(bpTop)) {
            canvas->MoveTo(1, 1 + k);
            canvas->LineTo(width - 1, 1 + k);
        }
        if (sides.Contains(bpRight)) {
            canvas->MoveTo(width - 1 - k, 1);
            canvas->LineTo(width - 1 - k, height - 1);
        }
        if (sides.Contains(bpBottom)) {
            canvas->MoveTo(1, height - 1 - k);
            canvas->LineTo(width - 1, height - 1 - k);
        }
    }
}

// Sides without a visible border line get a dotted grey one, so the component's extent can be seen
// while designing. A hidden border counts as none, and all four sides are dotted.
void TppDesignControl::DrawOutline(TCanvas* canvas) {
    const TRect r = ComponentClientRect();
    TppBorderPositions bordered;
    if (TppBorder* border = VisibleBorder()) {
        DrawBorder(canvas, border);
        bordered = border->BorderPositions();
    }
    // Saved after DrawBorder, so the pen handed back is the one the border left. The pen's width
    // is not saved and stays 1.
    const TBrushStyle brushStyle = canvas->Brush()->Style();
    const TColor penColor = canvas->Pen()->Color();
    const TPenStyle penStyle = canvas->Pen()->Style();
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(kOutlineGrey);
    canvas->Pen()->SetStyle(psDot);
    canvas->Pen()->SetWidth(1);
    // Lines leave out their last pixel: each side reaches one further.
    if (!bordered.Contains(bpLeft)) {
        canvas->MoveTo(r.Left, r.Top);
        canvas->LineTo(r.Left, r.Bottom);
    }
    if (!bordered.Contains(bpTop)) {
        canvas->MoveTo(r.Left, r.Top);
        canvas->LineTo(r.Right, r.Top);
    }
    if (!bordered.Contains(bpRight)) {
        // The right and bottom edges lie just outside the rectangle: for a width of 100 the line
        // runs at x = 99.
        canvas->MoveTo(r.Right - 1, r.Top);
        canvas->LineTo(r.Right - 1, r.Bottom);
    }
    if (!bordered.Contains(bpBottom)) {
        canvas->MoveTo(r.Left, r.Bottom - 1);
        canvas->LineTo(r.Right, r.Bottom - 1);
    }
    canvas->Brush()->SetStyle(brushStyle);
    canvas->Pen()->SetColor(penColor);
    canvas->Pen()->SetStyle(penStyle);
}

// The top moves for each alignment, the sides only where text starts or ends against them. With a
// weight of 2, left-aligned text moves 4 to the right and 2 down, while centred text only moves
// down.
TRect TppDesignControl::GetTextRect(TppBorder* border, TRect r, int alignment) const {
    if (!border) return r;
    const int weight = border->GetScreenPixelWeight();
    const TppBorderPositions sides = border->BorderPositions();
    if (sides.Contains(bpTop)) r.Top += weight;
    if (sides.Contains(bpLeft) && (alignment == 0 || alignment == 3)) r.Left += weight + 2;
    if (sides.Contains(bpRight) && (alignment == 1 || alignment == 3)) r.Right -= weight + 2;
    return r;
}

// Gives the numbers GetTextRect expects; its value 3, for justified text, has no counterpart in
// TAlignment and is not returned here.
int TppDesignControl::GetTextAlignment(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify:
        return 1;
    case taCenter:
        return 2;
    default:
        return 0;
    }
}
