/*
 * Holds the state that printed elements share, reports changes to it and turns it into draw
 * commands. A typical setter calls PropertyChanging, stores the value, then calls PropertyChanged
 * and LayoutChanged; the bounds setters reach PropertyChanged through BoundsChanged. The unit and
 * pixel accessors convert to and from the stored millimetre thousandths. Binding a field also
 * drives the caption, depending on whether the field can be read at the moment. In generation,
 * drawComponent_ decides whether Print makes a command, and EndGeneration clears it once the
 * element is complete.
 */
#include "report/model/components/printable.h"

#include "platform/core/classcast.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/borders.h"
#include "report/foundation/fonts.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/rtti.h"
#include "report/foundation/units.h"
#include "report/foundation/utils.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/datareferences.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/pages/page.h"

#include <algorithm>
#include <cmath>

RL_DEFINE_CLASS(TppPrintable) {
    b.Abstract();
    b.Field("OnPrint", &TppPrintable::OnPrint);
}

TppPrintable::TppPrintable(TComponent* owner) : TppCacheable(owner) {
    font_ = new TppFont();
    font_->OnChange = TNotifyEvent(this, &TppPrintable::FontChangedHandler);
    border_ = new TppBorder(this);
    border_->OnChange = TNotifyEvent(this, &TppPrintable::BorderChanged);
    // The default size is stored directly rather than through the setters, so an object still
    // under construction announces nothing.
    mmWidth_ = ppScreenPixelsToMMThousandths(65, 0);
    mmHeight_ = ppScreenPixelsToMMThousandths(17, ppAxisVertical);
}

// This can't be done in the constructor: a virtual call there would reach this class's own
// IsDataAware, which answers false, and the data field would never become the default property.
void TppPrintable::AfterConstruction() {
    inherited::AfterConstruction();
    if (IsDataAware()) {
        defaultPropName_ = QStringLiteral("DataField");
        defaultPropEditType_ = peDataField;
    }
}

void TppPrintable::BeforeDestruction() {
    Destroying();
    // LinkPipeline drops the notify link without the announcements, renaming and layout that
    // SetDataPipeline would start on an object that is going away.
    LinkPipeline(nullptr);
    inherited::BeforeDestruction();
    // Font and border are freed after the inherited step, so they still exist while it runs. Each
    // handler is cleared before its object is freed, so no late change notice can call back into
    // this component.
    if (font_) {
        font_->OnChange = {};
        font_->Free();
        font_ = nullptr;
    }
    if (border_) {
        border_->OnChange = {};
        border_->Free();
        border_ = nullptr;
    }
}

TFont* TppPrintable::Font() const {
    return font_;
}

bool TppPrintable::IsReadingOrLoading() const {
    return ComponentState().Contains(csReading) || IsLoading();
}

bool TppPrintable::IsEditedInDesigner() const {
    if (!InDesignState(pppcDesigning) || GetPrinting()) return false;
    return !IsReadingOrLoading() || InDesignState(pppcPasting);
}

// --- bounds -------------------------------------------------------------------------------------

void TppPrintable::StoreBounds(int left, int top, int width, int height) {
    mmLeft_ = left;
    mmTop_ = top;
    mmWidth_ = width;
    mmHeight_ = height;
}

// PropertyChanging goes out while the old value is still stored. There is no direct
// PropertyChanged call: BoundsChanged makes it, and only while the component is edited in the
// designer. The other three bound setters work the same way.
void TppPrintable::SetmmLeft(int value) {
    if (value == mmLeft_) return;
    PropertyChanging(QStringLiteral("MoveBounds"));
    mmLeft_ = value;
    BoundsChanged();
    LayoutChanged();
}

void TppPrintable::SetmmTop(int value) {
    if (value == mmTop_) return;
    PropertyChanging(QStringLiteral("MoveBounds"));
    mmTop_ = value;
    BoundsChanged();
    LayoutChanged();
}

void TppPrintable::SetmmWidth(int value) {
    if (value == mmWidth_) return;
    PropertyChanging(QStringLiteral("ResizeBounds"));
    mmWidth_ = value;
    BoundsChanged();
    LayoutChanged();
}

