/*
 * Implements the text draw command and three commands derived from it whose text can change after
 * they are made. The base keeps the text, font, layout and save settings, links to the component
 * the text came from, and can be reset to its starting values for another use. A look-ahead
 * command gets new text through a listener that reacts to events, while the system variable and
 * calculation commands work theirs out from their page when Update is called. Update returns false
 * when there is nothing to do, or, for look-ahead, once the listener has stopped.
 */
#include "report/model/draw/drawtext.h"

#include "platform/core/lists.h"
#include "platform/core/variant.h"
#include "platform/graphics/graphics.h"
#include "platform/streaming/filer.h"
#include "report/foundation/communicator.h"
#include "report/foundation/displayformats.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/foundation/sysvars.h"
#include "report/model/pages/page.h"

RL_DEFINE_CLASS(TppDrawText) {
    b.Property("Text", &TppDrawText::Text, &TppDrawText::SetText);
    b.Property("Font", &TppDrawText::Font, &TppDrawText::SetFont);
    b.Property("Color", &TppDrawText::Color, &TppDrawText::SetColor, TypeInfoTColor())
        .Default(clWhite);
    b.Property("Transparent", &TppDrawText::Transparent, &TppDrawText::SetTransparent)
        .Default(false);
    b.Property("TextAlignment", &TppDrawText::TextAlignment, &TppDrawText::SetTextAlignment)
        .Default(taLeftJustified);
    b.Property("ForceJustifyLastLine", &TppDrawText::ForceJustifyLastLine,
               &TppDrawText::SetForceJustifyLastLine)
        .Default(false);
    b.Property("WordWrap", &TppDrawText::WordWrap, &TppDrawText::SetWordWrap).Default(false);
    b.Property("WrappedText", &TppDrawText::WrappedText, &TppDrawText::SetWrappedText);
    b.Property("TabStopPositions", &TppDrawText::TabStopPositions,
               &TppDrawText::SetTabStopPositions);
    b.Property("IsMemo", &TppDrawText::IsMemo, &TppDrawText::SetIsMemo).Default(false);
    b.Property("Leading", &TppDrawText::Leading, &TppDrawText::SetLeading).Default(0);
    b.Property("AutoSize", &TppDrawText::AutoSize, &TppDrawText::SetAutoSize).Default(false);
    b.Property("Angle", &TppDrawText::Angle, &TppDrawText::SetAngle);
    b.Property("BandSave", &TppDrawText::BandSave, &TppDrawText::SetBandSave).Default(false);
    b.Property("BandSaveNo", &TppDrawText::BandSaveNo, &TppDrawText::SetBandSaveNo).Default(0);
    b.Property("ComponentSave", &TppDrawText::ComponentSave, &TppDrawText::SetComponentSave)
        .Default(false);
    b.Property("ComponentSaveNo", &TppDrawText::ComponentSaveNo, &TppDrawText::SetComponentSaveNo)
        .Default(0);
    b.Property("SaveLength", &TppDrawText::SaveLength, &TppDrawText::SetSaveLength).Default(0);
}

TppDrawText::TppDrawText(TComponent* owner) : TppDrawCommand(owner), font_(new TFont) {}

void TppDrawText::BeforeDestruction() {
    inherited::BeforeDestruction();
    // Goes through the setter so that Track is told the link to the component has ended, before
    // the command's own objects are freed.
    SetTextComponent(nullptr);
    FreeAndNil(font_);
    FreeAndNil(wrappedText_);
    FreeAndNil(tabStopPositions_);
}

void TppDrawText::SetFont(TFont* value) {
    if (value) font_->Assign(value);
}

namespace {

// Takes the pointer by reference, so the new list lands in the caller's field and later calls
// return the same one.
TStringList* Made(TStringList*& list) {
    if (!list) list = new TStringList;
    return list;
}

// Lines given to a list that may not be made yet: none given make none.
void AssignLines(TStringList*& list, const TStrings* value) {
    // Null and empty input are treated alike. A list that already exists is cleared and not freed,
    // so a pointer handed out earlier by a getter stays valid.
    if (value && value->Count() > 0)
        Made(list)->Assign(*value);
    else if (list)
        list->Clear();
}

// A list never made and an empty one both give empty text, so IsEqual sees no difference between
// them and need not make a list just to compare.
QString TextOf(const TStringList* list) {
    return list ? list->Text() : QString();
}

} // namespace

