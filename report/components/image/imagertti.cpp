/*
 * Answers by-name requests on images as a chain: a lookup handles the names it knows and hands the
 * others to the base description. The layout switches stand in one static table that serves to
 * describe, read and write them, while the data-aware class compares names itself for its picture,
 * event and method. As that class derives from the general image one, a request for "Stretch" on a
 * data-aware image falls through to the table.
 */
#include "report/components/image/imagertti.h"

#include "platform/graphics/graphic.h"
#include "report/components/image/dbimage.h"
#include "report/foundation/eventids.h"
#include "report/model/components/rttitable_p.h"

RL_DEFINE_CLASS(TraTppCustomImageRTTI) {}
RL_DEFINE_CLASS(TraTppDBImageRTTI) {}

namespace {

using I = TppCustomImage;
using DBImage = TppDBImage;

// The getter and setter are template arguments, so the lambdas capture nothing and one line in the
// table is enough to add a switch. The setter goes through the image's own Set method, so its side
// effects take place.
template <auto Get, auto Set> TraTableEntry<I> Switch(const char* name) {
    return {name, daBoolean, false, [](I* i) { return TraValue((i->*Get)()); },
            raSetter<I, bool>([](I* i, bool v) { (i->*Set)(v); })};
}

const TraTable<I>& ImageTable() {
    // Built once, on the first call, and shared by the describe, read and write paths, which
    // therefore agree on the names.
    static const TraTable<I> table = {
        Switch<&I::Center, &I::SetCenter>("Center"),
        Switch<&I::DirectDraw, &I::SetDirectDraw>("DirectDraw"),
        Switch<&I::MaintainAspectRatio, &I::SetMaintainAspectRatio>("MaintainAspectRatio"),
        Switch<&I::Stretch, &I::SetStretch>("Stretch"),
        Switch<&I::Transparent, &I::SetTransparent>("Transparent"),
    };
    return table;
}

} // namespace

// --- image --------------------------------------------------------------------------------------

TClass TraTppCustomImageRTTI::DescribedClass() const {
    return TppCustomImage::StaticClass();
}

bool TraTppCustomImageRTTI::GetPropDescription(TClass cls, const QString& name,
                                               TraPropDescription& desc) const {
    if (raDescribe(*this, ImageTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppCustomImageRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    // An object that is not an image reaches the table as null after the cast.
    if (raRead(ImageTable(), dynamic_cast<I*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppCustomImageRTTI::SetPropValue(TObject* obj, const QString& name,
                                         const TraValue& value) const {
    bool handled = false;
    const bool done = raWriteThrough(ImageTable(), obj, name, value, handled);
    // The handled flag tells an unknown name from a write that was refused: a refused write
    // returns its own false and is not tried again by the base.
    return handled ? done : inherited::SetPropValue(obj, name, value);
}

// --- data-aware image ---------------------------------------------------------------------------

TClass TraTppDBImageRTTI::DescribedClass() const {
    return TppDBImage::StaticClass();
}

void TraTppDBImageRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    // The base is called first even without a list; only the additions here need one.
    if (!list) return;
    list->AddPropName(QStringLiteral("Picture"));
    list->AddMethodName(QStringLiteral("LoadPicture"));
}

bool TraTppDBImageRTTI::GetPropDescription(TClass cls, const QString& name,
                                           TraPropDescription& desc) const {
    // The data-aware names are tested before the base is asked, so the description here wins over
    // one the base may have for the same name.
    if (raSameName(name, "Picture")) {
        // The picture object itself is handed over.
        InitPropRec(desc, QStringLiteral("Picture"), daObjectInPlace, false);
        desc.PropClass = TPicture::StaticClass();
        return true;
    }
    if (raSameName(name, "OnGetPicture")) {
        InitEventRec(desc, QStringLiteral("OnGetPicture"), ppevGetPicture, true);
        return true;
    }
    if (raSameName(name, "LoadPicture")) {
        InitMethodParams(desc, QStringLiteral("LoadPicture"), false);
        return true;
    }
    return inherited::GetPropDescription(cls, name, desc);
}

std::unique_ptr<TraParamList> TraTppDBImageRTTI::GetParams(const QString& name) const {
    if (!raSameName(name, "OnGetPicture")) return inherited::GetParams(name);
    auto list = std::make_unique<TraParamList>();
    // The event's one parameter, typed as a TPicture; it has to stay in step with what
    // OnGetPicture passes.
    list->AppendParam(QStringLiteral("aPicture"), daClass, false, false, {},
                      TPicture::StaticClass());
    return list;
}

bool TraTppDBImageRTTI::CallMethod(TObject* obj, const QString& name, TraParamList* params) const {
    auto* d = dynamic_cast<DBImage*>(obj);
    // An object of another class goes to the base, as does another method name. LoadPicture takes
    // no arguments, so params is not read.
    if (!d || !raSameName(name, "LoadPicture")) return inherited::CallMethod(obj, name, params);
    d->LoadPicture();
    return true;
}

bool TraTppDBImageRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    auto* d = dynamic_cast<DBImage*>(obj);
    if (!d || !raSameName(name, "Picture")) return inherited::GetPropValue(obj, name, value);
    // Goes through the image's GetPicture override and hands out the image's own picture object,
    // not a copy, so what is done to it is done to the image.
    value = raObj(d->GetPicture());
    return true;
}

bool TraTppDBImageRTTI::SetPropValue(TObject* obj, const QString& name,
                                     const TraValue& value) const {
    auto* d = dynamic_cast<DBImage*>(obj);
    if (!d || !raSameName(name, "Picture")) return inherited::SetPropValue(obj, name, value);
    auto* picture = dynamic_cast<TPicture*>(raObject(value));
    // A value that holds no picture is refused here and not passed to the base, and the image
    // keeps the picture it has.
    if (!picture) return false;
    d->SetPicture(picture);
    return true;
}
