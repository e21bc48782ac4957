// GCC 12 gives AddressSanitizer every descriptor that UndefinedBehaviorSanitizer emits for a
// check (".Lubsan_data", ".Lubsan_type"): about nine in ten of the million globals a test
// program registers. Registering them (redzones poisoned in the shadow, one list node each)
// was half of the start of every test process. Only the sanitizer runtime reads or writes
// them, and each user global keeps its own trailing redzone, so leaving them out loses no
// check. Everything else reaches the runtime unchanged.
//
// The program's own definitions take the place of the runtime's for the module
// constructors and destructors, which call these two functions with each file's table.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>

namespace {

// The runtime's description of one global (interface version 8, as GCC 12 emits it).
struct AsanGlobal {
    std::uintptr_t beg;
    std::uintptr_t size;
    std::uintptr_t size_with_redzone;
    const char* name;
    const char* module_name;
    std::uintptr_t has_dynamic_init;
    const void* location;
    std::uintptr_t odr_indicator;
};

using GlobalsFunction = void (*)(AsanGlobal*, std::uintptr_t);

// The filtered table handed to the runtime for each file's table; the runtime keeps pointers
// into it for the whole run, and the same table must go back when the file is unregistered.
struct Filtered {
    const AsanGlobal* original;
    AsanGlobal* kept;
    std::uintptr_t count;
    Filtered* next;
};

// Zero-initialised: the constructors of other files call in before any of this file's run.
Filtered* filtered_tables = nullptr;

__attribute__((no_sanitize("address", "undefined"))) bool IsSanitizerData(const AsanGlobal& g) {
    // By hand: the runtime's checked strncmp costs more than the rest of the filter.
    static constexpr char prefix[] = "*.Lubsan_";
    if (g.name == nullptr) return false;
    for (std::size_t i = 0; i + 1 < sizeof prefix; ++i)
        if (g.name[i] != prefix[i]) return false;
    return true;
}

__attribute__((no_sanitize("address", "undefined"))) GlobalsFunction Real(const char* name) {
    auto real = reinterpret_cast<GlobalsFunction>(dlsym(RTLD_NEXT, name));
    if (real == nullptr) std::abort();
    return real;
}

__attribute__((no_sanitize("address", "undefined"))) const Filtered*
FilteredFor(AsanGlobal* globals, std::uintptr_t n) {
    for (const Filtered* f = filtered_tables; f != nullptr; f = f->next)
        if (f->original == globals) return f;
    std::uintptr_t count = 0;
    for (std::uintptr_t i = 0; i < n; ++i)
        count += IsSanitizerData(globals[i]) ? 0 : 1;
    auto* f = static_cast<Filtered*>(std::malloc(sizeof(Filtered)));
    auto* kept = static_cast<AsanGlobal*>(std::malloc(sizeof(AsanGlobal) * (count ? count : 1)));
    if (f == nullptr || kept == nullptr) std::abort();
    std::uintptr_t k = 0;
    for (std::uintptr_t i = 0; i < n; ++i)
        if (!IsSanitizerData(globals[i])) kept[k++] = globals[i];
    *f = Filtered{globals, kept, count, filtered_tables};
    filtered_tables = f;
    return f;
}

} // namespace

extern "C" {

__attribute__((no_sanitize("address", "undefined"))) void
__asan_register_globals(AsanGlobal* globals, std::uintptr_t n) {
    static GlobalsFunction real = Real("__asan_register_globals");
    const Filtered* f = FilteredFor(globals, n);
    if (f->count > 0) real(f->kept, f->count);
}

__attribute__((no_sanitize("address", "undefined"))) void
__asan_unregister_globals(AsanGlobal* globals, std::uintptr_t n) {
    static GlobalsFunction real = Real("__asan_unregister_globals");
    const Filtered* f = FilteredFor(globals, n);
    if (f->count > 0) real(f->kept, f->count);
}

} // extern "C"
