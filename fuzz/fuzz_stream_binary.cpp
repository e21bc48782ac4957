// The binary form as a user's template file: reader, single-object reading and the
// conversion to text must fail cleanly on anything.
#include "fuzz/fuzz_common.h"

#include "platform/core/component.h"
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InitFuzzing();
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ReadAndRewrite(bytes, size % 2 == 1);
    try {
        TBytesStream in(bytes);
        TOwned<TComponent> c(ReadComponentFromStream(in));
    } catch (const Exception&) {
    }
    try {
        QByteArray text = FuzzBinaryToText(bytes);
        FuzzTextToBinary(text);
    } catch (const Exception&) {
    }
    return 0;
}
