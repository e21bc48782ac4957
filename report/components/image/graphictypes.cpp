/*
 * Keeps one process-wide list of name and class pairs, sorted by name, behind a mutex. The public
 * functions take the lock and then go through Types(), which fills the list when there is none;
 * only the freeing one goes to List() directly, so that it does not build a list just to drop it.
 * The helpers lock nothing themselves and count on the caller holding the mutex.
 */
#include "report/components/image/graphictypes.h"

#include "platform/core/classes.h"
#include "platform/graphics/graphic.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using TGraphicTypes = std::vector<std::pair<QString, TClass>>;

// A function-local static is made on first call, so a registration from another file's static
// initializer finds it ready. The mutex is not recursive: code that holds it must not call a
// public function here.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::unique_ptr<TGraphicTypes>& List() {
    static std::unique_ptr<TGraphicTypes> list;
    return list;
}

// Where the name stands or would stand in the sorted list.
TGraphicTypes::iterator Place(TGraphicTypes& list, const QString& name) {
    return std::lower_bound(list.begin(), list.end(), name,
                            [](const auto& entry, const QString& n) {
                                return entry.first.compare(n, Qt::CaseInsensitive) < 0;
                            });
}

bool Holds(const TGraphicTypes& list, TGraphicTypes::iterator it, const QString& name) {
    return it != list.end() && it->first.compare(name, Qt::CaseInsensitive) == 0;
}

// Inserting at the lower bound keeps the order the binary search needs: "JPEG" put into Bitmap,
// Icon, MetaFile goes in before MetaFile. A replaced entry keeps the spelling of its first
// registration.
void Put(TGraphicTypes& list, const QString& name, TClass cls) {
    auto it = Place(list, name);
    if (Holds(list, it, name))
        it->second = cls;
    else
        list.insert(it, {name, cls});
}

TGraphicTypes& Types() {
    std::unique_ptr<TGraphicTypes>& list = List();
    if (list) return *list;
    list = std::make_unique<TGraphicTypes>();
    Put(*list, QStringLiteral("Bitmap"), TBitmap::StaticClass());
    Put(*list, QStringLiteral("MetaFile"), TMetafile::StaticClass());
    Put(*list, QStringLiteral("Icon"), TIcon::StaticClass());
    const std::pair<const char*, const char*> optional[] = {
        {"GIF", "TGIFImage"}, {"JPEG", "TJPEGImage"}, {"PNG", "TPngImage"}};
    for (const auto& [type, className] : optional) {
        TClass cls = GetClass(QLatin1String(className));
        if (cls && cls->InheritsFrom(TGraphic::StaticClass())) Put(*list, QLatin1String(type), cls);
    }
    return *list;
}

} // namespace

QStringList ppGetGraphicTypes() {
    std::lock_guard guard(Lock());
    QStringList names;
    for (const auto& entry : Types())
        names << entry.first;
    return names;
}

void ppRegisterGraphicType(const QString& name, TClass graphicClass) {
    std::lock_guard guard(Lock());
    Put(Types(), name, graphicClass);
}

TClass ppGetGraphicClass(const QString& name) {
    std::lock_guard guard(Lock());
    TGraphicTypes& list = Types();
    auto it = Place(list, name);
    return Holds(list, it, name) ? it->second : nullptr;
}

void ppFreeGraphicTypes() {
    std::lock_guard guard(Lock());
    // Types registered by callers go too; only the built-in ones come back.
    List().reset();
}