void TppPrintable::SetmmHeight(int value) {
    if (value == mmHeight_) return;
    PropertyChanging(QStringLiteral("ResizeBounds"));
    mmHeight_ = value;
    BoundsChanged();
    LayoutChanged();
}

// Stores all four values as one change with one announcement. A move wins over a resize: going
// from (0, 0, 100, 50) to (10, 0, 200, 50) is announced as MoveBounds although the width changed
// too. Unlike the single setters, it doesn't return early when nothing differs.
void TppPrintable::SetBounds(int left, int top, int width, int height) {
    const bool moved = left != mmLeft_ || top != mmTop_;
    PropertyChanging(moved ? QStringLiteral("MoveBounds") : QStringLiteral("ResizeBounds"));
    StoreBounds(left, top, width, height);
    BoundsChanged();
    LayoutChanged();
}

// The printer is passed on only for printer pixels. GetPrinter answers null in this class, so a
// subclass has to supply one if that unit is to use a real device.
float TppPrintable::MMThousandthsToUnits(int value, TppUnitType unit, int axis) const {
    return ppMMThousandthsToUnits(value, unit, axis,
                                  unit == utPrinterPixels ? GetPrinter() : nullptr);
}

int TppPrintable::UnitsToMMThousandths(TppUnitType unit, int axis, float value) const {
    return ppUnitsToMMThousandths(unit, axis, unit == utPrinterPixels ? GetPrinter() : nullptr,
                                  value);
}

// Every published length uses the vertical axis, so printer pixels read the same way in
// both directions.
float TppPrintable::GetLeft() const {
    return MMThousandthsToUnits(mmLeft_, units_, ppAxisVertical);
}
float TppPrintable::GetTop() const {
    return MMThousandthsToUnits(mmTop_, units_, ppAxisVertical);
}
float TppPrintable::GetWidth() const {
    return MMThousandthsToUnits(mmWidth_, units_, ppAxisVertical);
}
float TppPrintable::GetHeight() const {
    return MMThousandthsToUnits(mmHeight_, units_, ppAxisVertical);
}

// While reading, the value is kept as it came: the stream's mm values follow and win.
void TppPrintable::SetLeft(float value) {
    // The cast drops the fraction, so 2.75 is held as 2 while reading. Writing the field directly
    // also avoids announcements and layout on a half-read object.
    if (ComponentState().Contains(csReading))
        mmLeft_ = static_cast<int>(value);
    else
        SetmmLeft(UnitsToMMThousandths(units_, ppAxisVertical, value));
}
void TppPrintable::SetTop(float value) {
    if (ComponentState().Contains(csReading))
        mmTop_ = static_cast<int>(value);
    else
        SetmmTop(UnitsToMMThousandths(units_, ppAxisVertical, value));
}
void TppPrintable::SetWidth(float value) {
    if (ComponentState().Contains(csReading))
        mmWidth_ = static_cast<int>(value);
    else
        SetmmWidth(UnitsToMMThousandths(units_, ppAxisVertical, value));
}
void TppPrintable::SetHeight(float value) {
    if (ComponentState().Contains(csReading))
        mmHeight_ = static_cast<int>(value);
    else
        SetmmHeight(UnitsToMMThousandths(units_, ppAxisVertical, value));
}

namespace {
int ToScreen(int mm, int axis) {
    return static_cast<int>(ppMMThousandthsToUnits(mm, utScreenPixels, axis, nullptr));
}
} // namespace

int TppPrintable::GetSpLeft() const {
    return ToScreen(mmLeft_, 0);
}
int TppPrintable::GetSpTop() const {
    return ToScreen(mmTop_, ppAxisVertical);
}
int TppPrintable::GetSpWidth() const {
    return ToScreen(mmWidth_, 0);
}
int TppPrintable::GetSpHeight() const {
    return ToScreen(mmHeight_, ppAxisVertical);
}
void TppPrintable::SetSpLeft(int value) {
    SetmmLeft(ppScreenPixelsToMMThousandths(value, 0));
}
void TppPrintable::SetSpTop(int value) {
    SetmmTop(ppScreenPixelsToMMThousandths(value, ppAxisVertical));
}
void TppPrintable::SetSpWidth(int value) {
    SetmmWidth(ppScreenPixelsToMMThousandths(value, 0));
}
void TppPrintable::SetSpHeight(int value) {
    SetmmHeight(ppScreenPixelsToMMThousandths(value, ppAxisVertical));
}