// Makes the list on the first call even though the method is const, which is why the field is
// mutable. Code that just wants to know whether there are lines should use the field, as Assign
// and IsEqual do, to avoid making empty lists.
TStrings* TppDrawText::WrappedText() const {
    return Made(wrappedText_);
}

void TppDrawText::SetWrappedText(TStrings* value) {
    AssignLines(wrappedText_, value);
}

TStrings* TppDrawText::TabStopPositions() const {
    return Made(tabStopPositions_);
}

void TppDrawText::SetTabStopPositions(TStrings* value) {
    AssignLines(tabStopPositions_, value);
}

void TppDrawText::SetTextAlignment(TppTextAlignment value) {
    // The two alignment setters write both fields directly and do not call each other. When the
    // value is unchanged the other field is left alone too.
    if (value == textAlignment_) return;
    textAlignment_ = value;
    alignment_ = value == taRightJustified ? taRightJustify
                 : value == taCentered     ? taCenter
                                           : taLeftJustify;
}

void TppDrawText::SetAlignment(TAlignment value) {
    // Full justification is held as taLeftJustify here, so setting taLeftJustify on such a text
    // returns at this line and keeps the full justification. Setting taCenter and then
    // taLeftJustify would lose it and end at taLeftJustified.
    if (value == alignment_) return;
    alignment_ = value;
    textAlignment_ = value == taRightJustify ? taRightJustified
                     : value == taCenter     ? taCentered
                                             : taLeftJustified;
}

void TppDrawText::SetTextComponent(TComponent* component) {
    if (component == textComponent_) return;
    TComponent* old = textComponent_;
    // The field changes before Track runs, so ExtraReference already answers with the new
    // component by then.
    textComponent_ = component;
    Track(old, component);
}

// Brings a used command back to the values a new one has. A field added to the class must be reset
// here as well, or a reused command would carry over the value of its last use. The font and the
// lists are kept as objects and just given new content, which saves making them again.
void TppDrawText::ResetFields() {
    inherited::ResetFields();
    text_.clear();
    // Assign leaves the resolution alone, and copies the height only at the same one. Never
    // freed, read from any generating thread: making a font for every reset was a tenth of it.
    static TFont* const defaults = new TFont;
    // The shared font serves as long as its resolution is still the screen's. If it was made at 96
    // and the screen is now at 144, the other branch makes a temporary font for this one reset.
    if (defaults->PixelsPerInch() == ScreenPixelsPerInch()) {
        // The resolution has to be set before Assign. With font_ at 300 and the defaults at 96,
        // assigning first would leave the old height in place.
        font_->SetPixelsPerInch(defaults->PixelsPerInch());
        font_->Assign(defaults);
    } else {
        TFont fresh;
        font_->SetPixelsPerInch(fresh.PixelsPerInch());
        font_->Assign(&fresh);
    }
    color_ = clWhite;
    transparent_ = false;
    textAlignment_ = taLeftJustified;
    alignment_ = taLeftJustify;
    forceJustifyLastLine_ = false;
    wordWrap_ = false;
    if (wrappedText_) wrappedText_->Clear();
    if (tabStopPositions_) tabStopPositions_->Clear();
    isMemo_ = false;
    leading_ = 0;
    autoSize_ = false;
    angle_ = 0;
    rotatedOriginLeft_ = 0;
    rotatedOriginTop_ = 0;
    bandSave_ = false;
    bandSaveNo_ = 0;
    componentSave_ = false;
    componentSaveNo_ = 0;
    saveLength_ = 0;
    TComponent* component = textComponent_;
    // The field is emptied before Park gets the component, so ExtraReference returns null during
    // that call.
    textComponent_ = nullptr;
    Park(component);
    screenFontHeight_ = 0;
    lineHeight_ = 0;
    layoutWidth_ = 0;
}

void TppDrawText::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // Just drops the pointer, with no call to Track, because the component is already on its way
    // out.
    if (operation == opRemove && component == textComponent_) textComponent_ = nullptr;
}

