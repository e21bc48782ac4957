/*
 * Declares by-name descriptors in two branches. The settings descriptor derives straight from
 * TraTPersistentRTTI, while the other three form a chain from custom template through template to
 * report template. Each level of that chain overrides the listing, description, reading and
 * writing of properties together, so a name added to one of these has to be matched in the others.
 * The methods are const and receive the object as an argument, so a descriptor need hold nothing
 * about a particular template.
 */
#pragma once
// By-name access to templates, for the designer's tools: the database settings, the
// storage settings with the template's description and owner, the file dialogs' strings,
// the root, the read-only test and the storage commands, and the report a report template
// stores.

#include "report/foundation/rtti.h"

// Overrides the described class alone; property listing and access are the ones inherited from
// TraTPersistentRTTI.
class TraTppTemplateDBSettingsRTTI : public TraTPersistentRTTI {
    RA_RTTI_CLASS(TraTppTemplateDBSettingsRTTI, TraTPersistentRTTI)
public:
    TClass DescribedClass() const override;
};

class TraTppCustomTemplateRTTI : public TraTPersistentRTTI {
    RA_RTTI_CLASS(TraTppCustomTemplateRTTI, TraTPersistentRTTI)
public:
    TClass DescribedClass() const override;
    void GetPropList(TObject* obj, TraPropList* list) const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

class TraTppTemplateRTTI : public TraTppCustomTemplateRTTI {
    RA_RTTI_CLASS(TraTppTemplateRTTI, TraTppCustomTemplateRTTI)
public:
    TClass DescribedClass() const override;
    void GetPropList(TObject* obj, TraPropList* list) const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    // The one override of CallMethod in the chain, so report templates get the same callable names
    // by inheritance.
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

class TraTppReportTemplateRTTI : public TraTppTemplateRTTI {
    RA_RTTI_CLASS(TraTppReportTemplateRTTI, TraTppTemplateRTTI)
public:
    TClass DescribedClass() const override;
    void GetPropList(TObject* obj, TraPropList* list) const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
