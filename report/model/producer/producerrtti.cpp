/*
 * Lets callers describe, read, write and call the producer's members by name. One table holds a
 * row per property with its type code, getter and optional setter, and a second lists the events;
 * the description, read and write methods all search these tables, so a property added as a row is
 * served by all three. Names that neither table nor the special cases for Cancel and OnSaveText
 * know go on to the inherited class. Values travel as a variant, and a write succeeds only when
 * the variant holds exactly the type the setter expects. Start-up registers the by-name class
 * along with the producer classes, and shutdown takes them out again.
 */
#include "report/model/producer/producerrtti.h"

#include "platform/core/classes.h"
#include "platform/graphics/graphic.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/producer/producer.h"

#include <functional>
#include <vector>

RL_DEFINE_CLASS(TraTppProducerRTTI) {}

namespace {

using TGetter = std::function<TraValue(TppProducer*)>;
using TSetter = std::function<bool(TppProducer*, const TraValue&)>;

// One property row. Code decides which of the last two members is read: Class for daClass,
// EnumType for daEnumerated, neither for the other codes. Get must return the variant type that
// fits Code: enumerations as std::uint8_t, integers as std::int32_t, objects as TObject*.
struct TProducerEntry {
    const char* Name;
    TraDataType Code;
    // Goes into the description only. Reading and writing do not consult it: Language is described
    // as read-only, yet its row has a setter and a write by name reaches it.
    bool ReadOnly;
    TGetter Get;
    TSetter Set;                 // empty: not written by name
    // A function rather than a stored class, so the class is worked out when a description is
    // requested and not when the table is built.
    TClass (*Class)() = nullptr; // code 14
    const char* EnumType = nullptr;
};

// Wraps a producer setter in a checked write. The parameter type V is deduced from the member
// pointer and stripped of const and reference, so a setter taking a const QString& looks for a
// QString in the variant. No conversion is tried: an std::int32_t offered to a Boolean setter
// returns false and the producer stays unchanged.
template <class V> TSetter ProducerSetter(void (TppProducer::*set)(V)) {
    using T = std::remove_cvref_t<V>;
    return [set](TppProducer* p, const TraValue& v) {
        if constexpr (std::is_same_v<T, TppLanguageType> || std::is_same_v<T, TppFileType>) {
            // Enumerations travel as their byte value, matching what the getters return. The
            // number is cast without a range check, so the caller must pass a valid member.
            const auto* n = std::get_if<std::uint8_t>(&v);
            if (!n) return false;
            (p->*set)(static_cast<T>(*n));
        } else if constexpr (std::is_pointer_v<T>) {
            // Objects are held in the variant as TObject*, whatever their real class, so the exact
            // pointer type has to be recovered with a cast.
            const auto* o = std::get_if<TObject*>(&v);
            if (!o) return false;
            auto* typed = dynamic_cast<T>(*o);
            // A null object is passed on to the setter as null; only a non-null object of another
            // class is refused.
            if (*o && !typed) return false;
            (p->*set)(typed);
        } else {
            const auto* x = std::get_if<T>(&v);
            if (!x) return false;
            (p->*set)(*x);
        }
        return true;
    };
}

// A dialog goes by name as the component that is the form.
TraValue FormValue(TppCustomForm* form) {
    // The cast gives both branches the type TObject*, so a missing form still yields an object
    // value, holding null, and not some other variant type.
    return TraValue(static_cast<TObject*>(form ? form->FormComponent() : nullptr));
}

// Finds a device class by its registered name, which spares this unit from naming the concrete
// class. While no class is registered under that name, the description falls back to the base
// TppDevice. The lookup runs on each call, so a device registered later is picked up.
TClass DeviceClassNamed(const char* name) {
    TClass cls = GetClass(QString::fromLatin1(name));
    return cls ? cls : TppDevice::StaticClass();
}

// The table is built on the first call and is constant afterwards, so pointers to its rows stay
// valid for later callers. A row whose setter is nullptr gets an empty TSetter, which SetPropValue
// tests before calling.
const std::vector<TProducerEntry>& ProducerEntries() {
    using P = TppProducer;
    static const std::vector<TProducerEntry> entries = {
        {"AllowPrintToArchive", daBoolean, false,
         [](P* p) { return TraValue(p->AllowPrintToArchive()); },
         ProducerSetter(&P::SetAllowPrintToArchive)},
        {"AllowPrintToFile", daBoolean, false, [](P* p) { return TraValue(p->AllowPrintToFile()); },
         ProducerSetter(&P::SetAllowPrintToFile)},
        {"ArchiveFileName", daString, false, [](P* p) { return TraValue(p->ArchiveFileName()); },
         ProducerSetter(&P::SetArchiveFileName)},
        {"CancelDialog", daClass, true, [](P* p) { return FormValue(p->CancelDialog()); }, nullptr,
         &TppCustomCancelDialog::StaticClass},
        {"Converted", daBoolean, true, [](P* p) { return TraValue(p->Converted()); }, nullptr},
        {"ConvertedFromPre40", daBoolean, true,
         [](P* p) { return TraValue(p->ConvertedFromPre40()); }, nullptr},
        {"CurrentPage", daInteger, true,
         [](P* p) { return TraValue(std::int32_t(p->CurrentPage())); }, nullptr},
        {"DeviceType", daString, false, [](P* p) { return TraValue(p->DeviceType()); },
         ProducerSetter(&P::SetDeviceType)},
        // Described as writable; writing it sets the switch.
        {"EnableProcessMessages", daBoolean, false,
         [](P* p) { return TraValue(p->EnableProcessMessages()); },
         ProducerSetter(&P::SetEnableProcessMessages)},
        {"FileDevice", daClass, true,
         [](P* p) { return TraValue(static_cast<TObject*>(p->FileDevice())); }, nullptr,
         [] { return DeviceClassNamed("TppFileDevice"); }},
        {"Icon", daClass, false, [](P* p) { return TraValue(static_cast<TObject*>(p->Icon())); },
         ProducerSetter(&P::SetIcon), &TIcon::StaticClass},
        {"Language", daEnumerated, true, [](P* p) { return TraValue(std::uint8_t(p->Language())); },
         ProducerSetter(&P::SetLanguage), nullptr, "TppLanguageType"},
        {"LanguageIndex", daInteger, true,
         [](P* p) { return TraValue(std::int32_t(p->LanguageIndex())); }, nullptr},
        {"ModalCancelDialog", daBoolean, false,
         [](P* p) { return TraValue(p->ModalCancelDialog()); },
         ProducerSetter(&P::SetModalCancelDialog)},
        {"ModalPreview", daBoolean, false, [](P* p) { return TraValue(p->ModalPreview()); },
         ProducerSetter(&P::SetModalPreview)},
        {"PreviewForm", daClass, true, [](P* p) { return FormValue(p->PreviewForm()); }, nullptr,
         &TppCustomPreviewer::StaticClass},
        {"PreviewFormSettings", daClass, true,
         [](P* p) { return TraValue(static_cast<TObject*>(p->PreviewFormSettings())); },
         ProducerSetter(&P::SetPreviewFormSettings), &TppPreviewFormSettings::StaticClass},
        {"PrinterSetup", daClass, true,
         [](P* p) { return TraValue(static_cast<TObject*>(p->PrinterSetup())); }, nullptr,
         &TppPrinterSetup::StaticClass},
        {"Printer", daClass, true,
         [](P* p) { return TraValue(static_cast<TObject*>(p->GetPrinter())); }, nullptr,
         &TppPrinter::StaticClass},
        {"PrintDialog", daClass, true, [](P* p) { return FormValue(p->PrintDialog()); }, nullptr,
         &TppCustomPrintDialog::StaticClass},
        {"Printing", daBoolean, true, [](P* p) { return TraValue(p->Printing()); }, nullptr},
        {"Producing", daBoolean, true, [](P* p) { return TraValue(p->Producing()); }, nullptr},
        {"PrinterDevice", daClass, true,
         [](P* p) { return TraValue(static_cast<TObject*>(p->PrinterDevice())); }, nullptr,
         [] { return DeviceClassNamed("TppPrinterDevice"); }},
        {"Publisher", daClass, true,
         [](P* p) { return TraValue(static_cast<TObject*>(p->Publisher())); }, nullptr,
         &TppPublisher::StaticClass},
        {"SavePrinterSetup", daBoolean, false, [](P* p) { return TraValue(p->SavePrinterSetup()); },
         ProducerSetter(&P::SetSavePrinterSetup)},
        {"ShowAutoSearchDialog", daBoolean, false,
         [](P* p) { return TraValue(p->ShowAutoSearchDialog()); },
         ProducerSetter(&P::SetShowAutoSearchDialog)},
        {"ShowCancelDialog", daBoolean, false, [](P* p) { return TraValue(p->ShowCancelDialog()); },
         ProducerSetter(&P::SetShowCancelDialog)},
        {"ShowPrintDialog", daBoolean, false, [](P* p) { return TraValue(p->ShowPrintDialog()); },
         ProducerSetter(&P::SetShowPrintDialog)},
        {"TextFileName", daString, false, [](P* p) { return TraValue(p->TextFileName()); },
         ProducerSetter(&P::SetTextFileName)},
        {"TextFileType", daEnumerated, false,
         [](P* p) { return TraValue(std::uint8_t(p->TextFileType())); },
         ProducerSetter(&P::SetTextFileType), nullptr, "TppFileType"},
        {"TextSearchSettings", daClass, true,
         [](P* p) { return TraValue(static_cast<TObject*>(p->TextSearchSettings())); },
         ProducerSetter(&P::SetTextSearchSettings), &TppTextSearchSettings::StaticClass},
        {"Version", daString, true, [](P* p) { return TraValue(p->Version()); }, nullptr},
        {"VersionNo", daInteger, true, [](P* p) { return TraValue(std::int32_t(p->VersionNo())); },
         nullptr},
    };
    return entries;
}

// Null when no row has that name; callers take this as the signal to ask the inherited class.
const TProducerEntry* FindProducerEntry(const QString& name) {
    return raFindByName(ProducerEntries(), name);
}

// Pairs each event name with its event id. Events appear only in descriptions: they have no getter
// or setter row, so reading or writing one by name goes to the inherited class.
const TraEventName kProducerEvents[] = {
    {"AfterPrint", ppevAfterPrint},
    {"BeforePrint", ppevBeforePrint},
    {"OnCancel", ppevCancel},
    {"OnCancelDialogCreate", ppevCancelDialogCreate},
    {"OnCancelDialogClose", ppevCancelDialogClose},
    {"OnAssignPreviewFormSettings", ppevAssignPreviewFormSettings},
    {"OnPageRequest", ppevPageRequest},
    {"OnPreviewFormCreate", ppevPreviewFormCreate},
    {"OnPreviewFormClose", ppevPreviewFormClose},
    {"OnPrintDialogCreate", ppevPrintDialogCreate},
    {"OnPrintDialogClose", ppevPrintDialogClose},
    {"OnSaveText", ppevSaveText},
};

} // namespace

