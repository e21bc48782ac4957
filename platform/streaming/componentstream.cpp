/*
 * Stores and loads whole components through TWriter and TReader. Both work on the binary form;
 * text is converted to or from it in a TMemoryStream. A stream must be read by the counterpart of
 * the function that wrote it, since only the many-object form ends with a 0 byte.
 */
#include "platform/streaming/componentstream.h"

#include "platform/core/component.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "platform/streaming/textform.h"

void WriteComponentToStream(TStream& stream, TComponent* component, TStreamFormat format,
                            TComponent* root) {
    auto writeBinary = [&](TStream& target) {
        TWriter writer(target, 4096);
        // WriteRootComponent would make component its own root, so with another root the signature
        // and record are written separately.
        if (root && root != component) {
            writer.SetRoot(root);
            writer.WriteSignature();
            writer.WriteComponent(component);
        } else {
            writer.WriteRootComponent(component);
        }
        writer.FlushBuffer();
    };
    if (format == sfBinary) {
        writeBinary(stream);
        return;
    }
    TMemoryStream binary;
    writeBinary(binary);
    // Writing left the position at the end; the conversion has to start at the signature.
    binary.SetPosition(0);
    ObjectBinaryToText(binary, stream);
}

TComponent* ReadComponentFromStream(TStream& stream, TComponent* instance, TStreamFormat format) {
    if (format == sfBinary) {
        TReader reader(stream, 4096);
        return reader.ReadRootComponent(instance);
    }
    TMemoryStream binary;
    ObjectTextToBinary(stream, binary);
    binary.SetPosition(0);
    TReader reader(binary, 4096);
    return reader.ReadRootComponent(instance);
}

void WriteComponentsToStream(TStream& stream, TComponent* root,
                             const std::vector<TComponent*>& components) {
    TWriter writer(stream, 4096);
    writer.SetRoot(root);
    for (TComponent* c : components) {
        writer.WriteSignature();
        writer.WriteComponent(c);
    }
    // The 0 byte cannot be taken for another signature, which starts with "T"; an empty vector
    // gives this byte alone.
    writer.WriteListEnd();
    writer.FlushBuffer();
}

void ReadComponentsFromStream(TStream& stream, TComponent* owner, TComponent* parent,
                              const std::function<void(TComponent*)>& proc) {
    TReader reader(stream, 4096);
    reader.ReadComponents(owner, parent, proc);
}
