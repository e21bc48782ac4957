#pragma once
// The pictures of report object classes shared by trees and lists: each picture is named
// with the class it stands for and found by that name.

#include "platform/graphics/imagelist.h"

#include <QHash>
#include <QStringList>

class TppClassImageList : public TImageList {
    RL_CLASS(TppClassImageList, TImageList)
public:
    explicit TppClassImageList(TComponent* owner);

    // Bands, groups, every registered component class, then the fixed pictures.
    void Load();
    // The picture of a class name (without regard to case), -1 when none.
    int IndexOfClass(const QString& name) const;
    const QStringList& Names() const { return names_; }

    void AfterConstruction() override;

protected:
    ~TppClassImageList() override;

private:
    void AddNamed(const QImage& image, const QImage& mask, const QString& name);
    void AddMaskedByColor(const QString& bitmap, TColor maskColor, const QString& name);

    QStringList names_;
    QHash<QString, int> index_; // folded name to index
};
