/*
 * Sizes, turns, wraps and prints a block of text, and keeps its place in the band's save list and
 * its ties to break groups. A change of angle or font leads to UpdateBounds, which measures the
 * text level or turned and hands the result to SetBounds; for turned text BoundsChanged then works
 * out the rotated origin. FillDrawCommand copies text, wrapped lines and origin into the draw
 * command. A save order met while reading is only noted, and takes effect once the band orders its
 * list. Break groups are plain pointers, so both sides must undo the tie when one of them goes.
 */
#include "report/components/text/customtext.h"

#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/streaming/filer.h"
#include "report/components/plaintext.h"
#include "report/components/text/rotatedtext.h"
#include "report/components/text/textcommand_p.h"
#include "report/components/textmeasurer.h"
#include "report/foundation/borders.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/foundation/units.h"
#include "report/model/draw/drawtext.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

#include <algorithm>
#include <cmath>

RL_DEFINE_CLASS(TppCustomText) {
    using T = TppCustomText;
    b.Abstract();
    b.Property("Angle", &T::Angle, &T::SetAngle).Default(0).Range(-T::MaxAngle, T::MaxAngle);
    b.Property("CharWrap", &T::CharWrap, &T::SetCharWrap).Default(false);
    b.Field("OnGetText", &T::OnGetText);
    b.Property("ReprintOnOverFlow", &T::ReprintOnOverFlow, &T::SetReprintOnOverFlow).Default(false);
    // While reading, neither this setter nor SetSave touches the band's list, so the place read
    // here survives the Save value that follows it.
    b.Property("SaveOrder", &T::GetSaveOrder, &T::SetSaveOrder).Default(-1);
    b.Property("Save", &T::Save, &T::SetSave).Default(false);
    b.Property("SaveLength", &T::SaveLength, &T::SetSaveLength).Default(0);
}

namespace {

// The cast drops the fraction, so 10.9 units give 10. WrapLabelText rounds to the nearest instead,
// since there one lost unit can cost a whole line.
int ToPixels(const TppCanvasTextMeasurer& m, int thousandths, int axis) {
    return static_cast<int>(ppMMThousandthsToUnits(thousandths, m.Unit(), axis, m.Printer()));
}

int ToThousandths(const TppCanvasTextMeasurer& m, int pixels, int axis) {
    return ppUnitsToMMThousandths(m.Unit(), axis, m.Printer(), static_cast<float>(pixels));
}

// The label's wrapped lines. The device draws a label's lines one below the other (text
// height plus external leading) clipped to its rectangle, so the wrapped text must hold as
// many lines as the device has room for, and always the first: the wrapper wants strictly
// more room than its lines (measured without external leading), so a label sized to its text
// would otherwise lose its last line, or print nothing at all when it has one.
void WrapLabelText(const QString& text, const TRect& rect, TStrings* lines, TObject* printer,
                   bool charWrap, TFont* font, bool autoSize, TppTextAlignment alignment) {
    const std::unique_ptr<TppCanvasTextMeasurer> measurer = ppCreateTextMeasurer(printer);
    measurer->SetFont(font);
    // The metrics belong to the font now selected, so SetFont has to come first.
    const TTextMetric tm = measurer->Canvas()->GetTextMetrics();
    const int room = static_cast<int>(std::nearbyint(ppMMThousandthsToUnits(
        rect.Height(), measurer->Unit(), ppAxisVertical, measurer->Printer())));
    // With a text height of 16 and a leading of 2, a room of 50 gives 50 / 18 = 2 lines. A room of
    // 16 gives 0, which the outer max lifts to 1; the inner max keeps the divisor from being 0.
    const int deviceLines = std::max(1, room / std::max(1, tm.Height + tm.ExternalLeading));
    TRect wrapRect = rect;
    // The rectangle only ever grows. In the one-line case above the line needs 16 and the label
    // has 16, so the extra thousandth is what makes the room strictly larger than the line.
    wrapRect.Bottom =
        std::max(rect.Bottom,
                 rect.Top + deviceLines * ToThousandths(*measurer, tm.Height, ppAxisVertical)) +
        1;
    int start = 0;
    TppPlainText::WordWrap(text, wrapRect, lines, start, *measurer, nullptr, 0, charWrap, font,
                           autoSize, alignment);
}

// Counts how many of two opposite sides have a border, 0 to 2; AdjustBounds multiplies the
// border's weight by it.
int BorderSides(TppBorderPositions positions, TppBorderPositionType a, TppBorderPositionType b) {
    return (positions.Contains(a) ? 1 : 0) + (positions.Contains(b) ? 1 : 0);
}
} // namespace

