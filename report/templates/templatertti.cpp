#include "report/templates/templatertti.h"

#include "platform/core/component.h"
#include "report/model/report/customreport.h"
#include "report/templates/reporttemplate.h"

RL_DEFINE_CLASS(TraTppTemplateDBSettingsRTTI) {}
RL_DEFINE_CLASS(TraTppCustomTemplateRTTI) {}
RL_DEFINE_CLASS(TraTppTemplateRTTI) {}
RL_DEFINE_CLASS(TraTppReportTemplateRTTI) {}

namespace {

TraValue Text(const QString& value) {
    return TraValue(value);
}

TraValue Obj(TObject* value) {
    return TraValue(value);
}

const char* const kTemplateCommands[] = {"LoadFromDatabase", "LoadFromFile", "New",
                                         "SaveToDatabase", "SaveToFile"};

} // namespace

// --- database settings --------------------------------------------------------------------------

TClass TraTppTemplateDBSettingsRTTI::DescribedClass() const {
    return TppTemplateDBSettings::StaticClass();
}

// --- storage settings ---------------------------------------------------------------------------

TClass TraTppCustomTemplateRTTI::DescribedClass() const {
    return TppCustomTemplate::StaticClass();
}

void TraTppCustomTemplateRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    list->AddPropName(QStringLiteral("Description"));
    list->AddPropName(QStringLiteral("Owner"));
}

bool TraTppCustomTemplateRTTI::GetPropDescription(TClass cls, const QString& name,
                                                  TraPropDescription& desc) const {
    if (raSameName(name, "Description")) {
        InitPropRec(desc, QStringLiteral("Description"), daString, true);
        return true;
    }
    if (raSameName(name, "Owner")) {
        InitClassPropRec(desc, QStringLiteral("Owner"), TComponent::StaticClass(), true);
        return true;
    }
    if (!inherited::GetPropDescription(cls, name, desc)) return false;
    // The settings object is changed in place, never replaced.
    if (raSameName(name, "DatabaseSettings")) desc.ReadOnly = true;
    return true;
}

bool TraTppCustomTemplateRTTI::GetPropValue(TObject* obj, const QString& name,
                                            TraValue& value) const {
    auto* storage = dynamic_cast<TppCustomTemplate*>(obj);
    if (storage && raSameName(name, "Description")) {
        value = Text(storage->GetDescription());
        return true;
    }
    if (storage && raSameName(name, "Owner")) {
        value = Obj(storage->Owner());
        return true;
    }
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppCustomTemplateRTTI::SetPropValue(TObject* obj, const QString& name,
                                            const TraValue& value) const {
    for (const char* readOnly : {"DatabaseSettings", "Description", "Owner"})
        if (raSameName(name, readOnly)) return false;
    return inherited::SetPropValue(obj, name, value);
}

// --- template -----------------------------------------------------------------------------------

TClass TraTppTemplateRTTI::DescribedClass() const {
    return TppTemplate::StaticClass();
}

void TraTppTemplateRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    for (const char* n : {"FileExtension", "FileFilter", "ReadOnly", "Root"})
        list->AddPropName(QLatin1String(n));
    for (const char* n : kTemplateCommands)
        list->AddMethodName(QLatin1String(n));
}

bool TraTppTemplateRTTI::GetPropDescription(TClass cls, const QString& name,
                                            TraPropDescription& desc) const {
    for (const char* n : kTemplateCommands) {
        if (raSameName(name, n)) {
            InitMethodParams(desc, QLatin1String(n), false);
            return true;
        }
    }
    for (const char* n : {"FileExtension", "FileFilter"}) {
        if (raSameName(name, n)) {
            InitPropRec(desc, QLatin1String(n), daString, false);
            return true;
        }
    }
    if (raSameName(name, "ReadOnly")) {
        InitPropRec(desc, QStringLiteral("ReadOnly"), daBoolean, true);
        return true;
    }
    if (raSameName(name, "Root")) {
        InitClassPropRec(desc, QStringLiteral("Root"), TComponent::StaticClass(), true);
        return true;
    }
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppTemplateRTTI::CallMethod(TObject* obj, const QString& name, TraParamList* params) const {
    auto* storage = dynamic_cast<TppTemplate*>(obj);
    if (!storage) return inherited::CallMethod(obj, name, params);
    if (raSameName(name, "LoadFromDatabase"))
        storage->LoadFromDatabase();
    else if (raSameName(name, "LoadFromFile"))
        storage->LoadFromFile();
    else if (raSameName(name, "New"))
        storage->New();
    else if (raSameName(name, "SaveToDatabase"))
        storage->SaveToDatabase();
    else if (raSameName(name, "SaveToFile"))
        storage->SaveToFile();
    else
        return inherited::CallMethod(obj, name, params);
    return true;
}

bool TraTppTemplateRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    auto* storage = dynamic_cast<TppTemplate*>(obj);
    if (!storage) return inherited::GetPropValue(obj, name, value);
    if (raSameName(name, "FileExtension"))
        value = Text(storage->FileExtension());
    else if (raSameName(name, "FileFilter"))
        value = Text(storage->FileFilter());
    else if (raSameName(name, "ReadOnly"))
        value = storage->GetReadOnly();
    else if (raSameName(name, "Root"))
        value = Obj(storage->Root());
    else
        return inherited::GetPropValue(obj, name, value);
    return true;
}

bool TraTppTemplateRTTI::SetPropValue(TObject* obj, const QString& name,
                                      const TraValue& value) const {
    auto* storage = dynamic_cast<TppTemplate*>(obj);
    if (!storage) return inherited::SetPropValue(obj, name, value);
    const auto* text = std::get_if<QString>(&value);
    if (raSameName(name, "FileExtension") || raSameName(name, "FileFilter")) {
        if (!text) return false;
        if (raSameName(name, "FileExtension"))
            storage->SetFileExtension(*text);
        else
            storage->SetFileFilter(*text);
        return true;
    }
    if (raSameName(name, "ReadOnly") || raSameName(name, "Root")) return false;
    return inherited::SetPropValue(obj, name, value);
}

// --- report template ----------------------------------------------------------------------------

TClass TraTppReportTemplateRTTI::DescribedClass() const {
    return TppReportTemplate::StaticClass();
}

void TraTppReportTemplateRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (list) list->AddPropName(QStringLiteral("Report"));
}

bool TraTppReportTemplateRTTI::GetPropDescription(TClass cls, const QString& name,
                                                  TraPropDescription& desc) const {
    if (raSameName(name, "Report")) {
        InitClassPropRec(desc, QStringLiteral("Report"), TComponent::StaticClass(), true);
        return true;
    }
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppReportTemplateRTTI::GetPropValue(TObject* obj, const QString& name,
                                            TraValue& value) const {
    auto* storage = dynamic_cast<TppReportTemplate*>(obj);
    if (storage && raSameName(name, "Report")) {
        value = Obj(storage->Report());
        return true;
    }
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppReportTemplateRTTI::SetPropValue(TObject* obj, const QString& name,
                                            const TraValue& value) const {
    if (raSameName(name, "Report")) return false;
    return inherited::SetPropValue(obj, name, value);
}