void TppPrintable::SetSpBounds(int left, int top, int width, int height) {
    SetBounds(ppScreenPixelsToMMThousandths(left, 0),
              ppScreenPixelsToMMThousandths(top, ppAxisVertical),
              ppScreenPixelsToMMThousandths(width, 0),
              ppScreenPixelsToMMThousandths(height, ppAxisVertical));
}

void TppPrintable::SetUnitBounds(float left, float top, float width, float height) {
    SetBounds(UnitsToMMThousandths(units_, ppAxisVertical, left),
              UnitsToMMThousandths(units_, ppAxisVertical, top),
              UnitsToMMThousandths(units_, ppAxisVertical, width),
              UnitsToMMThousandths(units_, ppAxisVertical, height));
}

// The far edges are converted from the summed position, not from the truncated left and width.
// With a left of 10.6 pixels and a width of 20.6, the right edge is 31.2 and gives 31, where
// adding the truncated parts would give 30. A neighbour starting at the same stored position
// therefore lands on the same pixel.
TRect TppPrintable::GetSpBoundsRect() const {
    return TRect{ToScreen(mmLeft_, 0), ToScreen(mmTop_, ppAxisVertical),
                 ToScreen(mmLeft_ + mmWidth_, 0), ToScreen(mmTop_ + mmHeight_, ppAxisVertical)};
}

TRect TppPrintable::GetSpClientRect() const {
    return TRect{0, 0, GetSpWidth(), GetSpHeight()};
}

TRect TppPrintable::GetClientRect() const {
    return GetSpClientRect();
}

// --- appearance ---------------------------------------------------------------------------------

QString TppPrintable::GetCaption() {
    // An empty caption is filled in on first request and kept, so Caption() returns it from then
    // on. The text comes first; a data-aware component whose field can't be read now shows the
    // field's alias, or the plain field name when it has no pipeline. Outside the designer an
    // empty caption stays empty.
    if (caption_.isEmpty() && InDesignState(pppcDesigning) && !GetPrinting()) {
        caption_ = GetText();
        if (IsDataAware() && !CheckDataField())
            caption_ = dataPipeline_ ? dataPipeline_->GetFieldAlias(dataField_) : dataField_;
    }
    return caption_;
}

void TppPrintable::SetCaption(const QString& value) {
    const bool changed = value != caption_;
    // A data-aware component gets its caption from its field, so a new caption is not announced as
    // an edit of the design. The caption is still copied into the text, whether or not it changed.
    const bool announced = changed && !IsDataAware();
    if (announced) PropertyChanging(QStringLiteral("Caption"));
    caption_ = value;
    text_ = caption_;
    if (autoSize_ && changed) UpdateBounds();
    InvalidateDesignControl();
    if (announced) PropertyChanged();
}

void TppPrintable::SetText(const QString& value) {
    // Data-aware components take their text from the data: no change of the design.
    const bool reported = !IsDataAware() && value != text_ && ReportsChanges();
    if (reported) PropertyChanging(QStringLiteral("Text"));
    text_ = value;
    if (reported) PropertyChanged();
}

void TppPrintable::SetFont(TFont* value) {
    PropertyChanging(QStringLiteral("Font"));
    if (value) font_->Assign(value);
    PropertyChanged();
}

void TppPrintable::SetBorder(TppBorder* value) {
    if (!value) return;
    // One change of the whole border: the border's own announcements of each value nest
    // inside it.
    PropertyChanging(QStringLiteral("Border"));
    border_->Assign(value);
    PropertyChanged();
}

// Reports the change itself, so a border edited directly through Border() reaches the designer
// without going through SetBorder.
void TppPrintable::BorderChanged(TObject*) {
    UpdateBounds();
    InvalidateDesignControl();
    PropertyChanged();
}