TppCustomText::TppCustomText(TComponent* owner) : TppCustomComponent(owner) {
    StoreAutoSize(true);
    SetColor(clWhite);
    // FillDrawCommand fills in the text fields only when the command is a TppDrawText; a command
    // of another class would get no more than the inherited part.
    SetDrawCommandClass(TppDrawText::StaticClass());
}

void TppCustomText::BeforeDestruction() {
    Destroying();
    // Each group that breaks on this text stops doing so, the last first.
    while (!breakGroups_.empty()) {
        // Taken off the list before SetBreakName, so that the loop always gets shorter. Should the
        // group answer with RemoveBreakGroup, it finds nothing and returns.
        TppGroup* group = breakGroups_.back();
        breakGroups_.pop_back();
        group->SetBreakName(QString());
    }
    inherited::BeforeDestruction();
}

// --- settings -----------------------------------------------------------------------------------

void TppCustomText::SetAngle(int value) {
    // Compares the value as it was given, not as it is stored: -90 is kept as 270, so setting -90
    // again runs the whole change once more.
    if (value == angle_) return;
    PropertyChanging(QStringLiteral("Angle"));
    if (AngleRange().Holds(value)) angle_ = value < 0 ? value + 360 : value;
    if (value != 0) SetWordWrap(false);
    // Has to follow the new angle, which decides between level and rotated measuring.
    UpdateBounds();
    PropertyChanged();
}

void TppCustomText::SetCharWrap(bool value) {
    // Ignored while printing, so that the wrapping cannot change in the middle of a run.
    if (value == charWrap_ || GetPrinting()) return;
    PropertyChanging(QStringLiteral("CharWrap"));
    charWrap_ = value;
    InvalidateDesignControl();
    PropertyChanged();
    LayoutChanged();
}

void TppCustomText::SetDisplayFormat(const QString& value) {
    if (value == displayFormat_) return;
    PropertyChanging(QStringLiteral("DisplayFormat"));
    displayFormat_ = value;
    PropertyChanged();
}

// Together with SetAngle this keeps word wrap off whenever the angle is not 0, whichever of the
// two is set last.
void TppCustomText::SetWordWrap(bool value) {
    inherited::SetWordWrap(angle_ != 0 ? false : value);
}

void TppCustomText::SetCaption(const QString& value) {
    inherited::SetCaption(value);
    // A rotated text of fixed size lays itself out again.
    if (!AutoSize() && angle_ != 0) UpdateBounds();
}

void TppCustomText::SetFont(TFont* value) {
    // Cleared before the inherited call, because UpdateBounds sets it if the font's change leads
    // there. A true left from earlier would wrongly skip the measuring below.
    boundsUpdated_ = false;
    inherited::SetFont(value);
    // A fixed-size, level text that the font's change has measured measures the same again;
    // an auto-sized or turned one may still move.
    if (!boundsUpdated_ || AutoSize() || angle_ != 0) UpdateBounds();
}

QString TppCustomText::GetDescription() {
    return GetUserName() + QStringLiteral(": ") + GetCaption();
}

// --- saving to text files -----------------------------------------------------------------------