TClass TraTppProducerRTTI::DescribedClass() const {
    return TppProducer::StaticClass();
}

// Tries events, then the Cancel method, then the property rows, and leaves desc to the inherited
// class when none match. The descriptions carry the table's own spelling of the name, not the
// caller's.
bool TraTppProducerRTTI::GetPropDescription(TClass cls, const QString& name,
                                            TraPropDescription& desc) const {
    if (const TraEventName* e = raFindByName(kProducerEvents, name)) {
        // The last argument is true for OnSaveText alone, the one event for which GetParams builds
        // a parameter list.
        InitEventRec(desc, QString::fromLatin1(e->Name), e->EventID, e->EventID == ppevSaveText);
        return true;
    }
    if (raSameName(name, "Cancel")) {
        InitMethodParams(desc, QStringLiteral("Cancel"), false);
        return true;
    }
    if (const TProducerEntry* e = FindProducerEntry(name)) {
        QString exact = QString::fromLatin1(e->Name);
        // Class and enumerated properties need more than a type code: the first carries its class,
        // the second the name of its enumeration. The remaining codes are complete in themselves.
        if (e->Code == daClass)
            InitClassPropRec(desc, exact, e->Class ? e->Class() : nullptr, e->ReadOnly);
        else if (e->Code == daEnumerated)
            InitEnumPropRec(desc, exact, QString::fromLatin1(e->EnumType), e->ReadOnly);
        else
            InitPropRec(desc, exact, e->Code, e->ReadOnly);
        return true;
    }
    return inherited::GetPropDescription(cls, name, desc);
}

