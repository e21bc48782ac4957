// The filer base that the writer and the reader share, and the helpers both use.

#include "platform/streaming/filer_p.h"

#include "platform/core/classcast.h"
#include "platform/core/lists.h"

#include <QScopeGuard>
#include <algorithm>

namespace rl_filer {

void InvalidValue() {
    throw EReadError(QStringLiteral("Invalid property value"));
}

void BadFormat() {
    throw EStreamFormatError(QStringLiteral("Invalid stream format"));
}

void TooDeep() {
    throw EStreamFormatError(QStringLiteral("Invalid stream format: too deeply nested"));
}

void ReadPastEnd() {
    throw EStreamFormatError(QStringLiteral("Stream read error"));
}

void WriteFailed() {
    throw EWriteError(QStringLiteral("Stream write error"));
}

// Takes its level back before throwing, so the refused entry does not stay counted; a writer fails
// with EWriteError, a reader with EStreamFormatError.
void NestGuard::Exceeded(bool writing) {
    --depth_;
    if (writing) WriteFailed();
    TooDeep();
}

void TFreeWatcher::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && onFree_) onFree_(component);
}

// Finds the two kinds by cast; a caller that already knows them can use the longer overload, whose
// static_casts rely on the flags being true of the instance.
void DefineAllProperties(TFiler* filer, TPersistent* instance) {
    DefineAllProperties(filer, instance, ClassCast<TComponent>(instance) != nullptr,
                        ClassCast<TStrings>(instance) != nullptr);
}

void DefineAllProperties(TFiler* filer, TPersistent* instance, bool isComponent, bool isStrings) {
    // A component placed at the origin of its designer (every one a report makes) writes no
    // place.
    if (isComponent && (!filer->Writing() || static_cast<TComponent*>(instance)->DesignInfo())) {
        auto* component = static_cast<TComponent*>(instance);
        // DesignInfo packs Left in the low 16 bits and Top in the high 16: 0x00200010 is Left 16,
        // Top 32. setHalf replaces one half and keeps the other. A Left of -1 is stored as 0xFFFF,
        // written as 65535 and masked back to the same bits on reading.
        auto half = [component](bool top) {
            auto info = static_cast<std::uint32_t>(component->DesignInfo());
            return top ? (info >> 16) : (info & 0xFFFFu);
        };
        auto setHalf = [component](bool top, std::int32_t value) {
            auto info = static_cast<std::uint32_t>(component->DesignInfo());
            auto v = static_cast<std::uint32_t>(value) & 0xFFFFu;
            info = top ? ((info & 0xFFFFu) | (v << 16)) : ((info & 0xFFFF0000u) | v);
            component->SetDesignInfo(static_cast<std::int32_t>(info));
        };
        for (bool top : {false, true}) {
            // With Left 0 and Top 32 just Top is written. A reader is offered both, as the
            // stream's entry may be either.
            if (filer->Writing() && half(top) == 0) continue;
            filer->DefineProperty(
                top ? QStringLiteral("Top") : QStringLiteral("Left"),
                [setHalf, top](TReader& r) { setHalf(top, r.ReadInteger()); },
                [half, top](TWriter& w) { w.WriteInteger(static_cast<std::int32_t>(half(top))); },
                half(top) != 0);
        }
    }
    // A list keeps its lines as "Strings", so a list property (a pick list, wrapped text)
    // comes back with its contents.
    auto* strings = isStrings ? static_cast<TStrings*>(instance) : nullptr;
    // Under Everything an empty list is offered too, with hasData false; reading an empty
    // "Strings" entry clears the list.
    if (strings && (!filer->Writing() || strings->Count() > 0 || filer->Everything)) {
        filer->DefineProperty(
            QStringLiteral("Strings"),
            [strings](TReader& r) {
                strings->BeginUpdate();
                // A read error may leave the loop early, and EndUpdate must still match
                // BeginUpdate.
                auto ended = qScopeGuard([strings] { strings->EndUpdate(); });
                strings->Clear();
                r.ReadListBegin();
                while (!r.EndOfList())
                    strings->Add(r.ReadString());
                r.ReadListEnd();
            },
            [strings](TWriter& w) {
                w.WriteListBegin();
                for (int i = 0; i < strings->Count(); ++i)
                    w.WriteString(strings->Get(i));
                w.WriteListEnd();
            },
            strings->Count() > 0);
    }
    // The object's own entries come after Left, Top and Strings.
    instance->DefineProperties(filer);
}

} // namespace rl_filer

// A request below 16 is raised to 16. The inline buffer serves sizes up to 4096; 4097 would go to
// the heap.
TFiler::TFiler(TStream& stream, int bufSize) : stream_(stream), bufSize_(std::max(bufSize, 16)) {
    if (bufSize_ > kInlineBuffer)
        heapBuffer_ = std::make_unique<char[]>(static_cast<size_t>(bufSize_));
    buffer_ = heapBuffer_ ? heapBuffer_.get() : inlineBuffer_.data();
}

TFiler::~TFiler() = default;

void TFiler::SetRoot(TComponent* root) {
    root_ = root;
    lookupRoot_ = root;
}
