// Reading objects from the component stream: property entries, collections, object
// records with error recovery, the fix-ups of references and the after-load calls.

#include "platform/core/classes.h"
#include "platform/core/collection.h"
#include "platform/core/streams.h"
#include "platform/core/threads.h"
#include "platform/streaming/cp1252.h"
#include "platform/streaming/filer_p.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace rl_filer;

namespace {

// After a failed read an object this read did not make is as the read found it: no longer
// reading, and loading only when it was before.
void LeaveLoading(TComponent* component, bool wasLoading) {
    // csReading goes whatever wasLoading says, because the read that set it is over. csLoading may
    // belong to an outer load that is still running, and then it has to stay.
    component->ExcludeState(csReading);
    if (!wasLoading) component->ExcludeState(csLoading);
}

// A number a property holds is one its setter takes: within the range the property declares,
// and finite (a Single's too). Anything else is damage, refused where the value stands.
void CheckNumber(const TPersistent* instance, const TPropInfo* prop, double value) {
    TValueRange range;
    // RangeFn is handed the instance, so the limits can differ from one object to another. NaN and
    // the infinities fail isfinite before Holds is asked.
    if (prop->RangeFn) {
        range = prop->RangeFn(instance);
        if (std::isfinite(value) && range.Holds(value)) return;
        throw EReadError(RangeRefusalText(prop->Name, range));
    }
    // Without a declared range an integer passes as it is; the rest of the test concerns
    // floating-point properties.
    if (prop->Kind() != tkFloat) return;
    // A value such as 1e39 is finite as a double but beyond FLT_MAX (about 3.4e38), so it is
    // refused for a Single property and accepted for a Double one.
    if (!std::isfinite(value) ||
        (prop->PropType->FloatType == ftSingle && std::fabs(value) > FLT_MAX))
        InvalidValue();
}

} // namespace

void TReader::DropFixupsOf(const TCollection* collection) {
    // Entries are blanked, not erased; FixupReferences skips those whose instance is null. An
    // entry blanked earlier gives a null cast here and is passed over.
    for (Fixup& f : fixups_) {
        auto* item = dynamic_cast<TCollectionItem*>(f.instance);
        if (item && item->Collection() == collection) f.instance = nullptr;
    }
}

void TReader::ReadCollection(TCollection* collection) {
    NestGuard guard(depth_, false);
    collection->BeginUpdate();
    // Balances BeginUpdate when reading an item throws.
    auto endUpdate = qScopeGuard([collection] { collection->EndUpdate(); });
    // An empty list leaves the items the collection already has, unless Everything is set. A list
    // with at least one item replaces them.
    if (!EndOfList() || Everything) {
        // Items about to go must not be fixed up later.
        DropFixupsOf(collection);
        collection->Clear();
    }
    while (!EndOfList()) {
        // An item may carry a number before its property list. It is read only to get past it:
        // items are added in stream order.
        if (IsIntTag(NextValue())) ReadInteger();
        TCollectionItem* item = collection->Add();
        CheckValue(vaList);
        while (!EndOfList())
            ReadProperty(item);
        // EndOfList only looks at the end mark, so it has to be stepped over by hand. This one
        // closes the item, the one after the loop closes the collection.
        ++bufPos_;
    }
    ++bufPos_;
    // The owner's update may fail too: let it fail here, not in the guard.
    endUpdate.dismiss();
    collection->EndUpdate();
}

TMethod TReader::FindMethod(TComponent* root, const QString& methodName) {
    TMethod method;
    if (root) method = root->ClassType()->MethodAddress(root, methodName);
    // The hook gets the lookup's result in both arguments and may fill in the method, clear the
    // error, or both. If it clears the error alone, an unassigned method is returned, which
    // ReadPropValue lets through.
    bool error = !method.Assigned();
    if (error && OnFindMethod) OnFindMethod(*this, methodName, method, error);
    if (error) InvalidValue();
    return method;
}

