#pragma once
// By-name access to the rich text components: their character range, the RTF text, the
// rich edit's lines, selection and attributes, searching, loading and saving. Streams are
// no objects of the class model, so "RichTextStream" reads nothing by name and the two
// stream methods cannot be called by name.

#include "report/model/components/componentrtti.h"

class TraTppCustomRichTextRTTI : public TraTppStretchableRTTI {
    RA_RTTI_CLASS(TraTppCustomRichTextRTTI, TraTppStretchableRTTI)
public:
    void GetPropList(TObject* obj, TraPropList* list) const override;
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

class TraTppDBRichTextRTTI : public TraTppCustomRichTextRTTI {
    RA_RTTI_CLASS(TraTppDBRichTextRTTI, TraTppCustomRichTextRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