void TppPrintable::FontChangedHandler(TObject*) {
    FontChanged();
}

// Sends no PropertyChanged, unlike BorderChanged: SetFont and SetFontColor send it themselves
// after changing the font.
void TppPrintable::FontChanged() {
    UpdateBounds();
    InvalidateDesignControl();
}

void TppPrintable::SetColor(TColor value) {
    if (value == color_ || !HasColor()) return;
    PropertyChanging(QStringLiteral("Color"));
    color_ = value;
    InvalidateDesignControl();
    PropertyChanged();
    LayoutChanged();
}

void TppPrintable::SetTransparent(bool value) {
    if (value == transparent_) return;
    PropertyChanging(QStringLiteral("Transparent"));
    transparent_ = value;
    InvalidateDesignControl();
    PropertyChanged();
    LayoutChanged();
}

void TppPrintable::SetVisible(bool value) {
    if (value == visible_) return;
    // The answer is taken once, so the two announcements come as a pair or not at all. The value
    // and the layout change regardless, which lets visibility be switched during printing without
    // marking the design as modified.
    const bool reported = ReportsChanges();
    if (reported) PropertyChanging(QStringLiteral("Visible"));
    visible_ = value;
    if (reported) PropertyChanged();
    LayoutChanged();
}

void TppPrintable::SetAlignment(TAlignment value) {
    if (value == alignment_) return;
    PropertyChanging(QStringLiteral("Alignment"));
    alignment_ = value;
    // Both alignment fields describe the same choice and are kept in step, here and in
    // SetTextAlignment. A subclass that overrides one setter must preserve that.
    switch (value) {
    case taRightJustify:
        textAlignment_ = taRightJustified;
        break;
    case taCenter:
        textAlignment_ = taCentered;
        break;
    default:
        textAlignment_ = taLeftJustified;
        break;
    }
    InvalidateDesignControl();
    PropertyChanged();
}

void TppPrintable::SetTextAlignment(TppTextAlignment value) {
    if (value == textAlignment_) return;
    // Full justification is refused silently unless the subclass allows it; the current alignment
    // then stays and nothing is announced.
    if (value == taFullJustified && !CanFullJustify()) return;
    PropertyChanging(QStringLiteral("TextAlignment"));
    textAlignment_ = value;
    // TAlignment has no value for full justification, so taFullJustified is stored there as
    // taLeftJustify. Read TextAlignment() to tell the two apart.
    alignment_ = value == taRightJustified ? taRightJustify
                 : value == taCentered     ? taCenter
                                           : taLeftJustify;
    InvalidateDesignControl();
    UpdateBounds();
    PropertyChanged();
}

void TppPrintable::SetAutoSize(bool value) {
    if (value == autoSize_) return;
    PropertyChanging(QStringLiteral("AutoSize"));
    autoSize_ = value;
    UpdateBounds();
    PropertyChanged();
}

void TppPrintable::SetWordWrap(bool value) {
    if (value == wordWrap_) return;
    PropertyChanging(QStringLiteral("WordWrap"));
    wordWrap_ = value;
    UpdateBounds();
    PropertyChanged();
    LayoutChanged();
}

void TppPrintable::SetForceJustifyLastLine(bool value) {
    if (value == forceJustifyLastLine_) return;
    PropertyChanging(QStringLiteral("ForceJustifyLastLine"));
    forceJustifyLastLine_ = value;
    InvalidateDesignControl();
    PropertyChanged();
}

void TppPrintable::SetStretchWithParent(bool value) {
    stretchWithParent_ = value;
    PropertyChanged();
    LayoutChanged();
}

void TppPrintable::SetReprintOnOverFlow(bool value) {
    reprintOnOverFlow_ = value;
    PropertyChanged();
    LayoutChanged();
}

void TppPrintable::GetBackgroundColor(TColor& color, bool& transparent) {
    if (HasColor()) {
        color = color_;
        transparent = transparent_;
    } else {
        color = clWhite;
        transparent = true;
    }
}

void TppPrintable::SetBackgroundColor(TColor color, bool transparent) {
    SetTransparent(transparent);
    // A transparent background leaves the stored colour alone, so it is there again when the
    // component is made opaque.
    if (!transparent) SetColor(color);
}