void TReader::DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc&,
                             bool) {
    // DefineAllProperties leads here for the names an object defines itself. Only the entry being
    // read is accepted, in any letter case, and only once, so a second definition of the same name
    // can't read on into the next entry.
    if (definedDone_ || !readData || name.compare(definedName_, Qt::CaseInsensitive) != 0) return;
    definedDone_ = true;
    readData(*this);
}

void TReader::DefineBinaryProperty(const QString& name, const TStreamProc& readData,
                                   const TStreamProc&, bool) {
    if (definedDone_ || !readData || name.compare(definedName_, Qt::CaseInsensitive) != 0) return;
    definedDone_ = true;
    // The whole value is taken from the stream before the handler sees it. A handler that reads
    // too little of its bytes therefore leaves this reader at the right place.
    TBytesStream data(ReadBinary());
    readData(data);
}

void TReader::SetRoot(TComponent* root) {
    TFiler::SetRoot(root);
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo* prop) {
    const TTypeInfo* type = prop->PropType;
    // A read-only property is accepted only when it already holds a sub-component. The refusal
    // comes before any byte of the value is read, and ReadProperty then skips the value if the
    // error is handled.
    if (prop->IsReadOnly()) {
        bool sub = false;
        if (prop->Kind() == tkClass) {
            auto* c = dynamic_cast<TComponent*>(GetObjectProp(instance, prop));
            sub = c && c->ComponentStyle().Contains(csSubComponent);
        }
        if (!sub) throw EReadError(QStringLiteral("Property is read-only"));
    }
    switch (prop->Kind()) {
    case tkInteger: {
        if (NextValue() == vaIdent) {
            QString ident = ReadIdent();
            std::int64_t v = 0;
            if (!type->IdentToInt || !type->IdentToInt(ident, v)) InvalidValue();
            SetOrdProp(instance, prop, v);
        } else {
            const std::int32_t v = ReadInteger();
            CheckNumber(instance, prop, v);
            SetOrdProp(instance, prop, v);
        }
        return;
    }
    case tkChar:
    case tkWChar: {
        QChar c = ReadChar();
        // A one-byte character is stored by its code in code page 1252, not by its Unicode value:
        // the euro sign, U+20AC, is stored as 0x80.
        if (type->OrdType == otUByte) {
            QByteArray b = StringToCp1252(QString(c));
            SetOrdProp(instance, prop, static_cast<std::uint8_t>(b.at(0)));
        } else {
            SetOrdProp(instance, prop, c.unicode());
        }
        return;
    }
    case tkEnumeration: {
        std::int64_t v = type->EnumValue(ReadIdent());
        if (v < 0) InvalidValue();
        SetOrdProp(instance, prop, v);
        return;
    }
    case tkSet: {
        std::uint32_t bits = 0;
        // Each element sets the bit of its ordinal: elements with the values 0 and 3 give 1 | 8 =
        // 9. The mask has 32 bits, so an ordinal above 31 is refused before the shift, which would
        // be undefined from 32 on. An unknown name comes back negative and is refused too.
        for (const QString& name : ReadSet()) {
            std::int64_t v = type->CompType ? type->CompType->EnumValue(name) : -1;
            if (v < 0 || v > 31) InvalidValue();
            bits |= std::uint32_t{1} << v;
        }
        SetOrdProp(instance, prop, bits);
        return;
    }
    case tkFloat: {
        const double v = ReadFloat();
        CheckNumber(instance, prop, v);
        SetFloatProp(instance, prop, v);
        return;
    }
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
        SetStrProp(instance, prop, ReadString());
        return;
    case tkInt64: {
        const std::int64_t v = ReadInt64();
        CheckNumber(instance, prop, static_cast<double>(v));
        SetOrdProp(instance, prop, v);
        return;
    }
    case tkClass: {
        TValueType t = NextValue();
        if (t == vaNil) {
            ++bufPos_;
            SetObjectProp(instance, prop, nullptr);
        } else if (t == vaCollection) {
            ++bufPos_;
            // The collection must already exist on the instance. It is filled in place and never
            // created or replaced here.
            auto* collection = dynamic_cast<TCollection*>(GetObjectProp(instance, prop));
            if (!collection) InvalidValue();
            ReadCollection(collection);
        } else {
            QString name = ReadIdent();
            // The named object may come later in the stream, so only the name is kept, and
            // FixupReferences looks it up when everything is read. current_ goes along so that
            // Forget can also drop the entry when the instance is a part of that component.
            fixups_.push_back({instance, prop, name, current_});
        }
        return;
    }
    case tkMethod: {
        if (NextValue() == vaNil) {
            ++bufPos_;
            SetMethodProp(instance, prop, TMethod{});
            return;
        }
        TMethod method = FindMethod(root_, ReadIdent());
        // A handler with another signature would be called with the wrong arguments, so it is
        // refused. An unassigned method has no signature to compare.
        if (method.Assigned() && method.Signature != type->Signature) InvalidValue();
        SetMethodProp(instance, prop, method);
        return;
    }
    case tkVariant:
        SetVariantProp(instance, prop, ReadVariant());
        return;
    default:
        InvalidValue();
    }
}

