#pragma once
// The designer interface through which report objects reach the designer window.
// Lifetime is by ownership: holders of the interface never free the object.

#include <QString>

class TObject;

class IppDesigner {
public:
    virtual void HandleDesignerMessage(int aMessage, int aCode, TObject* aObject) = 0;
    virtual void PropertyChanging(const QString& aPropName, TObject* aObject) = 0;
    virtual void ObjectModified() = 0;

protected:
    ~IppDesigner() = default;
};
