#pragma once
// The inspector's property categories: one table for the process, which names the category
// of each property name the report classes publish, and the collection built from it for
// one object (categories in the order of their alphabetically first property of that
// object, names sorted, "Ignore" left out, unlisted names under "Miscellaneous").

#include "report/foundation/utils.h"

#include <QString>
#include <QStringList>

class TStringList;

class TppPropertyCategory : public TObject {
    RL_CLASS(TppPropertyCategory, TObject)
public:
    explicit TppPropertyCategory(const QString& name);
    ~TppPropertyCategory() override;

    QString Name() const { return name_; }
    // Sorted, duplicates ignored, looked up without regard to case; owned.
    TStringList* PropertyNames() const { return names_; }
    bool HasProperty(const QString& name) const;

private:
    QString name_;
    TStringList* names_;
};

class TppPropertyCategoryCollection : public TppCollectionBase {
    RL_CLASS(TppPropertyCategoryCollection, TppCollectionBase)
public:
    TppPropertyCategoryCollection() = default;
    ~TppPropertyCategoryCollection() override;

    void Clear() override;
    TppPropertyCategory* Items(int index) const;
    // The category of that name (without regard to case), appended empty when missing.
    TppPropertyCategory* AddCategory(const QString& name);
    TppPropertyCategory* AddProperty(const QString& categoryName, const QString& propertyName);
    // -1 when none.
    int IndexOfCategory(const QString& name) const;
    // The first category in order that lists the name.
    bool FindPropertyCategory(const QString& propertyName, QString& categoryName) const;
};

class TppPropertyCategoryManager {
public:
    // A new collection for obj's published properties; the caller frees it.
    static TppPropertyCategoryCollection* GetCategories(TObject* obj);
};

// The names of obj's published properties of every kind but events, sorted without regard
// to case: the rows the inspector can show.
QStringList ppInspectedPropNames(const TObject* obj);
// The process-wide table, made on first use.
const TppPropertyCategoryCollection* ppPropertyCategoryTable();
void ppFreePropertyCategoryTable();