void TReader::ReadPropertyInner(TPersistent* instance, const QString& path) {
    QStringList steps = path.split(QLatin1Char('.'));
    TPersistent* target = instance;
    // The loop walks all steps but the last. For "Font.Size" it runs once, moves target to the
    // object held by Font, and leaves Size to be read below. A plain name has one step and skips
    // the loop.
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        const TPropInfo* p = target->ClassType()->FindProperty(steps[i]);
        if (!p) throw EReadError(QStringLiteral("Property %1 does not exist").arg(steps[i]));
        auto* next =
            p->Kind() == tkClass ? dynamic_cast<TPersistent*>(GetObjectProp(target, p)) : nullptr;
        // A step that is not an object, or whose object is nil, has nothing to go on from.
        if (!next) throw EReadError(QStringLiteral("Invalid property path"));
        target = next;
    }
    const QString& last = steps.back();
    // A declared property comes before a defined one of the same name.
    if (const TPropInfo* prop = target->ClassType()->FindProperty(last)) {
        ReadPropValue(target, prop);
        return;
    }
    bool done;
    {
        // A defined value may read a sub-object whose own entries are offered in turn.
        QScopedValueRollback name(definedName_, last);
        QScopedValueRollback offered(definedDone_, false);
        DefineAllProperties(this, target);
        done = definedDone_;
    }
    if (!done) throw EReadError(QStringLiteral("Property %1 does not exist").arg(last));
}

bool TReader::OfferError(const QString& message) {
    // Without a handler the error counts as not handled, so callers rethrow.
    bool handled = false;
    if (OnError) OnError(*this, message, handled);
    return handled;
}

void TReader::ReadProperty(TPersistent* instance) {
    QString path = ReadStr();
    // Taken after the name and before the value: this is both the position reported for a fault
    // and the place to skip from once the error is handled.
    qint64 valueStart = Position();
    propPath_ = path;
    declined_ = false;
    try {
        ReadPropertyInner(instance, path);
    } catch (Exception& e) {
        // A failure that one level below already offered and was refused passes on as is.
        if (declined_) throw;
        // A fault of the value is told where the value starts.
        NoteErrorPosition(valueStart);
        // The object as the stream names it: a set-name hook may have renamed it for now.
        auto* component = dynamic_cast<TComponent*>(instance);
        QString objectName = component == current_ && !currentName_.isEmpty() ? currentName_
                             : component && !component->Name().isEmpty()      ? component->Name()
                                                                         : instance->ClassName();
        QString message = QStringLiteral("Error reading %1%2%3: %4")
                              .arg(objectName, QStringLiteral("."), path, e.Message());
        // The exception is caught by reference, so the rethrow below carries the longer message.
        e.SetMessage(message);
        // A format error is not offered to the handler, since the bytes can no longer be relied on
        // to show where the value ends. For other errors declined_ keeps the enclosing entries
        // from adding their own prefix and asking the handler again.
        if (dynamic_cast<EStreamFormatError*>(&e) || !OfferError(message)) {
            declined_ = true;
            throw;
        }
        // Handled: drop the entry, whatever part of its value was read.
        errorPosition_ = -1;
        SetPosition(valueStart);
        SkipValue();
    }
}

