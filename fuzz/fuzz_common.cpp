/*
 * Helpers shared by the stream fuzz targets, which push arbitrary bytes through the component
 * reader and the converters between binary and text. Input that cannot be read ends the check
 * quietly, but input that was read and then fails to write or read again aborts the process, so
 * that the fuzzer records it. InitFuzzing comes first, because reading needs the sample classes
 * registered.
 */
#include "fuzz/fuzz_common.h"

#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "platform/streaming/filer.h"
#include "platform/streaming/textform.h"
#include "tests/support/sample_classes.h"

#include <cstdio>
#include <cstdlib>

// The initializer of the static runs once per process, so calling this for each input costs next
// to nothing.
void InitFuzzing() {
    static bool done = [] {
        RegisterSampleClasses();
        return true;
    }();
    (void)done;
}

namespace {
[[noreturn]] void Fail(const char* what, const QString& message) {
    std::fprintf(stderr, "%s: %s\n", what, message.toUtf8().constData());
    std::abort();
}
} // namespace

void ReadAndRewrite(const QByteArray& binary, bool handleErrors) {
    TOwned<TSampleRoot> root(NewObject<TSampleRoot>(nullptr));
    root->SetName(QStringLiteral("FuzzRoot"));
    {
        TBytesStream in(binary);
        TReader reader(in, 64);
        if (handleErrors)
            reader.OnError = [](TReader&, const QString&, bool& handled) { handled = true; };
        try {
            reader.ReadComponents(root.get(), nullptr, nullptr);
        } catch (const Exception&) {
            // A refused stream is an expected result here, whatever part of it was already read.
            return;
        }
    }
    // What was read must write and read back without error.
    TMemoryStream out;
    std::vector<TComponent*> tops;
    root->GetChildren([&](TComponent* c) { tops.push_back(c); }, root.get());
    try {
        WriteComponentsToStream(out, root.get(), tops);
    } catch (const Exception& e) {
        Fail("rewrite failed", e.Message());
    }
    TOwned<TSampleRoot> copy(NewObject<TSampleRoot>(nullptr));
    copy->SetName(QStringLiteral("FuzzRoot"));
    try {
        // Writing left the position at the end; without the rewind the read would start past the
        // data.
        out.SetPosition(0);
        ReadComponentsFromStream(out, copy.get(), nullptr, nullptr);
    } catch (const Exception& e) {
        Fail("reading the rewrite failed", e.Message());
    }
}

QByteArray FuzzBinaryToText(const QByteArray& binary) {
    TBytesStream in(binary);
    TMemoryStream out;
    ObjectBinaryToText(in, out);
    return out.Bytes();
}

QByteArray FuzzTextToBinary(const QByteArray& text) {
    TBytesStream in(text);
    TMemoryStream out;
    ObjectTextToBinary(in, out);
    return out.Bytes();
}
