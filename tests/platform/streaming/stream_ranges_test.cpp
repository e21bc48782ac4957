// Numbers a stream holds are read only within what their property declares it takes: a
// value outside the range, or no finite number, is an error of the read where the value
// stands, refused in the words the program gives (the library's, once it is started) and
// handled as any other faulty property: dropped when the error hook says so, else the end of
// the read. An identifier that names no value of its enumeration is refused the same way.

#include "platform/core/classes.h"
#include "platform/streaming/filer.h"
#include "tests/platform/streaming/stream_test_util.h"
#include "tests/support/sample_classes.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

// A node whose numbers declare what they take, beside numbers that declare nothing.
class TRangedNode : public TComponent {
    RL_CLASS(TRangedNode, TComponent)
public:
    explicit TRangedNode(TComponent* owner) : TComponent(owner) {}
    int Size() const { return size_; }
    void SetSize(int v) { size_ = v; }
    float Weight() const { return weight_; }
    void SetWeight(float v) { weight_ = v; }
    double Ratio() const { return ratio_; }
    void SetRatio(double v) { ratio_ = v; }
    float Scale() const { return scale_; }
    void SetScale(float v) { scale_ = v; }
    std::int64_t Big() const { return big_; }
    void SetBig(std::int64_t v) { big_ = v; }
    int Count() const { return count_; }
    void SetCount(int v) { count_ = v; }
    // The largest Count this node takes hangs on its Size.
    TValueRange CountRange() const { return {0, static_cast<double>(size_)}; }
    int Side() const { return side_; }

protected:
    void DefineProperties(TFiler* filer) override {
        inherited::DefineProperties(filer);
        filer->DefineProperty(
            QStringLiteral("Side"),
            [this](TReader& reader) {
                side_ = reader.ReadIdentOf({"sdLeft", "sdRight"});
            },
            nullptr, false);
    }

private:
    int size_ = 10;
    float weight_ = 1;
    double ratio_ = 0.5;
    float scale_ = 2;
    std::int64_t big_ = 3;
    int count_ = 0;
    int side_ = -1;
};

RL_DEFINE_CLASS(TRangedNode) {
    b.Property("Size", &TRangedNode::Size, &TRangedNode::SetSize).Default(10).Range(1, 100);
    b.Property("Weight", &TRangedNode::Weight, &TRangedNode::SetWeight).Range(0, 72);
    b.Property("Ratio", &TRangedNode::Ratio, &TRangedNode::SetRatio);
    b.Property("Scale", &TRangedNode::Scale, &TRangedNode::SetScale);
    b.Property("Big", &TRangedNode::Big, &TRangedNode::SetBig).Range(-5, 5);
    b.Property("Count", &TRangedNode::Count, &TRangedNode::SetCount)
        .Default(0)
        .Range(&TRangedNode::CountRange);
}

namespace {

class StreamRanges : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterSampleClasses();
        RegisterClass(TRangedNode::StaticClass());
    }

    // Reads the node's entries into a fresh root; every error offered is noted and answered.
    QString Read(const QByteArray& entries, bool handle) {
        errors.clear();
        root.reset(NewObject<TSampleRoot>(nullptr));
        const QByteArray text = "object Form1: TSampleRoot\r\n"
                                "  object A: TRangedNode\r\n" +
                                entries +
                                "    Ratio = 0.25\r\n"
                                "  end\r\n"
                                "end\r\n";
        return ReadNotingErrors(root.get(), text, handle, errors);
    }
    TRangedNode* Node() const {
        return dynamic_cast<TRangedNode*>(root->FindComponent(QStringLiteral("A")));
    }

    TOwned<TSampleRoot> root;
    QStringList errors;
};

struct Refused {
    const char* Entry;
    const char* Message;
};