void TReader::ReadProperties(TPersistent* instance) {
    while (!EndOfList())
        ReadProperty(instance);
    ++bufPos_;
}

TClass TReader::FindComponentClass(const QString& className) const {
    TClass componentClass = TComponent::StaticClass();
    if (root_) {
        // The classes of the root's own object properties are searched first, so a class used
        // there is found without asking GetClass. Abstract ones are passed over because the result
        // is going to be created.
        for (const TPropInfo* p : root_->ClassType()->Properties()) {
            if (p->Kind() != tkClass) continue;
            TClass c = p->PropType->ClassType();
            if (c && c->ClassName().compare(className, Qt::CaseInsensitive) == 0 &&
                c->InheritsFrom(componentClass) && !c->IsAbstract())
                return c;
        }
    }
    TClass c = GetClass(className);
    if (!c || !c->InheritsFrom(componentClass))
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
    return c;
}

void TReader::NoteErrorPosition(qint64 position) {
    // The first position noted wins. The innermost handler runs first, so the outer ones on the
    // way up don't replace the exact place with a vaguer one. Handling an error sets the field
    // back to -1.
    if (errorPosition_ < 0) errorPosition_ = position;
}

void TReader::FreeCreated() {
    // The last made first: an object's owner may free it along with itself.
    while (!created_.empty()) {
        TComponent* component = created_.back();
        // The entry leaves the list before Free runs. If Free takes other created objects along,
        // the watcher calls Forget, which nulls their entries, and nothing is freed twice.
        created_.pop_back();
        if (component) component->Free();
    }
}

void TReader::Forget(TComponent* component) {
    // Pointers are nulled in place because FixupReferences and CallLoaded may be walking these
    // lists by index when an object goes. Erasing would shift entries under them.
    std::replace(loaded_.begin(), loaded_.end(), component, static_cast<TComponent*>(nullptr));
    std::replace(created_.begin(), created_.end(), component, static_cast<TComponent*>(nullptr));
    for (Fixup& f : fixups_)
        if (f.component == component || f.instance == component) f.instance = nullptr;
    if (current_ == component) current_ = nullptr;
}

void TReader::ReadDataInner(TComponent* instance) {
    // A record's data is two lists, first the properties and then the child records, each with its
    // own end mark.
    while (!EndOfList())
        ReadProperty(instance);
    ++bufPos_;
    // Asked only after the properties are read. Both rollbacks put the outer parent and owner back
    // when this object's children are done, also on an exception.
    QScopedValueRollback parent(parent_, instance->GetChildParent());
    TComponent* childOwner = instance->GetChildOwner();
    QScopedValueRollback owner(owner_, childOwner ? childOwner : root_);
    // Ignored children still have to be stepped over, or the next record would be looked for in
    // the middle of this one.
    if (IgnoreChildren) {
        while (!EndOfList())
            SkipComponent(true);
    } else {
        while (!EndOfList())
            ReadComponent(nullptr);
    }
    ++bufPos_;
}

