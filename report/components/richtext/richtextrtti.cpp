/*
 * Lets a caller that knows only names read, write and call the rich text components. A lookup
 * tries its own names first and hands what it does not know to the inherited class, so the
 * database variant falls back to the custom one and that to its own base. kProps and
 * kRichTextMethods decide which names count as known; the branches in GetParams, CallMethod,
 * GetPropValue and SetPropValue must keep step with them. Values travel as a variant whose held
 * type must match exactly.
 */
#include "report/components/richtext/richtextrtti.h"

#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/richeditattributes.h"
#include "report/components/richtext/dbrichtext.h"
#include "report/foundation/eventids.h"

RL_DEFINE_CLASS(TraTppCustomRichTextRTTI) {}
RL_DEFINE_CLASS(TraTppDBRichTextRTTI) {}

namespace {

using RichTextComponent = TppCustomRichText;

// One property known by name. Class stays null for plain values and for RichTextStream, and
// decides which of the two description routines is used; it is a function, so the class is asked
// for at lookup and not while the table is being set up.
struct TPropName {
    const char* Name;
    TraDataType Code;
    bool ReadOnly;
    TClass (*Class)() = nullptr;
};

// The getter and setter do not pass a name listed here to the inherited class when the object is a
// rich text component. A new entry therefore needs its own branch in GetPropValue, and in
// SetPropValue unless it is read-only; without one they answer false.
const TPropName kProps[] = {
    {"EndCharPos", daInteger, true},
    {"StartCharPos", daInteger, true},
    {"RichText", daString, false},
    {"RichTextStream", daClass, true},
    {"RichTextStrings", daClass, true, &TStrings::StaticClass},
    {"Paragraph", daClass, true, &TParaAttributes::StaticClass},
    {"PlainText", daString, true},
    {"SelAttributes", daClass, true, &TTextAttributes::StaticClass},
    {"SelLength", daInteger, false},
    {"SelStart", daInteger, false},
    {"SelText", daString, false},
};

const char* const kRichTextMethods[] = {"FindText", "LoadFromFile", "LoadFromRTFStream",
                                        "SaveToFile", "SaveToRTFStream"};

// Raises before any parameter is read when the list is missing or too short; extra parameters
// pass.
void NeedParams(TraParamList* params, const QString& name, int count) {
    if (!params || params->Count() < count)
        throw EInvalidOperation(
            QStringLiteral("TraTppCustomRichTextRTTI.CallMethod: %1 needs %2 parameters.")
                .arg(name)
                .arg(count));
}

// A value of another type is not converted: it silently counts as the fallback. A text given for
// FindText's StartPos, say, makes the search start at 0.
template <class T> T Param(TraParamList* params, int index, T fallback) {
    TraValue v;
    params->ReadParamValue(index, v);
    const T* typed = std::get_if<T>(&v);
    return typed ? *typed : fallback;
}

} // namespace

// --- TraTppCustomRichTextRTTI -------------------------------------------------------------------

TClass TraTppCustomRichTextRTTI::DescribedClass() const {
    return TppCustomRichText::StaticClass();
}

void TraTppCustomRichTextRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    // Of kProps only PlainText is added to the list here; the others can still be described by
    // name.
    list->AddPropName(QStringLiteral("PlainText"));
    for (const char* m : kRichTextMethods)
        list->AddMethodName(QLatin1String(m));
}

bool TraTppCustomRichTextRTTI::GetPropDescription(TClass cls, const QString& name,
                                                  TraPropDescription& desc) const {
    if (raSameName(name, "OnGetRichText")) {
        InitEventRec(desc, QStringLiteral("OnGetRichText"), ppevGetText, true);
        return true;
    }
    if (const TPropName* p = raFindByName(kProps, name)) {
        if (p->Class)
            InitClassPropRec(desc, QLatin1String(p->Name), p->Class(), p->ReadOnly);
        else
            InitPropRec(desc, QLatin1String(p->Name), p->Code, p->ReadOnly);
        return true;
    }
    for (const char* m : kRichTextMethods) {
        if (raSameName(name, m)) {
            InitMethodParams(desc, QLatin1String(m), true);
            return true;
        }
    }
    return inherited::GetPropDescription(cls, name, desc);
}

// The order of the appended parameters is a contract with CallMethod, which reads them by index:
// for FindText, SearchStr is 0 and Result is 5.
std::unique_ptr<TraParamList> TraTppCustomRichTextRTTI::GetParams(const QString& name) const {
    auto list = std::make_unique<TraParamList>();
    if (raSameName(name, "OnGetRichText")) {
        list->AppendParam(QStringLiteral("Text"), daString, true);
    } else if (raSameName(name, "FindText")) {
        list->AppendParam(QStringLiteral("SearchStr"), daString, false, true);
        list->AppendParam(QStringLiteral("StartPos"), daInteger);
        list->AppendParam(QStringLiteral("Length"), daInteger);
        list->AppendParam(QStringLiteral("WholeWord"), daBoolean);
        list->AppendParam(QStringLiteral("MatchCase"), daBoolean);
        list->AppendParam(QStringLiteral("Result"), daInteger);
    } else if (raSameName(name, "LoadFromFile") || raSameName(name, "SaveToFile")) {
        list->AppendParam(QStringLiteral("aFileName"), daString);
    } else if (raSameName(name, "LoadFromRTFStream") || raSameName(name, "SaveToRTFStream")) {
        list->AppendParam(QStringLiteral("aStream"), daClass);
    } else {
        return inherited::GetParams(name);
    }
    return list;
}

