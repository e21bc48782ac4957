#pragma once
// Whole components to and from streams in either form, for the template store, the
// clipboard, undo and background printing.

#include <QString>
#include <functional>
#include <vector>

class TComponent;
class TStream;

enum TStreamFormat {
    sfBinary,
    sfText,
};

// The signature and one object record of component, named against root (the component
// itself when none); in text form, that record converted to text.
void WriteComponentToStream(TStream& stream, TComponent* component, TStreamFormat format = sfBinary,
                            TComponent* root = nullptr);
// Reads what WriteComponentToStream wrote into instance, or into a new object of the
// stored class (without owner) when instance is none.
TComponent* ReadComponentFromStream(TStream& stream, TComponent* instance = nullptr,
                                    TStreamFormat format = sfBinary);

// The many-object convention: signature and object for each component, then one 0 byte.
void WriteComponentsToStream(TStream& stream, TComponent* root,
                             const std::vector<TComponent*>& components);
// Reads a stream of the many-object convention; owner owns the new objects and is the
// root, parent (may be none) is their parent, proc is called with each top object.
void ReadComponentsFromStream(TStream& stream, TComponent* owner, TComponent* parent,
                              const std::function<void(TComponent*)>& proc);