TEST_F(StreamRanges, ANumberOutsideItsRangeIsAFaultOfTheRead) {
    const Refused cases[] = {
        {"Size = 0", "Error reading A.Size: Size must lie between 1 and 100."},
        {"Size = -100", "Error reading A.Size: Size must lie between 1 and 100."},
        {"Size = 2147483647", "Error reading A.Size: Size must lie between 1 and 100."},
        {"Weight = 1e4000", "Error reading A.Weight: Weight must lie between 0 and 72."},
        {"Weight = -5", "Error reading A.Weight: Weight must lie between 0 and 72."},
        {"Weight = 72.5", "Error reading A.Weight: Weight must lie between 0 and 72."},
        {"Big = 6", "Error reading A.Big: Big must lie between -5 and 5."},
        // A range that hangs on the node: its Size read before.
        {"Size = 4\r\n    Count = 5", "Error reading A.Count: Count must lie between 0 and 4."},
        // Numbers that declare no range are still finite, a Single's within what it holds.
        {"Ratio = 1e4000", "Error reading A.Ratio: Invalid property value"},
        {"Scale = 1e300", "Error reading A.Scale: Invalid property value"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.Entry);
        const QByteArray entries = QByteArray("    ") + c.Entry + "\r\n";
        EXPECT_EQ(Read(entries, true), QString());
        EXPECT_EQ(errors, QStringList{QString::fromLatin1(c.Message)});
        ASSERT_NE(Node(), nullptr);
        // Dropped: the node keeps what it had, and the entry after it is read.
        EXPECT_EQ(Node()->Weight(), 1.0f);
        EXPECT_EQ(Node()->Scale(), 2.0f);
        EXPECT_EQ(Node()->Big(), 3);
        EXPECT_EQ(Node()->Count(), 0);
        EXPECT_EQ(Node()->Ratio(), 0.25);

        EXPECT_EQ(Read(entries, false), QString::fromLatin1(c.Message));
    }
}

TEST_F(StreamRanges, NumbersWithinTheirRangesAreRead) {
    EXPECT_EQ(Read("    Size = 100\r\n    Weight = 72\r\n    Big = -5\r\n    Count = 100\r\n"
                   "    Scale = 3.5\r\n",
                   false),
              QString());
    EXPECT_TRUE(errors.isEmpty());
    ASSERT_NE(Node(), nullptr);
    EXPECT_EQ(Node()->Size(), 100);
    EXPECT_EQ(Node()->Weight(), 72.0f);
    EXPECT_EQ(Node()->Big(), -5);
    EXPECT_EQ(Node()->Count(), 100);
    EXPECT_EQ(Node()->Scale(), 3.5f);
}

// The refusal is told where the value stands, and in the words the program puts in place.
TEST_F(StreamRanges, TheRefusalNamesThePlaceInTheProgramsWords) {
    SetRangeRefusalText([](const QString& name, const TValueRange& range) {
        return QStringLiteral("%1 outside %2..%3").arg(name).arg(range.Least).arg(range.Most);
    });
    auto restore = qScopeGuard([] { SetRangeRefusalText(nullptr); });
    const QByteArray text = "object Form1: TSampleRoot\r\n"
                            "  object A: TRangedNode\r\n"
                            "    Size = 500\r\n"
                            "  end\r\n"
                            "end\r\n";
    const QByteArray bytes = TextToBinary(text);
    TBytesStream in(bytes);
    TReader reader(in);
    root.reset(NewObject<TSampleRoot>(nullptr));
    QString message;
    qint64 at = -1;
    reader.OnError = [&](TReader& r, const QString& m, bool& handled) {
        message = m;
        at = r.ErrorPosition();
        handled = true;
    };
    reader.ReadRootComponent(root.get());
    EXPECT_EQ(message, QStringLiteral("Error reading A.Size: Size outside 1..100"));
    EXPECT_EQ(at, bytes.indexOf("\x04Size") + 5);
}

// An older value read by its names takes only those names (without regard to case), as a
// published enumeration does.
TEST_F(StreamRanges, AnIdentifierThatNamesNoValueIsRefused) {
    EXPECT_EQ(Read("    Side = SDRIGHT\r\n", false), QString());
    ASSERT_NE(Node(), nullptr);
    EXPECT_EQ(Node()->Side(), 1);
    EXPECT_EQ(Read("    Side = sdNowhere\r\n", true), QString());
    EXPECT_EQ(errors, QStringList{QStringLiteral("Error reading A.Side: Invalid property value")});
    EXPECT_EQ(Node()->Side(), -1);
    EXPECT_EQ(Node()->Ratio(), 0.25);
}

} // namespace