void TppPrintable::GetFontColor(TColor& color, bool& transparent) {
    if (HasFont()) {
        color = font_->Color();
        transparent = transparent_;
    } else {
        // Without a font the colour is not written: the caller keeps whatever it passed in.
        transparent = true;
    }
}

void TppPrintable::SetFontColor(TColor color, bool) {
    if (!HasFont()) return;
    PropertyChanging(QStringLiteral("Font.Color"));
    font_->SetColor(color);
    PropertyChanged();
}

// --- designer -----------------------------------------------------------------------------------

QString TppPrintable::GetDefaultPropHint() {
    if (IsDataAware()) return ppGetLanguageText(203);
    if (defaultPropName_ == QLatin1String("Caption")) return ppGetLanguageText(154);
    return {};
}

// There is no content to measure at this level, so the base only repaints. Setters such as
// SetAutoSize and SetWordWrap call it after storing, which gives a subclass one place to refit its
// size.
void TppPrintable::UpdateBounds() {
    InvalidateDesignControl();
}

void TppPrintable::InvalidateDesignControl() {
    // An object being read shows anew once the whole of it is read.
    if (InDesignState(pppcDesigning) && !GetPrinting() && !IsReadingOrLoading())
        SendEventToSubscribers(this, ppevDesignRepaint, nullptr);
}

void TppPrintable::NotifyBoundsChanged() {
    SendEventToSubscribers(this, ppevBoundsChange, nullptr);
}

void TppPrintable::BoundsChanged() {
    if (!IsEditedInDesigner()) return;
    NotifyBoundsChanged();
    PropertyChanged();
    // Only a change of size needs a repaint from here. A move that keeps 5000 by 3000 still sends
    // the bounds event and PropertyChanged, but leaves the remembered size and the drawing alone.
    // The remembered size starts at zero, so the first edit of a component with any extent
    // repaints.
    if (mmWidth_ != lastDesignWidth_ || mmHeight_ != lastDesignHeight_) {
        lastDesignWidth_ = mmWidth_;
        lastDesignHeight_ = mmHeight_;
        InvalidateDesignControl();
    }
}

void TppPrintable::SetName(const QString& name) {
    inherited::SetName(name);
    InvalidateDesignControl();
    NotifyDesigner(ppdmNameChange, ppDesignerMessageCode, this);
}

void TppPrintable::SetUserName(const QString& name) {
    inherited::SetUserName(name);
    InvalidateDesignControl();
    NotifyDesigner(ppdmNameChange, ppDesignerMessageCode, this);
}

bool TppPrintable::ReportsChanges() const {
    return !GetPrinting() && !InDesignState(pppcBuildingControls) &&
           !InDesignState(pppcTemplateLoading);
}

void TppPrintable::PropertyChanged() {
    if (!ReportsChanges()) return;
    NotifyDesigner(ppdmPropertyChange, ppDesignerMessageCode, this);
    ObjectModified();
}

// --- data ---------------------------------------------------------------------------------------

void TppPrintable::LinkPipeline(TppDataPipeline* value) {
    // The old link goes before the new one is added, so setting the same pipeline again doesn't
    // add a second link on top of the first.
    if (dataPipeline_) dataPipeline_->RemoveNotifyLink(this);
    dataPipeline_ = value;
    if (dataPipeline_) dataPipeline_->AddNotifyLink(this);
}

void TppPrintable::SetDataPipeline(TppDataPipeline* value) {
    const bool changed = value != dataPipeline_;
    if (changed) PropertyChanging(QStringLiteral("DataPipeline"));
    LinkPipeline(value);
    // A stored name that found no pipeline is kept for resolving and for naming it.
    if (value)
        dataPipelineName_ = value->Name();
    else if (!IsReadingOrLoading())
        dataPipelineName_.clear();
    // The component tells itself that its data changed, with a null pipeline too, so subclasses
    // can react in their Notify override. This also happens during loading, before the return
    // below skips the designer message, the layout and the change report.
    Notify(value, ppopDataChange);
    if (IsReadingOrLoading()) return;
    NotifyDesigner(ppdmDataPipelineChange, ppDesignerMessageCode, nullptr);
    LayoutChanged();
    if (changed) PropertyChanged();
}

