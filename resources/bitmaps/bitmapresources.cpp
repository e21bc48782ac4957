#include "resources/bitmaps/bitmapresources.h"

#include <QtGlobal>
#include <mutex>

// Outside any namespace: the macro declares the resource's function where it stands.
static void InitBitmapsOnce() {
    Q_INIT_RESOURCE(bitmaps);
}

void ppInitBitmapResources() {
    static std::once_flag once;
    std::call_once(once, InitBitmapsOnce);
}