void TppCustomText::SetSave(bool value) {
    if (value == save_) return;
    save_ = value;
    // While reading, only the flag is taken; the band's list is left for later.
    if (ComponentState().Contains(csReading)) return;
    // From here on GetStoredSaveOrder answers from the band's list again and no longer with a
    // place read earlier.
    saveOrderRead_ = false;
    if (Band()) {
        if (value)
            Band()->AddSave(this);
        else
            Band()->RemoveSave(this);
    }
    if (InDesignState(pppcDesigning)) PropertyChanged();
    LayoutChanged();
}

void TppCustomText::SetSaveLength(int value) {
    saveLength_ = value;
    LayoutChanged();
}

int TppCustomText::GetSaveOrder() const {
    return Band() ? Band()->IndexOfSave(const_cast<TppCustomText*>(this)) : -1;
}

int TppCustomText::GetStoredSaveOrder() const {
    return saveOrderRead_ ? storedSaveOrder_ : GetSaveOrder();
}

void TppCustomText::SetSaveOrder(int value) {
    if (ComponentState().Contains(csReading)) {
        storedSaveOrder_ = value;
        saveOrderRead_ = true;
        return;
    }
    MoveSaveOrder(value);
    LayoutChanged();
}

// Moves the text within the band's list, with the place held to the list's ends. With three texts
// and this one at 0, a value of 5 becomes 2; after the removal two texts remain, and inserting at
// 2 puts it last. A negative value becomes 0. Any place read from a stream is forgotten first,
// even when nothing moves because the text is not saved or has no band.
void TppCustomText::MoveSaveOrder(int value) {
    saveOrderRead_ = false;
    if (!save_ || !Band()) return;
    const int current = GetSaveOrder();
    const int count = Band()->GetSaveCount();
    value = std::max(value, 0);
    if (count > 0 && value >= count) value = count - 1;
    if (current == value) return;
    if (current >= 0) Band()->RemoveSave(this);
    Band()->InsertSave(value, this);
}

void TppCustomText::Loaded() {
    inherited::Loaded();
    // Read again into a band that is not read with it (a state given back): the band's list
    // takes the stored place; every text not read keeps the one it has.
    // (A band read with it orders its list when it is loaded itself.)
    TppBand* band = Band();
    if (!saveOrderRead_ || !band || band->ComponentState().Contains(csLoading) ||
        band->ComponentState().Contains(csReading))
        return;
    // The flag must still be set when this call starts, since GetStoredSaveOrder gives the place
    // read only while it is.
    band->OrderSaveList();
    saveOrderRead_ = false;
}

// --- break groups -------------------------------------------------------------------------------

void TppCustomText::AddBreakGroup(TppGroup* group) {
    if (!group || std::find(breakGroups_.begin(), breakGroups_.end(), group) != breakGroups_.end())
        return;
    breakGroups_.push_back(group);
    AddNotifyLink(group);
}

void TppCustomText::RemoveBreakGroup(TppGroup* group) {
    auto it = std::find(breakGroups_.begin(), breakGroups_.end(), group);
    // An unknown group returns here, so a link is removed only for a group that AddBreakGroup had
    // linked.
    if (it == breakGroups_.end()) return;
    breakGroups_.erase(it);
    RemoveNotifyLink(group);
}

void TppCustomText::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    // A group freed while it broke on this text (its report gone, so that it could not find
    // the text to say so) is dropped here.
    if (operation != ppopRemove || !communicator) return;
    // The search compares addresses and calls nothing on the group, which is being freed.
    auto it = std::find(breakGroups_.begin(), breakGroups_.end(), communicator);
    if (it != breakGroups_.end()) breakGroups_.erase(it);
}

void TppCustomText::SetName(const QString& name) {
    // Copied before the inherited call changes it; the groups are matched against this old name
    // below.
    const QString old = Name();
    inherited::SetName(name);
    if (IsReadingOrLoading() || old == Name()) return;
    // Walks a copy, because SetBreakName may come back through AddBreakGroup or RemoveBreakGroup
    // and change breakGroups_, which would break a loop over the list itself. A group that already
    // names another text is left as it is.
    for (TppGroup* group : std::vector<TppGroup*>(breakGroups_))
        if (group->BreakName() == old) group->SetBreakName(Name());
}