void TppPrintable::SetDataField(const QString& value) {
    if (!IsDataAware()) return;
    if (value != dataField_) PropertyChanging(QStringLiteral("DataField"));
    dataField_ = value;
    // An empty field falls back to the component's name. A field that can't be read now shows its
    // alias, or its own name without a pipeline: "Amount" with no pipeline gives the caption
    // "Amount". When the field can be read, the caption is left as it is.
    if (value.isEmpty())
        SetCaption(Name());
    else if (!CheckDataField())
        SetCaption(dataPipeline_ ? dataPipeline_->GetFieldAlias(value) : value);
    LayoutChanged();
}

bool TppPrintable::CheckDataField() {
    if (!IsDataAware() || dataField_.isEmpty() || !dataPipeline_) return false;
    // Asking the pipeline may throw, and a failure simply counts as not readable, so callers need
    // no handling of their own. A null field also counts as unreadable while designing, which lets
    // the caption show instead of an empty value.
    try {
        if (!dataPipeline_->GetActive()) return false;
        if (IsDesigning() && dataPipeline_->GetFieldIsNull(dataField_)) return false;
    } catch (const Exception&) {
        return false;
    }
    // In the designer, live data is used only when showing data is switched on or while printing;
    // outside it, passing the checks above is enough.
    return !InDesignState(pppcDesigning) || InDesignState(pppcShowData) || GetPrinting();
}

void TppPrintable::GetDataPipelines(std::vector<TppDataPipeline*>& list) {
    if (IsDataAware() && dataPipeline_ &&
        std::find(list.begin(), list.end(), dataPipeline_) == list.end())
        list.push_back(dataPipeline_);
}

void TppPrintable::ResolvePipelineReferences(TppDataPipelineList* list) {
    if (!IsDataAware() || dataPipeline_ || dataPipelineName_.isEmpty() || !list) return;
    // A name missing from this list is kept, so a later call with another list can still resolve
    // it. A match goes through SetDataPipeline, which takes over the pipeline's own name.
    if (TppDataPipeline* found = list->FindByName(dataPipelineName_)) SetDataPipeline(found);
}

void TppPrintable::GetMissingDataReferences(QStringList& missing) {
    if (IsDataAware())
        ppCheckDataReference(missing, Name(), dataPipeline_, dataPipelineName_, dataField_);
}

void TppPrintable::DataFieldNameChanged(TppDataPipeline* pipeline, const QString& oldName,
                                        const QString& newName) {
    // The new name is stored directly, because the binding still means the same field: the caption
    // stays and no design change is announced.
    if (IsDataAware() && pipeline && pipeline == dataPipeline_ && ppTextEqual(dataField_, oldName))
        dataField_ = newName;
}

void TppPrintable::PipelineNameChanged(TppDataPipeline* pipeline, const QString& userName) {
    // The match is by user name, not by pointer, so a different pipeline object can take the place
    // of the linked one.
    if (IsDataAware() && dataPipeline_ && dataPipeline_->GetUserName() == userName)
        SetDataPipeline(pipeline);
}

void TppPrintable::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    // The pointer is dropped without RemoveNotifyLink, since the pipeline itself is being removed.
    // Clearing the name as well keeps ResolvePipelineReferences from looking for it again. The
    // null test matters for an unbound component, where a null communicator would otherwise match.
    if (operation == ppopRemove && communicator && communicator == dataPipeline_) {
        dataPipeline_ = nullptr;
        dataPipelineName_.clear();
        LayoutChanged();
    }
}

void TppPrintable::DesignStateChanged(TppDesignState flags) {
    inherited::DesignStateChanged(flags);
    if (IsDataAware() && (flags & pppcShowData)) Notify(dataPipeline_, ppopDataChange);
}

// --- generation ---------------------------------------------------------------------------------

void TppPrintable::Init() {
    overFlow_ = false;
    if (ResetAtInit()) Reset();
}