bool TraTppCustomRichTextRTTI::CallMethod(TObject* obj, const QString& name,
                                          TraParamList* params) const {
    auto* r = dynamic_cast<RichTextComponent*>(obj);
    if (!r) return inherited::CallMethod(obj, name, params);
    if (raSameName(name, "FindText")) {
        // Six because the result has a slot of its own: 0 to 4 are read and 5 is written.
        NeedParams(params, name, 6);
        const int found =
            r->FindText(Param<QString>(params, 0, {}), Param<std::int32_t>(params, 1, 0),
                        Param<std::int32_t>(params, 2, -1), Param<bool>(params, 3, false),
                        Param<bool>(params, 4, false));
        params->WriteParamValue(5, static_cast<std::int32_t>(found));
    } else if (raSameName(name, "LoadFromFile")) {
        NeedParams(params, name, 1);
        r->LoadFromFile(Param<QString>(params, 0, {}));
    } else if (raSameName(name, "SaveToFile")) {
        NeedParams(params, name, 1);
        r->SaveToFile(Param<QString>(params, 0, {}));
    } else if (raSameName(name, "LoadFromRTFStream") || raSameName(name, "SaveToRTFStream")) {
        // These names are known but cannot be served, so false is answered here without asking the
        // inherited class.
        return false;
    } else {
        return inherited::CallMethod(obj, name, params);
    }
    return true;
}

bool TraTppCustomRichTextRTTI::GetPropValue(TObject* obj, const QString& name,
                                            TraValue& value) const {
    auto* r = dynamic_cast<RichTextComponent*>(obj);
    // May be null. The character positions, RTF text, lines and plain text are asked of the
    // component and come first in the chain; from the null test on, the branches need the rich
    // edit, and without one the answer is false.
    TCustomRichEdit* edit = r ? r->RichEdit() : nullptr;
    if (!r || !raFindByName(kProps, name)) return inherited::GetPropValue(obj, name, value);
    // The casts fix the type the variant holds. SetPropValue accepts a number only as
    // std::int32_t, so a selection position read here can be written back as it is.
    if (raSameName(name, "EndCharPos"))
        value = static_cast<std::int32_t>(r->EndCharPos());
    else if (raSameName(name, "StartCharPos"))
        value = static_cast<std::int32_t>(r->StartCharPos());
    else if (raSameName(name, "RichText"))
        value = r->GetRichText();
    else if (raSameName(name, "RichTextStrings"))
        value = static_cast<TObject*>(r->RichTextStrings());
    else if (raSameName(name, "PlainText"))
        value = r->PlainText();
    else if (!edit)
        return false;
    else if (raSameName(name, "Paragraph"))
        value = static_cast<TObject*>(edit->Paragraph());
    else if (raSameName(name, "SelAttributes"))
        value = static_cast<TObject*>(edit->SelAttributes());
    else if (raSameName(name, "SelLength"))
        value = static_cast<std::int32_t>(edit->SelLength());
    else if (raSameName(name, "SelStart"))
        value = static_cast<std::int32_t>(edit->SelStart());
    else if (raSameName(name, "SelText"))
        value = edit->SelText();
    else
        return false; // RichTextStream
    return true;
}

bool TraTppCustomRichTextRTTI::SetPropValue(TObject* obj, const QString& name,
                                            const TraValue& value) const {
    auto* r = dynamic_cast<RichTextComponent*>(obj);
    if (!r || !raFindByName(kProps, name)) return inherited::SetPropValue(obj, name, value);
    TCustomRichEdit* edit = r->RichEdit();
    // At most one of these two pointers is set. Each branch tests the pointer it needs, so
    // SelStart given as text falls through to false and leaves the selection alone, as does a
    // read-only name such as PlainText.
    const QString* text = std::get_if<QString>(&value);
    const std::int32_t* number = std::get_if<std::int32_t>(&value);
    if (raSameName(name, "RichText") && text)
        r->SetRichText(*text);
    else if (raSameName(name, "SelLength") && number && edit)
        edit->SetSelLength(*number);
    else if (raSameName(name, "SelStart") && number && edit)
        edit->SetSelStart(*number);
    else if (raSameName(name, "SelText") && text && edit)
        edit->SetSelText(*text);
    else
        return false;
    return true;
}

// --- TraTppDBRichTextRTTI -----------------------------------------------------------------------

TClass TraTppDBRichTextRTTI::DescribedClass() const {
    return TppDBRichText::StaticClass();
}

bool TraTppDBRichTextRTTI::GetPropDescription(TClass cls, const QString& name,
                                              TraPropDescription& desc) const {
    // The only name this class adds to those of TraTppCustomRichTextRTTI, so its methods test for
    // it directly and pass on all else.
    if (raSameName(name, "AutoDisplay")) {
        InitPropRec(desc, QStringLiteral("AutoDisplay"), daBoolean, false);
        return true;
    }
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppDBRichTextRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    auto* r = dynamic_cast<TppDBRichText*>(obj);
    if (!r || !raSameName(name, "AutoDisplay")) return inherited::GetPropValue(obj, name, value);
    value = r->AutoDisplay();
    return true;
}

bool TraTppDBRichTextRTTI::SetPropValue(TObject* obj, const QString& name,
                                        const TraValue& value) const {
    auto* r = dynamic_cast<TppDBRichText*>(obj);
    if (!r || !raSameName(name, "AutoDisplay")) return inherited::SetPropValue(obj, name, value);
    const bool* on = std::get_if<bool>(&value);
    // Only a bool is accepted; a number such as 1 is refused and the setting stays as it was.
    if (!on) return false;
    r->SetAutoDisplay(*on);
    return true;
}
