/*
 * Builds a QIcon from image list entries, adding a normal and, where present, a finer pixmap for
 * each state.
 */
#include "platform/ui/imagelisticon_p.h"

#include "platform/graphics/imagelist.h"

#include <QPixmap>

namespace {

void AddImages(QIcon& icon, const TImageList* list, int index, QIcon::Mode mode) {
    const QImage image = list->Image(index);
    if (image.isNull()) return;
    icon.addPixmap(QPixmap::fromImage(image), mode);
    QImage fine = list->HighResImage(index);
    if (!fine.isNull()) {
        // At ratio 2 a 32 pixel image counts as 16, matching the normal one.
        fine.setDevicePixelRatio(2.0);
        icon.addPixmap(QPixmap::fromImage(fine), mode);
    }
}

} // namespace

QIcon ImageListIcon(const TImageList* list, int index, int selectedIndex) {
    QIcon icon;
    if (!list || index < 0 || index >= list->Count()) return icon;
    AddImages(icon, list, index, QIcon::Normal);
    // Without a separate selected image, Qt derives that state from the normal one.
    if (selectedIndex >= 0 && selectedIndex != index)
        AddImages(icon, list, selectedIndex, QIcon::Selected);
    return icon;
}