// Clears the results of one pass. overFlow_ is left out on purpose of the sequence: Init clears
// it, so an overflow noted in one pass can still be seen in the next.
void TppPrintable::StartGeneration() {
    generationComplete_ = false;
    spaceUsed_ = 0;
    outOfSpace_ = false;
}

void TppPrintable::EndGeneration() {
    // A finished element stops drawing until EnableDraw is called again, while an unfinished one
    // keeps its flag and can go on. Print therefore has to come before this call, or a completed
    // element would produce nothing.
    if (generationComplete_) drawComponent_ = false;
}

void TppPrintable::EnableDraw() {
    if (visible_) drawComponent_ = true;
}

void TppPrintable::DoOnPrint() {
    TComponentHold self(this);
    if (OnPrint) OnPrint(this);
    // A handler that freed the component leaves nothing to tell; Generate stops too.
    if (!self.Freed()) SendEventToSubscribers(this, ppevPrint, nullptr);
}

void TppPrintable::Print(TppPage* page) {
    // Visibility is tested again because it may have been switched off after EnableDraw set the
    // flag.
    if (drawComponent_ && visible_) CreateDrawCommand(page);
}

namespace {
// The one-parameter list of the draw command events.
void SendDrawCommandEvent(TppCommunicator* sender, int eventID, TObject* command) {
    // Pages are made of many commands: no parameter list when nobody listens.
    if (!sender->HasEventSubscriberFor(eventID)) return;
    TraParamList params;
    params.AppendParam(QStringLiteral("aDrawCommand"), daClass, false, false, QString(),
                       TObject::StaticClass());
    // The list receives the address of the local parameter, and the list is local too. Subscribers
    // may use both only during the event.
    params.SetParamValueAddress(0, &command);
    sender->SendEventToSubscribers(sender, eventID, &params);
}
} // namespace

void TppPrintable::CreateDrawCommand(TppPage* page) {
    if (!drawCommandClass_ || !page) return;
    TppDrawCommand* spare = page->TakeSpareDrawCommand(drawCommandClass_);
    // Whether it is a spare or newly made, the command is owned here until the page has it, so a
    // failed cast or an exception on the way frees it.
    TOwned<TObject> made(spare ? spare : drawCommandClass_->Create(nullptr));
    auto* command = ClassCast<TppDrawCommand>(made.get());
    if (!command) return;
    FillDrawCommand(command);
    // Decided once, when the command is made: a click handler or subscriber attached later doesn't
    // make existing commands clickable.
    command->SetClickable(static_cast<bool>(OnDrawCommandClick) ||
                          HasEventSubscriberFor(ppevDrawCommandClick));
    if (!clickHandler_) clickHandler_ = TNotifyEvent(this, &TppPrintable::ClickHandler);
    command->SetOnClick(clickHandler_);
    if (TppPageDef* pageDef = page->GetPageDef())
        command->SetPrintableRect(pageDef->GetPrintableRect());
    // The handler sees a filled command that is not yet on the page, so its changes are in place
    // before SetPage.
    if (OnDrawCommandCreate) OnDrawCommandCreate(this, command);
    command->SetPage(page);
    // Ownership is given up only after SetPage has handed the command over. The event below then
    // reports a command that is already on its page.
    made.release();
    SendDrawCommandEvent(this, ppevDrawCommandCreate, command);
}

void TppPrintable::FillDrawCommand(TppDrawCommand* command) {
    command->SetTag(Tag());
    command->SetBorder(border_);
    // The base CheckDataField answers true only with a pipeline linked, which is what makes the
    // dereference valid. An override has to keep that promise.
    if (CheckDataField()) command->SetDataType(dataPipeline_->GetFieldDataType(dataField_));
}

void TppPrintable::ClickHandler(TObject* sender) {
    DrawCommandClick(sender);
}

void TppPrintable::DrawCommandClick(TObject* sender) {
    auto* command = dynamic_cast<TppDrawCommand*>(sender);
    // A sender that is not a draw command is ignored. Otherwise the component's own handler runs
    // first, then the subscribers.
    if (!command) return;
    if (OnDrawCommandClick) OnDrawCommandClick(this, command);
    SendDrawCommandEvent(this, ppevDrawCommandClick, command);
}
