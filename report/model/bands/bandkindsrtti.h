/*
 * Gives the band kinds their by-name descriptors as a chain on TraTppCustomBandRTTI, so a query
 * that a kind does not override runs the nearest base's version. DescribedClass ties a descriptor
 * to the band class it speaks for. The listing, description, read and write queries are overridden
 * separately, so a change to a kind's names has to be followed through those it overrides.
 */
#pragma once
// By-name access to the band kinds: what each adds to the generating band's names.

#include "report/model/bands/bandrtti.h"

// The page header and footer: PrintHeight is described read-only.
class TraTppPageBandRTTI : public TraTppCustomBandRTTI {
    RA_RTTI_CLASS(TraTppPageBandRTTI, TraTppCustomBandRTTI)
public:
    TClass DescribedClass() const override;
    // Just the description differs here: listing, reading and writing stay with the inherited band
    // descriptors.
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
};

// Differs from the page band's descriptor in the described class alone, so PrintHeight gets the
// same description here.
class TraTppFooterBandRTTI : public TraTppPageBandRTTI {
    RA_RTTI_CLASS(TraTppFooterBandRTTI, TraTppPageBandRTTI)
public:
    TClass DescribedClass() const override;
};

// Hangs directly on the generating band's descriptor, not on the footer's, so the page band's
// description override does not reach it; it brings its own.
class TraTppColumnFooterBandRTTI : public TraTppCustomBandRTTI {
    RA_RTTI_CLASS(TraTppColumnFooterBandRTTI, TraTppCustomBandRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
};

// The title and summary: NewPage.
class TraTppReportBandRTTI : public TraTppCustomBandRTTI {
    RA_RTTI_CLASS(TraTppReportBandRTTI, TraTppCustomBandRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

class TraTppDetailBandRTTI : public TraTppCustomBandRTTI {
    RA_RTTI_CLASS(TraTppDetailBandRTTI, TraTppCustomBandRTTI)
public:
    TClass DescribedClass() const override;
    void GetPropList(TObject* obj, TraPropList* list) const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

class TraTppGroupBandRTTI : public TraTppCustomBandRTTI {
    RA_RTTI_CLASS(TraTppGroupBandRTTI, TraTppCustomBandRTTI)
public:
    TClass DescribedClass() const override;
    void GetPropList(TObject* obj, TraPropList* list) const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

class TraTppGroupHeaderBandRTTI : public TraTppGroupBandRTTI {
    RA_RTTI_CLASS(TraTppGroupHeaderBandRTTI, TraTppGroupBandRTTI)
public:
    TClass DescribedClass() const override;
    void GetPropList(TObject* obj, TraPropList* list) const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    // There is no write override beside this read: a write on a group header runs the group band's
    // SetPropValue.
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
};
