// Writes and reads a report-sized tree of 10,000 components in the binary and the text
// form and prints objects per second and megabytes per second for each step.
#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "platform/streaming/textform.h"
#include "tests/support/sample_classes.h"

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// Builds one tree in memory and times four steps on it: binary write, binary read, text write,
// text read. Each write step leaves its bytes in a local of main that the following read step
// takes as input, so a write has to run before its read. Seconds averages the rounds of a step,
// and Report turns that average into rates once all four steps are done.
constexpr int kBands = 50;
constexpr int kLabelsPerBand = 199; // with the bands, 10,000 components

TSampleRoot* BuildTree() {
    auto* root = NewObject<TSampleRoot>(nullptr);
    root->SetName(QStringLiteral("Form1"));
    for (int b = 0; b < kBands; ++b) {
        auto* band = NewObject<TSampleNode>(root);
        band->SetName(QStringLiteral("Band%1").arg(b));
        band->SetHeight(25000 + b);
        band->Extra = b + 1;
        for (int l = 0; l < kLabelsPerBand; ++l) {
            // The root owns the labels as well as the bands, so freeing the root is enough;
            // SetParentNode below only nests the label under its band.
            auto* label = NewObject<TSampleNode>(root);
            label->SetName(QStringLiteral("Label%1_%2").arg(b).arg(l));
            label->SetParentNode(band);
            label->SetCaption(QStringLiteral("Sales Trust Account Receipt %1").arg(l));
            label->SetWidth(40000 + l);
            label->SetHeight(4763);
            // Quarters from 0 to 49.5 are exact in a double.
            label->SetRatio(l * 0.25);
            label->SetMarks({smBold, smUnderline});
            label->Font()->SetName(QStringLiteral("Times New Roman"));
            label->Font()->SetSize(12);
            label->SetLink(band);
            label->SetOnClick(TNotifyEvent(root, &TSampleRoot::ButtonClick));
        }
    }
    return root;
}

// Average time of step; what it leaves in `keep` is freed outside the measure.
double Seconds(const std::function<void()>& step, int repeats,
               TOwned<TSampleRoot>* keep = nullptr) {
    double total = 0;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        step();
        std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        total += d.count();
        // Runs after the clock is read. Left to the next round, the old tree would be freed by the
        // step's own copy.reset and counted in its time.
        if (keep) keep->reset();
    }
    return total / repeats;
}

void Report(const char* what, double seconds, qint64 bytes) {
    // The root is left out: 50 * (199 + 1) = 10,000, so a step of 0.05 s shows as 200,000
    // objects/s.
    const double objects = kBands * (kLabelsPerBand + 1);
    std::printf("%-28s %8.1f ms %12.0f objects/s %8.1f MB/s\n", what, seconds * 1000,
                objects / seconds, bytes / seconds / 1e6);
}

} // namespace

int main() {
    RegisterSampleClasses();
    TOwned<TSampleRoot> tree(BuildTree());
    const int repeats = 5;

    TOwned<TSampleRoot> copy;
    QByteArray binary;
    double write = Seconds(
        [&] {
            TMemoryStream ms;
            WriteComponentToStream(ms, tree.get());
            // Each round overwrites the bytes; those of the last round are what the read step
            // parses.
            binary = ms.Bytes();
        },
        repeats);
    double read = Seconds(
        [&] {
            TBytesStream in(binary);
            // Creating the empty root is part of the measured time.
            copy.reset(NewObject<TSampleRoot>(nullptr));
            ReadComponentFromStream(in, copy.get());
        },
        repeats, &copy);

    QByteArray text;
    double writeText = Seconds(
        [&] {
            TMemoryStream ms;
            WriteComponentToStream(ms, tree.get(), sfText);
            text = ms.Bytes();
        },
        repeats);
    double readText = Seconds(
        [&] {
            TBytesStream in(text);
            copy.reset(NewObject<TSampleRoot>(nullptr));
            ReadComponentFromStream(in, copy.get(), sfText);
        },
        repeats, &copy);

    std::printf("tree: %d components, binary %lld bytes, text %lld bytes\n",
                kBands * (kLabelsPerBand + 1), static_cast<long long>(binary.size()),
                static_cast<long long>(text.size()));
    Report("write binary", write, binary.size());
    Report("read binary", read, binary.size());
    // The rate is taken over the text's size, not that of the binary form in between.
    Report("write text (via binary)", writeText, text.size());
    Report("read text (via binary)", readText, text.size());
    return 0;
}
