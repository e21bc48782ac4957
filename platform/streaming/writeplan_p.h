#pragma once
// How the writer streams the published properties of a class, worked out once per class:
// an archive streams every property of every page, and looking each one up, converting its
// value to an untyped one and its name and identifiers to bytes every time cost most of
// the export. Not part of the stream's interface.

#include "platform/core/object.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <vector>

class TWriter;

namespace rl_filer {

// A few bytes kept with room behind them, so that the writer copies them with one move of
// fixed size; longer runs are kept apart.
struct TShortBytes {
    static constexpr int kRoom = 64;
    alignas(16) char Data[kRoom] = {};
    int Size = 0;
    QByteArray Long;
    bool IsShort() const { return Size <= kRoom; }
    void Set(const QByteArray& bytes);
};

struct TWriteStep {
    enum Action : std::uint8_t {
        Integer,
        NamedInteger, // an integer type with named values (colours, character sets)
        Enumeration,
        Set,
        Float,
        String,
        Int64,
        Object,
        Other, // characters, event handlers, variants: the general rule
    };
    // What the writer's loop reads of every step comes first, in one cache line.
    const TPropInfo* Prop = nullptr;
    // An ordinal always stored, with a typed read: the writer's loop reads it and leaves out
    // the value Skip (when HasSkip) without a call per property. Null for the other steps.
    std::int64_t (*ReadOrd)(const TPropInfo&, const TObject*) = nullptr;
    std::int64_t Skip = 0;
    bool HasSkip = false;
    Action Kind = Other;
    // The name in the stream's single-byte code page, as a short string (length included).
    TShortBytes NameStr;
    // Enumeration: each value as written (tag and identifier). Set: each member's name as a
    // short string, empty for a member without one.
    std::vector<TShortBytes> Values;

    // The name's bytes alone.
    QByteArrayView Name() const {
        return NameStr.IsShort() ? QByteArrayView(NameStr.Data + 1, NameStr.Size - 1)
                                 : QByteArrayView(NameStr.Long).sliced(1);
    }
};

struct TWritePlan {
    // The class name as a short string (length byte included).
    TShortBytes ClassName;
    // The published properties in order, without those never written (read-only ones that
    // cannot hold a sub-component).
    std::vector<TWriteStep> Steps;
    bool IsPersistent = false;
    bool IsComponent = false;
    bool IsCollection = false;
    bool IsStrings = false;
    // A list of the platform's own that streams only its lines (an empty one writes
    // nothing: a page's texts each hold two).
    bool IsPlainStrings = false;
};

// Made on first use and kept for the life of the program; safe from any thread.
const TWritePlan& WritePlanOf(TClass cls);

// The bytes that write gives.
QByteArray CaptureWrite(const std::function<void(TWriter&)>& write);

} // namespace rl_filer
