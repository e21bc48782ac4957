// The text form: the converter to binary, then reading the result. Text that converts
// must reach a fixed point after one more trip through both converters.
#include "fuzz/fuzz_common.h"

#include "platform/core/exceptions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InitFuzzing();
    QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray binary;
    try {
        binary = FuzzTextToBinary(text);
    } catch (const Exception&) {
        return 0;
    }
    ReadAndRewrite(binary + '\0', size % 2 == 1);
    try {
        QByteArray second = FuzzTextToBinary(FuzzBinaryToText(binary));
        QByteArray third = FuzzTextToBinary(FuzzBinaryToText(second));
        if (second != third) {
            std::fprintf(stderr, "text round trip is not stable\n");
            std::abort();
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "converted text fails: %s\n", e.what());
        std::abort();
    }
    return 0;
}