QString TppDrawText::GetSaveOrderKey() const {
    // The padding makes text order follow number order: band 2 becomes seven spaces and a 2, which
    // sorts before band 10 with six spaces, whereas bare "2" would sort after "10". This holds for
    // numbers from zero up to eight digits; longer ones widen the field and shift the rest.
    return QString::asprintf("%8d%8d", bandSaveNo_, componentSaveNo_);
}

void TppDrawText::Assign(TPersistent* source) {
    inherited::Assign(source);
    auto* other = dynamic_cast<TppDrawText*>(source);
    if (!other) return;
    // Both alignment fields are copied as they stand, not through the setters, so a fully
    // justified text keeps its exact pair of values.
    alignment_ = other->alignment_;
    angle_ = other->angle_;
    autoSize_ = other->autoSize_;
    color_ = other->color_;
    forceJustifyLastLine_ = other->forceJustifyLastLine_;
    isMemo_ = other->isMemo_;
    textAlignment_ = other->textAlignment_;
    leading_ = other->leading_;
    rotatedOriginLeft_ = other->rotatedOriginLeft_;
    rotatedOriginTop_ = other->rotatedOriginTop_;
    text_ = other->text_;
    transparent_ = other->transparent_;
    wordWrap_ = other->wordWrap_;
    screenFontHeight_ = other->screenFontHeight_;
    lineHeight_ = other->lineHeight_;
    layoutWidth_ = other->layoutWidth_;
    font_->Assign(other->font_);
    // Passes the other command's fields and not its getters, so copying a text without lines makes
    // no list on either side.
    AssignLines(tabStopPositions_, other->tabStopPositions_);
    AssignLines(wrappedText_, other->wrappedText_);
    bandSave_ = other->bandSave_;
    bandSaveNo_ = other->bandSaveNo_;
    // Uses the setter so that Track learns of the new link; copying the pointer alone would bypass
    // it.
    SetTextComponent(other->textComponent_);
    componentSave_ = other->componentSave_;
    componentSaveNo_ = other->componentSaveNo_;
    saveLength_ = other->saveLength_;
}

bool TppDrawText::IsEqual(const TppDrawCommand* other) const {
    if (!inherited::IsEqual(other)) return false;
    // The inherited comparison has passed, but the cast is still needed to reach the text fields,
    // and a failed cast means unequal.
    auto* t = dynamic_cast<const TppDrawText*>(other);
    if (!t) return false;
    return alignment_ == t->alignment_ && textAlignment_ == t->textAlignment_ &&
           forceJustifyLastLine_ == t->forceJustifyLastLine_ && autoSize_ == t->autoSize_ &&
           color_ == t->color_ && font_->Name() == t->font_->Name() &&
           font_->Size() == t->font_->Size() && font_->Style() == t->font_->Style() &&
           isMemo_ == t->isMemo_ && leading_ == t->leading_ && saveLength_ == t->saveLength_ &&
           text_ == t->text_ && transparent_ == t->transparent_ &&
           TextOf(tabStopPositions_) == TextOf(t->tabStopPositions_) && wordWrap_ == t->wordWrap_ &&
           TextOf(wrappedText_) == TextOf(t->wrappedText_);
}

void TppDrawText::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    const bool rotated = angle_ != 0;
    // An unrotated text writes none of the three extra entries. A reader goes on whatever the
    // angle is, so the entries are understood even if the angle is still 0 at this point.
    if (filer->Writing() && !rotated) return;
    // Alignment is read but not written: it has no write handler and its last argument is false.
    // Reading goes through SetAlignment, so the text alignment follows.
    filer->DefineProperty(
        QStringLiteral("Alignment"),
        [this](TReader& reader) {
            // The array must keep the order of the names passed to ReadIdentOf, whose result is
            // used as the index: "taRightJustify" is third in both, so index 2 gives
            // taRightJustify.
            static constexpr TAlignment kAlignments[] = {taLeftJustify, taCenter, taRightJustify};
            SetAlignment(
                kAlignments[reader.ReadIdentOf({"taLeftJustify", "taCenter", "taRightJustify"})]);
        },
        nullptr, false);
    filer->DefineProperty(
        QStringLiteral("RotatedOriginLeft"),
        [this](TReader& reader) { rotatedOriginLeft_ = reader.ReadInteger(); },
        [this](TWriter& writer) { writer.WriteInteger(std::int32_t(rotatedOriginLeft_)); },
        rotated);
    filer->DefineProperty(
        QStringLiteral("RotatedOriginTop"),
        [this](TReader& reader) { rotatedOriginTop_ = reader.ReadInteger(); },
        [this](TWriter& writer) { writer.WriteInteger(std::int32_t(rotatedOriginTop_)); }, rotated);
}

