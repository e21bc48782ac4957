#pragma once
// The one image list every toolbar of the designer shares: images are added by bitmap name
// and keep their 200 % drawing for scaled screens.

#include "platform/graphics/imagelist.h"

#include <QStringList>

class TppToolImageList : public TImageList {
    RL_CLASS(TppToolImageList, TImageList)
public:
    explicit TppToolImageList(TComponent* owner);

    // The named bitmap ("PPNOBITMAP" when there is none), silver transparent; the new index.
    // A name added twice is added twice.
    int AddImage(const QString& name);
    // The named bitmap with its mask bitmap (white: transparent); the new index.
    int AddImageWithMask(const QString& name, const QString& maskName);
    // The names in the order they were added.
    const QStringList& ImageNames() const { return names_; }

protected:
    ~TppToolImageList() override;

private:
    int Finish(int index, const QString& name);

    QStringList names_;
};

// The shared list, made on first use; freed by the tools' shutdown.
TppToolImageList* ppToolImageList();
void ppFreeToolImageList();