TComponent* TReader::ReadComponent(TComponent* component) {
    NestGuard guard(depth_, false);
    // Before the prefix, so a fault in making the object is reported at the start of its record.
    const qint64 recordStart = Position();
    int flags, childPos;
    ReadPrefix(flags, childPos);
    QString className = ReadStr();
    QString name = ReadStr();
    if (!watcher_) watcher_.reset(NewObject<Watcher>([this](TComponent* gone) { Forget(gone); }));

    TComponent* result = component;
    bool created = false;
    bool wasLoading = false;
    try {
        // There are three ways to an object: the caller passes one in, an inherited record names
        // one the owner already has, or a new one is created. Only the last is freed here on
        // failure.
        if (!result && (flags & ffInherited)) {
            result = owner_ ? owner_->FindComponent(name) : nullptr;
            if (!result) throw EReadError(QStringLiteral("Ancestor for '%1' not found").arg(name));
        } else if (!result) {
            TClass cls = FindComponentClass(className);
            result = dynamic_cast<TComponent*>(cls->Create(owner_));
            if (!result) throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
            created = true;
            // From here on the object may be freed by a hook, a setter or its owner. The
            // notification lets Forget clear the pointers this reader holds to it.
            watcher_->FreeNotification(result);
            created_.push_back(result);
        }
        // Has to be read before csLoading is set below, or the old state would be lost.
        wasLoading = result->IsLoading();
        result->IncludeState(csLoading);
        result->IncludeState(csReading);
        if (!(flags & ffInherited)) {
            QString newName = name;
            if (OnSetName) OnSetName(*this, result, newName);
            // An object read again keeps its name without telling anyone of a change.
            if (result->Name() != newName) result->SetName(newName);
        }
    } catch (EStreamFormatError&) {
        NoteErrorPosition(Position());
        if (created)
            result->Free();
        else if (result)
            LeaveLoading(result, wasLoading);
        throw;
    } catch (Exception& e) {
        // The object could not be made: the fault is its record.
        NoteErrorPosition(recordStart);
        // Free reaches Forget through the watcher, so the entry in created_ is nulled and
        // FreeCreated won't free the object a second time.
        if (created)
            result->Free();
        else if (result)
            LeaveLoading(result, wasLoading);
        // The prefix and both names are already read, so only the rest of the record is skipped.
        // This comes before the handler is asked, so a handled error leaves the stream at the next
        // record.
        SkipComponent(false);
        if (!OfferError(e.Message())) throw;
        errorPosition_ = -1;
        return nullptr;
    }

    QScopedValueRollback current(current_, result);
    QScopedValueRollback currentName(currentName_, name);
    try {
        if (parent_) {
            // An inherited record names an existing object, which may be the parent's own
            // ancestor: a cycle in the tree would never end.
            int steps = 0;
            // The step limit ends the walk even if the parent chain is already a loop that does
            // not contain result.
            for (TComponent* p = parent_; p && steps < 100000; p = p->GetParentComponent(), ++steps)
                if (p == result) BadFormat();
            result->SetParentComponent(parent_);
        }
        if (flags & ffInline) result->SetInline(true);
        result->ReadState(*this);
        ReadDataInner(result);
        // Only csReading ends here. Loaded runs for all objects together once the references are
        // set.
        result->ExcludeState(csReading);
        if ((flags & ffChildPos) && parent_) parent_->SetChildOrder(result, childPos);
    } catch (...) {
        NoteErrorPosition(Position());
        if (created)
            result->Free();
        else
            LeaveLoading(result, wasLoading);
        throw;
    }
    if (created || std::find(loaded_.begin(), loaded_.end(), result) == loaded_.end())
        loaded_.push_back(result);
    // Children were added to loaded_ while ReadDataInner ran, so they stand before their parent
    // and get Loaded first. An existing object read twice is listed once.
    return result;
}

void TReader::FixupReferences() {
    // By index: a setter may free objects, which clears their entries.
    for (size_t i = 0; i < fixups_.size(); ++i) {
        // A copy, because the calls below may free objects and so change the entry in the list.
        Fixup f = fixups_[i];
        if (!f.instance) continue;
        QString name = f.name;
        if (OnReferenceName) OnReferenceName(*this, name);
        TComponent* target = FindNestedComponent(root_, name);
        if (target) {
            SetObjectProp(f.instance, f.prop, target);
        } else if (IsDottedName(name)) {
            AddPendingReference({f.instance, f.prop, name, f.component ? f.component : root_});
        } else {
            SetObjectProp(f.instance, f.prop, nullptr);
        }
    }
    fixups_.clear();
}

void TReader::CallLoaded() {
    // Loaded may free other objects. Forget nulls their entries, and the index stays valid.
    for (size_t i = 0; i < loaded_.size(); ++i)
        if (TComponent* c = loaded_[i]) c->Loaded();
}

void TReader::BeginRead() {
    fixups_.clear();
    loaded_.clear();
    created_.clear();
    declined_ = false;
    errorPosition_ = -1;
}