// --- text ---------------------------------------------------------------------------------------

QString TppCustomText::GetText() {
    QString text = GetRawText();
    if (IsReadingOrLoading()) return text;
    if (!GetPrinting() && InDesignState(pppcDesigning)) return text;
    if (OnGetText) OnGetText(this, text);
    if (HasEventSubscriberFor(ppevGetText)) {
        std::unique_ptr<TraParamList> params;
        if (const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(ClassType()))
            params = rtti->GetParams(QStringLiteral("OnGetText"));
        // Slot 0 holds the address of the local text, so subscribers change it in place; the list
        // must not be used after this method returns. Without RTTI for the class the subscribers
        // are still told, but with null parameters.
        if (params && params->Count() > 0) params->SetParamValueAddress(0, &text);
        SendEventToSubscribers(this, ppevGetText, params.get());
    }
    return text;
}

// --- sizing -------------------------------------------------------------------------------------

void TppCustomText::UpdateBounds() {
    // Set even when reading ends the method early: it records that the method was reached, not
    // that something was measured.
    boundsUpdated_ = true;
    if (ComponentState().Contains(csReading)) return;
    TRect bounds;
    if (angle_ == 0 ? MeasureBounds(bounds, true) : MeasureRotatedBounds(bounds)) {
        // The rectangle carries left, top, width and height, so Right and Bottom are sizes here,
        // not edges.
        SetBounds(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
        if (angle_ != 0) InvalidateDesignControl();
    }
    // Also asks the design control to show the text anew.
    inherited::UpdateBounds();
}

void TppCustomText::SetmmWidth(int value) {
    inherited::SetmmWidth(value);
    if (AutoSize() && IsEditedInDesigner()) UpdateBounds();
}

void TppCustomText::SetmmHeight(int value) {
    inherited::SetmmHeight(value);
    if (AutoSize() && IsEditedInDesigner()) UpdateBounds();
}

bool TppCustomText::CalcAutoSizeBounds(TRect& bounds) {
    if (!AutoSize() || ComponentState().Contains(csReading)) return false;
    // Passing false for acknowledge means that asking uses nothing up: a change of the border's
    // sides is still there for the next UpdateBounds to take.
    return angle_ == 0 ? MeasureBounds(bounds, false) : MeasureRotatedBounds(bounds);
}

bool TppCustomText::MeasureBounds(TRect& bounds, bool acknowledge) {
    // A wrapped text of fixed size keeps the box it was given, so there is nothing to measure.
    if (GetPrinting() || (!AutoSize() && WordWrap())) return false;
    const std::unique_ptr<TppCanvasTextMeasurer> measuring = ppCreateTextMeasurer(GetPrinter());
    TCanvas* canvas = measuring->Canvas();
    // The starting width matters for wrapped text, which breaks at it. A measurer in printer
    // pixels needs the size converted from thousandths; otherwise the client rectangle serves.
    TRect r = measuring->Unit() == utPrinterPixels
                  ? TRect{0, 0, ToPixels(*measuring, mmWidth(), 0),
                          ToPixels(*measuring, mmHeight(), ppAxisVertical)}
                  : GetClientRect();
    canvas->SetFont(Font());
    // DT_CALCRECT makes DrawText write the needed size back into r without drawing, and
    // DT_NOPREFIX keeps an ampersand as an ordinary character.
    unsigned flags = DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX | DT_EXTERNALLEADING | DT_TOP;
    if (Alignment() == taRightJustify)
        flags |= DT_RIGHT;
    else if (Alignment() == taCenter)
        flags |= DT_CENTER;
    if (WordWrap()) flags |= DT_WORDBREAK;
    // Read through GetCaption: a text placed in the designer with no caption yet (a system
    // variable) shows its value, not nothing.
    canvas->DrawText(GetCaption(), r, flags);
    const int width = ToThousandths(*measuring, r.Right, 0);
    const int height = ToThousandths(*measuring, r.Bottom, ppAxisVertical);
    AdjustBounds(TRect{0, 0, width, height}, bounds, acknowledge);
    return true;
}

// Counts as a real resize, so it acknowledges the border's changed sides.
void TppCustomText::AdjustBounds(const TRect& measured, TRect& r) {
    AdjustBounds(measured, r, true);
}

void TppCustomText::AdjustBounds(const TRect& measured, TRect& r, bool acknowledge) {
    // Kept without the border, which is added to r.Right below; the alignment cases work from this
    // bare text width.
    const int width = measured.Right;
    r = measured;
    r.Top = mmTop();
    if (!AutoSize()) {
        r.Left = mmLeft();
        r.Right = mmWidth();
    }
    int border = 0;
    if (Border()->Visible()) {
        border = Border()->GetMMWeight();
        if (!AutoSize()) r.Bottom = mmHeight();
    }
    // A fixed-size text takes the measured height, or keeps its own behind a border.
    if (!AutoSize()) return;
    const TppBorderPositions sides = Border()->BorderPositions();
    // A border of weight 300 on all four sides adds 600 to the height and 600 to the width; with
    // only the top side set it adds 300 to the height and nothing to the width.
    r.Bottom += border * BorderSides(sides, bpTop, bpBottom);
    r.Right += border * BorderSides(sides, bpLeft, bpRight);
    switch (Alignment()) {
    case taLeftJustify:
        r.Left = mmLeft();
        break;
    case taRightJustify:
        // Right after the border's sides changed the left edge stays, once.
        if (Border()->BorderPositions() != Border()->PreviousBorderPositions()) {
            r.Left = mmLeft();
            if (acknowledge) Border()->AcknowledgePositions();
        } else {
            // Moves the left edge so that the right one stays. With left 1000, old width 5000,
            // text width 3000 and no border, the new left is 3000 and the right edge remains at
            // 6000.
            r.Left = mmLeft() + mmWidth() - width;
        }
        break;
    case taCenter:
        // With the same numbers the left edge becomes 1000 + 2000 / 2 = 2000, and the middle stays
        // at 3500.
        r.Left = mmLeft() + (mmWidth() - width) / 2;
        break;
    default:
        throw EDesignError(QStringLiteral("TppCustomText.AdjustBounds: Unknown alignment type."));
    }
}

bool TppCustomText::MeasureRotatedBounds(TRect& bounds) {
    const QString text = GetText();
    // An empty text has no rotated box, so UpdateBounds leaves the bounds as they are.
    if (text.isEmpty()) return false;
    const std::unique_ptr<TppCanvasTextMeasurer> measuring = ppCreateTextMeasurer(GetPrinter());
    const TRect r =
        TppRotatedText::CalcBounds(measuring->Canvas(), text, Font(), mmLeft(), mmTop(), mmWidth(),
                                   mmHeight(), angle_, AutoSize(), Alignment(), Border());
    // CalcBounds gives edges, while callers expect sizes in the last two fields: edges 100 and 400
    // become left 100 and width 300.
    bounds = TRect{r.Left, r.Top, r.Width(), r.Height()};
    return true;
}

void TppCustomText::BoundsChanged() {
    inherited::BoundsChanged();
    // The origin depends on width and height, so it is worked out again after each change of
    // bounds. Level text skips this and keeps its old values, which are not streamed.
    if (angle_ != 0) CalcRotatedOrigin();
}

void TppCustomText::CalcRotatedOrigin() {
    const QString text = GetText();
    // An empty text keeps the origin it had before.
    if (text.isEmpty()) return;
    const std::unique_ptr<TppCanvasTextMeasurer> measuring = ppCreateTextMeasurer(GetPrinter());
    const TPoint origin =
        TppRotatedText::CalcRotatedOrigin(measuring->Canvas(), text, Font(), mmWidth(), mmHeight(),
                                          angle_, AutoSize(), Alignment(), Border());
    rotatedOriginLeft_ = origin.X;
    rotatedOriginTop_ = origin.Y;
}

// --- printing -----------------------------------------------------------------------------------

void TppCustomText::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    auto* text = dynamic_cast<TppDrawText*>(command);
    if (!text) return;
    ppFillTextCommand(text, this);
    text->SetAngle(angle_);
    text->SetAutoSize(AutoSize());
    text->SetRotatedOriginLeft(rotatedOriginLeft_);
    text->SetRotatedOriginTop(rotatedOriginTop_);
    text->SetText(GetText());
    text->SetWordWrap(WordWrap());
    if (WordWrap()) {
        TStringList lines;
        // Wraps the text already stored in the command. Calling GetText again would run the
        // handlers a second time and could give lines that differ from that text.
        WrapLabelText(text->Text(), PrintRect(), &lines, GetPrinter(), charWrap_, Font(),
                      AutoSize(), TextAlignment());
        text->SetWrappedText(&lines);
    }
    TppBand* band = Band();
    text->SetBandSave(band && band->Save());
    TppCustomReport* report = GetReport();
    text->SetBandSaveNo(report ? report->ReportBandCount() : 0);
    text->SetTextComponent(this);
    text->SetComponentSave(save_);
    text->SetComponentSaveNo(GetSaveOrder());
    text->SetSaveLength(saveLength_);
}

