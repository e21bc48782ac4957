#pragma once
// The stored main window read into a plain owner, as the designer benchmarks start from it:
// the window's own properties and the classes of its controls are not the report's and are
// passed over.

#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "platform/streaming/textform.h"
#include "resources/forms/storedforms.h"

inline TComponent* ReadStoredForm() {
    TBytesStream input(StoredFormText(QStringLiteral("TFORM1")));
    TMemoryStream binary;
    ObjectTextToBinary(input, binary);
    binary.SetPosition(0);
    TComponent* form = NewObject<TComponent>(nullptr);
    TReader reader(binary);
    reader.OnError = [](TReader&, const QString&, bool& handled) { handled = true; };
    reader.ReadRootComponent(form);
    return form;
}
