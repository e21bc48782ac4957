#pragma once
// What the writer, the reader and the global references of the component stream share;
// not part of the stream's interface.

#include "platform/streaming/filer.h"

#include <functional>

namespace rl_filer {

[[noreturn]] void InvalidValue();
// "Invalid stream format".
[[noreturn]] void BadFormat();
// "Invalid stream format: too deeply nested".
[[noreturn]] void TooDeep();
// "Stream read error".
[[noreturn]] void ReadPastEnd();
// "Stream write error".
[[noreturn]] void WriteFailed();

inline bool IsIntTag(TValueType t) {
    return t == vaInt8 || t == vaInt16 || t == vaInt32;
}

// Counts one level of nesting; too deep a stream fails as a format (or write) error.
class NestGuard {
public:
    // Inline: every object a page streams passes here.
    NestGuard(int& depth, bool writing) : depth_(depth) {
        if (++depth_ > kMaxStreamNesting) Exceeded(writing);
    }
    ~NestGuard() { --depth_; }
    NestGuard(const NestGuard&) = delete;
    NestGuard& operator=(const NestGuard&) = delete;

private:
    // Raises the error of a stream nested too deep.
    [[noreturn]] void Exceeded(bool writing);
    int& depth_;
};

// Tells a callback when a watched component is freed, so that no list keeps it.
class TFreeWatcher : public TComponent {
public:
    explicit TFreeWatcher(std::function<void(TComponent*)> onFree)
        : TComponent(nullptr), onFree_(std::move(onFree)) {}
    void Notification(TComponent* component, TOperation operation) override;
    void Stop() { onFree_ = nullptr; }

private:
    std::function<void(TComponent*)> onFree_;
};

// The design position every component stores, then the values its classes define.
void DefineAllProperties(TFiler* filer, TPersistent* instance);
// The same where the caller knows what the instance is.
void DefineAllProperties(TFiler* filer, TPersistent* instance, bool isComponent, bool isStrings);

// A reference to a component of a form that does not exist yet.
struct PendingReference {
    TPersistent* instance;
    const TPropInfo* prop;
    QString name;
    TComponent* component; // the object record the entry belongs to
};

// Resolves the reference at once when its global component exists, else keeps it.
void AddPendingReference(const PendingReference& ref);

bool IsDottedName(const QString& name);

} // namespace rl_filer

// Drops what a read holds on objects that are freed while it runs.
class TReader::Watcher : public rl_filer::TFreeWatcher {
public:
    using TFreeWatcher::TFreeWatcher;
};