// --- streaming ----------------------------------------------------------------------------------

void TppCustomText::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    // With no writer and no data to store, this name can be read from a stream but is not written.
    // ConvertVersion uses what was read.
    filer->DefineProperty(
        QStringLiteral("OnSave"),
        [this](TReader& reader) { oldSaveHandlerName_ = reader.ReadIdent(); }, nullptr, false);
    auto* ancestor = dynamic_cast<TppCustomText*>(filer->Ancestor());
    auto origin = [&](const char* name, int TppCustomText::*field) {
        // The origin is written only for turned text, and then only where it differs from the
        // ancestor's. The reader is defined either way, so a stored value is still accepted.
        const bool hasData = angle_ != 0 && (!ancestor || ancestor->*field != this->*field);
        filer->DefineProperty(
            QString::fromLatin1(name),
            [this, field](TReader& reader) { this->*field = reader.ReadInteger(); },
            [value = this->*field](TWriter& writer) { writer.WriteInteger(value); }, hasData);
    };
    origin("RotatedOriginLeft", &TppCustomText::rotatedOriginLeft_);
    origin("RotatedOriginTop", &TppCustomText::rotatedOriginTop_);
}

void TppCustomText::ConvertVersion(int version) {
    inherited::ConvertVersion(version);
    // Only a report older than 3100 whose stream named a handler goes on; the name then passes to
    // the report, if the text has one.
    if (version >= 3100 || oldSaveHandlerName_.isEmpty()) return;
    if (TppCustomReport* report = GetReport()) report->AssignOnSaveTextByName(oldSaveHandlerName_);
}

// Names are added band by band in object order, after whatever the list already holds. A null
// list, or a component that is not a report, leaves everything unchanged.
void ppGetTextComponentNames(TComponent* report, TStrings* list, bool userNames) {
    auto* r = dynamic_cast<TppCustomReport*>(report);
    if (!r || !list) return;
    for (int i = 0; i < r->BandCount(); ++i) {
        TppBand* band = r->Bands(i);
        for (int j = 0; j < band->GetObjectCount(); ++j)
            if (auto* text = dynamic_cast<TppCustomText*>(band->GetObjects(j)))
                list->Add(userNames ? text->GetUserName() : text->Name());
    }
}
