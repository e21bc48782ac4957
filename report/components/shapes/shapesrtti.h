/*
 * Declares the by-name property access for the graphic components as a chain of classes that
 * follows the components' own inheritance. Each class names the component class it describes and
 * overrides the same three lookups, which try its own properties and then call the inherited
 * version.
 */
#pragma once
// By-name access to shapes and lines: pen, brush, shape type, line position and style.

#include "report/model/components/componentrtti.h"

// Holds what lines and shapes share, the pen and the brush. The lookups are const and work on the
// object passed in, so no state of a component is kept here.
class TraTppCustomGraphicRTTI : public TraTppComponentRTTI {
    RA_RTTI_CLASS(TraTppCustomGraphicRTTI, TraTppComponentRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

// Adds the shape type; brush and pen come from the base.
class TraTppShapeRTTI : public TraTppCustomGraphicRTTI {
    RA_RTTI_CLASS(TraTppShapeRTTI, TraTppCustomGraphicRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};

// Adds position and line style. The three lookups have to work from the same table, or a name
// could be described but not read.
class TraTppLineRTTI : public TraTppCustomGraphicRTTI {
    RA_RTTI_CLASS(TraTppLineRTTI, TraTppCustomGraphicRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