void TReader::EndRead(bool success) {
    // Loaded does not run after a failure, but nothing read stays loading for good.
    if (!success) {
        // Counts only if no handler further in has noted a more exact place.
        NoteErrorPosition(Position());
        // The order matters: freeing the created objects nulls their entries in loaded_, so the
        // loop below touches only objects that existed before. The watcher has to live until that
        // is done.
        FreeCreated();
        for (TComponent* c : loaded_)
            if (c) LeaveLoading(c, false);
    }
    fixups_.clear();
    loaded_.clear();
    created_.clear();
    if (watcher_) {
        watcher_->Stop();
        watcher_.reset();
    }
}

void TReader::ReadComponentList(const std::function<void()>& readOne) {
    BeginRead();
    try {
        while (!EndOfList())
            readOne();
        ++bufPos_;
        // References wait until the whole list is read, so a component can name one that comes
        // after it. Loaded comes last and sees them set.
        FixupReferences();
        CallLoaded();
        EndRead(true);
    } catch (...) {
        EndRead(false);
        throw;
    }
}

void TReader::ReadComponents(TComponent* owner, TComponent* parent,
                             const std::function<void(TComponent*)>& proc) {
    TNameSpaceWriteLock nameLock;
    SetRoot(owner);
    owner_ = owner;
    parent_ = parent;
    ReadComponentList([&] {
        // In this list each component has a signature of its own.
        ReadSignature();
        TComponent* c = ReadComponent(nullptr);
        // c is null when the object could not be made and the error was handled.
        if (c && proc) proc(c);
    });
}

void TReader::ReadIntoComponents(TComponent* root,
                                 const std::function<TComponent*(const QString&)>& find) {
    TNameSpaceWriteLock nameLock;
    SetRoot(root);
    owner_ = root;
    parent_ = nullptr;
    // Only the properties of the listed components are applied; their children are skipped.
    QScopedValueRollback children(IgnoreChildren, true);
    ReadComponentList([&] {
        // The record's header is read just to learn the name. Going back to the start lets
        // ReadComponent or SkipComponent take the record from its prefix.
        const qint64 start = Position();
        int flags, childPos;
        ReadPrefix(flags, childPos);
        ReadStr();
        const QString name = ReadStr();
        SetPosition(start);
        if (TComponent* component = find(name))
            ReadComponent(component);
        else
            SkipComponent(true);
    });
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
    TNameSpaceWriteLock nameLock;
    BeginRead();
    ReadSignature();
    int flags, childPos;
    ReadPrefix(flags, childPos);
    QString className = ReadStr();
    QString name = ReadStr();
    bool created = false;
    bool wasLoading = root && root->IsLoading();
    if (!root) {
        TClass cls = GetClass(className);
        if (!cls || !cls->InheritsFrom(TComponent::StaticClass()))
            throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
        root = dynamic_cast<TComponent*>(cls->Create(nullptr));
        if (!root) throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
        created = true;
    }
    try {
        SetRoot(root);
        owner_ = root;
        parent_ = nullptr;
        current_ = root;
        currentName_ = name;
        root->IncludeState(csLoading);
        root->IncludeState(csReading);
        QString newName = name;
        if (OnSetName) OnSetName(*this, root, newName);
        // A top-level name must not clash with another window's.
        QString unique = newName;
        // The suffix is added to the wanted name, not to the last try: with Form1 and Form1_1
        // taken, the next tries are Form1_1 and then Form1_2. An empty name is left empty, and
        // root itself is no clash when it is read again.
        for (int i = 1; !unique.isEmpty(); ++i) {
            TComponent* other = FindGlobalComponent(unique);
            if (!other || other == root) break;
            unique = QStringLiteral("%1_%2").arg(newName).arg(i);
        }
        root->SetName(unique);
        root->ReadState(*this);
        ReadDataInner(root);
        root->ExcludeState(csReading);
        // Added after its children, so the root's Loaded runs last.
        loaded_.push_back(root);
        FixupReferences();
        CallLoaded();
        EndRead(true);
    } catch (...) {
        // Frees the created children first, while the root still exists. The root is not in
        // created_, so it is freed separately below.
        EndRead(false);
        if (created)
            root->Free();
        else
            LeaveLoading(root, wasLoading);
        throw;
    }
    return root;
}