// --- TppDrawVariable -------------------------------------------------------------------------

RL_DEFINE_CLASS(TppDrawVariable) {}

TppDrawVariable::TppDrawVariable(TComponent* owner) : TppDrawText(owner) {}

void TppDrawVariable::BeforeDestruction() {
    // Frees the listener first, so that no event can reach the command while the rest of it is
    // taken apart.
    SetLookAhead(false);
    inherited::BeforeDestruction();
}

// Can be called again with the same value. Turning it on twice keeps the existing listener and
// what it is subscribed to, but sets the mask again, so a listener that had stopped starts to
// listen once more.
void TppDrawVariable::SetLookAhead(bool value) {
    lookAhead_ = value;
    if (value) {
        // The listener is made with no owner, so this class has to free it; that happens below
        // when look-ahead is turned off.
        if (!listener_) listener_ = NewObject<TppCommunicator>(nullptr);
        TppEventMask mask;
        mask.set(ppevLookAheadValue);
        listener_->SetEventMask(mask);
        listener_->SetOnEventNotify(TppEventNotifyEvent(this, &TppDrawVariable::ListenerEvent));
    } else {
        FreeAndNil(listener_);
    }
}

void TppDrawVariable::ListenerEvent(TObject*, TppCommunicator*, int eventID, TraParamList* params) {
    if (eventID != ppevLookAheadValue || !params) return;
    // Gives an empty value when the parameter is not there. The std::get_if calls below then
    // return null, so a missing parameter and one of the wrong type take the same path.
    auto read = [params](const char* name) {
        TraValue value;
        int index = params->IndexOf(QLatin1String(name));
        if (index >= 0) params->ReadParamValue(index, value);
        return value;
    };
    TraValue key = read("aLookAheadKey");
    const QString* keyText = std::get_if<QString>(&key);
    if (!keyText || *keyText != lookAheadKey_) {
        // Another key's value: this command's value is final, so stop listening.
        listener_->SetEventMask(TppEventMask());
        return;
    }
    TraValue count = read("aTraversalCount");
    const std::int32_t* n = std::get_if<std::int32_t>(&count);
    // Takes a value just once and in rising order: with traversalCount_ at 2, an event with count
    // 2 or less is ignored, and one with count 3 sets the text and makes 3 the new mark.
    if (!n || *n <= traversalCount_) return;
    TraValue text = read("aText");
    if (const QString* t = std::get_if<QString>(&text)) SetText(*t);
    traversalCount_ = *n;
}

bool TppDrawVariable::Update() {
    // ListenerEvent empties the mask when it stops, which turns this false although lookAhead_ is
    // still set.
    return lookAhead_ && listener_ && listener_->EventMask().any();
}

void TppDrawVariable::Assign(TPersistent* source) {
    inherited::Assign(source);
    auto* other = dynamic_cast<TppDrawVariable*>(source);
    if (!other) return;
    // The key is copied before look-ahead is turned on, so the listener does not start out with
    // the old key.
    lookAheadKey_ = other->lookAheadKey_;
    SetLookAhead(other->lookAhead_);
    if (!lookAhead_ || !other->listener_) return;
    // The listener subscribed to its senders, which linked it back: those links are the
    // senders.
    for (int i = 0; i < other->listener_->NotifyLinkCount(); ++i)
        other->listener_->GetNotifyLink(i)->AddEventSubscriber(listener_);
}

// --- TppDrawVar -------------------------------------------------------------------------------

RL_DEFINE_CLASS(TppDrawVar) {
    b.Property("VarType", &TppDrawVar::VarType, &TppDrawVar::SetVarType).Default(vtDate);
}