// Returns a new list that the caller owns. Cancel takes no parameters and has no case here, so its
// name goes to the inherited class like the rest.
std::unique_ptr<TraParamList> TraTppProducerRTTI::GetParams(const QString& name) const {
    if (raSameName(name, "OnSaveText")) {
        auto list = std::make_unique<TraParamList>();
        list->AppendParam(QStringLiteral("Text"), daString, true);
        return list;
    }
    return inherited::GetParams(name);
}

// An object that is not a producer, or is null, fails the cast and goes to the inherited class.
// For Cancel, params is not looked at.
bool TraTppProducerRTTI::CallMethod(TObject* obj, const QString& name, TraParamList* params) const {
    auto* producer = dynamic_cast<TppProducer*>(obj);
    if (producer && raSameName(name, "Cancel")) {
        producer->Cancel();
        return true;
    }
    return inherited::CallMethod(obj, name, params);
}

bool TraTppProducerRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    auto* producer = dynamic_cast<TppProducer*>(obj);
    const TProducerEntry* e = producer ? FindProducerEntry(name) : nullptr;
    // Covers both an object that is not a producer and a name without a row, since e is null in
    // either case.
    if (!e) return inherited::GetPropValue(obj, name, value);
    value = e->Get(producer);
    return true;
}

bool TraTppProducerRTTI::SetPropValue(TObject* obj, const QString& name,
                                      const TraValue& value) const {
    auto* producer = dynamic_cast<TppProducer*>(obj);
    const TProducerEntry* e = producer ? FindProducerEntry(name) : nullptr;
    if (!e) return inherited::SetPropValue(obj, name, value);
    // Once a row is found the inherited class is no longer asked. A row without a setter, such as
    // Printing, returns false here; testing Set first matters because calling an empty
    // std::function throws.
    return e->Set && e->Set(producer, value);
}

// --- the unit's start-up ----------------------------------------------------------------------

void ppProducerStartup() {
    ppResourceManager()->AddModule(QStringLiteral("qxPrint"));
    RegisterClasses({TppProducer::StaticClass(), TppPrinterSetup::StaticClass()});
    ppRegisterRTTI(TraTppProducerRTTI::Class());
}

// Undoes each registration made at start-up. The module name must stay the same in both functions,
// and anything added to one needs its counterpart in the other.
void ppProducerShutdown() {
    ppResourceManager()->RemoveModule(QStringLiteral("qxPrint"));
    UnRegisterClass(TppPrinterSetup::StaticClass());
    UnRegisterClass(TppProducer::StaticClass());
    ppUnRegisterRTTI(TraTppProducerRTTI::Class());
}
