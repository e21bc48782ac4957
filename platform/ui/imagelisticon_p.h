#pragma once
// The pictures of an image list as Qt icons, with the finer drawing for scaled screens.

#include <QIcon>

class TImageList;

// The image at index (and at selectedIndex for the selected state, when it is another
// one); a null icon for an index outside the list.
QIcon ImageListIcon(const TImageList* list, int index, int selectedIndex = -1);