namespace {

bool IsDateTimeKind(TppVarType type) {
    return type == vtDate || type == vtDateTime || type == vtPrintDateTime || type == vtTime;
}

// The page-number text of a system variable kind on the command's page.
bool PageText(const TppDrawCommand* command, TppVarType varType, QString& text) {
    // Without a page there are no numbers to show: the result is false and text is left untouched,
    // so the caller can keep what it had.
    TppPage* page = command->Page();
    if (!page) return false;
    ppGetSystemVariableText(varType, page->PageNo(), page->PageCount(), text, true,
                            page->PrintDateTime());
    return true;
}

} // namespace

void TppDrawVar::Assign(TPersistent* source) {
    inherited::Assign(source);
    if (auto* other = dynamic_cast<TppDrawVar*>(source)) varType_ = other->varType_;
}

bool TppDrawVar::IsEqual(const TppDrawCommand* other) const {
    auto* v = dynamic_cast<const TppDrawVar*>(other);
    if (!v) return false;
    // Comes before the inherited comparison and skips it, text included. A vtDate therefore equals
    // a vtTime, while a vtDate against a vtPageNo is unequal.
    if (IsDateTimeKind(varType_)) return IsDateTimeKind(v->varType_);
    return inherited::IsEqual(other) && varType_ == v->varType_;
}

bool TppDrawVar::IsUpdateable() const {
    // Lists the kinds whose text depends on page numbering. Update refuses the others, so a date
    // or time keeps the text it was given.
    return varType_ == vtPageCount || varType_ == vtPageSet || varType_ == vtPageSetDesc ||
           varType_ == vtPageNo || varType_ == vtPageNoDesc;
}

bool TppDrawVar::Update() {
    if (!IsUpdateable()) return false;
    TppPage* page = Page();
    if (!page) return false;
    TComponent* component = TextComponent();
    // A plain page number or count can follow the format of the component it came from. The set
    // and description kinds, and commands whose component is gone, take the system variable text
    // further down.
    if (component && (varType_ == vtPageCount || varType_ == vtPageNo)) {
        QString displayFormat;
        // Looks the format up by property name, so this code needs no knowledge of the component's
        // class. If the class has no registered type information, or the property is missing or
        // not a string, displayFormat stays empty.
        if (const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(component->ClassType())) {
            TraValue value;
            if (rtti->GetPropValue(component, QStringLiteral("DisplayFormat"), value))
                if (const QString* s = std::get_if<QString>(&value)) displayFormat = *s;
        }
        // On page 3 of 12, vtPageCount gives 12 and vtPageNo gives 3; the condition above lets no
        // other kind through to here.
        int number = varType_ == vtPageCount ? page->PageCount() : page->PageNo();
        SetText(ppFormatValue(displayFormat, dtInteger, Variant(number)));
        return true;
    }
    QString text;
    // The result needs no test, since the page was found to exist above.
    PageText(this, varType_, text);
    SetText(text);
    return true;
}

// --- TppDrawCalc ------------------------------------------------------------------------------

RL_DEFINE_CLASS(TppDrawCalc) {
    b.Property("CalcType", &TppDrawCalc::CalcType, &TppDrawCalc::SetCalcType).Default(ctDate);
}

void TppDrawCalc::Assign(TPersistent* source) {
    inherited::Assign(source);
    if (auto* other = dynamic_cast<TppDrawCalc*>(source)) calcType_ = other->calcType_;
}

bool TppDrawCalc::Update() {
    TppVarType varType;
    // Maps the three calculation types that depend on pages to the matching system variable kind,
    // so ctPageSet is shown just as vtPageSet is. Other types, ctDate among them, return false and
    // keep their text. IsUpdateable is true for all of them, so the caller has to go by this
    // result.
    switch (calcType_) {
    case ctPageCount:
        varType = vtPageCount;
        break;
    case ctPageSet:
        varType = vtPageSet;
        break;
    case ctPageSetDesc:
        varType = vtPageSetDesc;
        break;
    default:
        return false;
    }
    QString text;
    // A command that is on no page keeps its old text instead of being blanked.
    if (!PageText(this, varType, text)) return false;
    SetText(text);
    return true;
}

// --- TraTppDrawTextRTTI ---------------------------------------------------------------------

RL_DEFINE_CLASS(TraTppDrawTextRTTI) {}

TClass TraTppDrawTextRTTI::DescribedClass() const {
    // Names the class this type information stands for; it must be the text command itself, not
    // the base the parent class describes.
    return TppDrawText::StaticClass();
}
