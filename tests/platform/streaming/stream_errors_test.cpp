/*
 * Feeds faulty forms to TReader and to the converters between text and binary, and pins the
 * message, what is skipped and what is still read. Forms are mostly written as text, turned into
 * binary and read into a TSampleRoot. A fault inside an intact stream is offered to the OnError
 * hook: if the hook marks it handled, reading goes on behind the faulty entry, otherwise it ends
 * with that message. Damage to the stream's own structure is not offered, since the reader can no
 * longer tell where the next entry starts.
 */
#include "platform/core/classes.h"
#include "platform/streaming/filer.h"
#include "tests/platform/streaming/stream_test_util.h"
#include "tests/support/sample_classes.h"

#include "rl_test_data.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Holds the root and the messages of the latest Read. The next Read replaces both, so pointers
// obtained from Node should not be kept across it.
class StreamErrors : public ::testing::Test {
protected:
    // The reader makes objects from the class names in the stream, so the sample classes have to
    // be registered before the first test; once is enough for the whole suite.
    static void SetUpTestSuite() { RegisterSampleClasses(); }

    // Reads text into a fresh root; errors offered to the hook are collected and answered.
    QString Read(const QByteArray& text, bool handle) {
        errors.clear();
        root.reset(NewObject<TSampleRoot>(nullptr));
        // The result is empty when the form was read to its end, otherwise the message that ended
        // the read. The messages offered to the hook are in errors in both cases.
        return ReadNotingErrors(root.get(), text, handle, errors);
    }
    // Null when no component has the name or it is of another class, so callers check before they
    // use it.
    TSampleNode* Node(const char* name) {
        return dynamic_cast<TSampleNode*>(root->FindComponent(QString::fromLatin1(name)));
    }

    TOwned<TSampleRoot> root;
    QStringList errors;
};

// Builds a form with the given entry as the first one of A. Width follows it in the same object
// and Height sits in the next sibling, which shows whether reading resumed at the right place
// after a fault. The entry brings its own indentation and line end.
QByteArray Window(const QByteArray& nodeA) {
    return "object Form1: TSampleRoot\r\n"
           "  object A: TSampleNode\r\n" +
           nodeA +
           "    Width = 5\r\n"
           "  end\r\n"
           "  object B: TSampleNode\r\n"
           "    Height = 9\r\n"
           "  end\r\n"
           "end\r\n";
}

TEST_F(StreamErrors, FaultyPropertyIsDroppedWhenHandledAndEndsTheReadOtherwise) {
    // A message names the object and the full property path. A collection item has no name, so its
    // class stands in. The nested list behind Bogus checks that a whole value is skipped, not just
    // its first part.
    struct {
        const char* entry;
        const char* message;
    } cases[] = {
        {"Bogus = 1", "Error reading A.Bogus: Property Bogus does not exist"},
        {"Bogus = (1 (2 3) <item Caption = 'x' end>)",
         "Error reading A.Bogus: Property Bogus does not exist"},
        {"Caption = 5", "Error reading A.Caption: Invalid property value"},
        {"Height = 'tall'", "Error reading A.Height: Invalid property value"},
        {"Shade = shNone", "Error reading A.Shade: Invalid property value"},
        {"Marks = [smBold, smNone, smItalic]", "Error reading A.Marks: Invalid property value"},
        {"Color = clPink", "Error reading A.Color: Invalid property value"},
        {"Letter = 'too long'", "Error reading A.Letter: Invalid property value"},
        {"ReadOnlyText = 'x'", "Error reading A.ReadOnlyText: Property is read-only"},
        {"Height.Size = 1", "Error reading A.Height.Size: Invalid property path"},
        {"Nope.Size = 1", "Error reading A.Nope.Size: Property Nope does not exist"},
        {"Font.Nope = 1", "Error reading A.Font.Nope: Property Nope does not exist"},
        {"OnClick = NoSuchMethod", "Error reading A.OnClick: Invalid property value"},
        {"Link = <>", "Error reading A.Link: Invalid property value"},
        {"Items = <item Bogus = 1 end>",
         "Error reading TSampleItem.Bogus: Property Bogus does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        QByteArray text = Window(QByteArray("    ") + c.entry + "\r\n");
        EXPECT_EQ(Read(text, true), QString());
        EXPECT_EQ(errors, QStringList{QString::fromLatin1(c.message)});
        ASSERT_TRUE(Node("A") && Node("B"));
        EXPECT_EQ(Node("A")->Width(), 5);
        EXPECT_EQ(Node("B")->Height(), 9);

        // Without a handler the same fault comes back as the result of the read, and the reader
        // stops there: the hook was asked once.
        EXPECT_EQ(Read(text, false), QString::fromLatin1(c.message));
        EXPECT_EQ(errors.size(), 1);
    }
}

TEST_F(StreamErrors, UnknownClassIsSkippedAndTheNextSiblingRead) {
    // X has a property and a child of a known class, so skipping it means passing over its whole
    // record, down to the matching end.
    QByteArray text = "object Form1: TSampleRoot\r\n"
                      "  object A: TSampleNode\r\n"
                      "  end\r\n"
                      "  object X: TNope\r\n"
                      "    Height = 3\r\n"
                      "    object Y: TSampleNode\r\n"
                      "    end\r\n"
                      "  end\r\n"
                      "  object B: TSampleNode\r\n"
                      "    Height = 9\r\n"
                      "  end\r\n"
                      "end\r\n";
    EXPECT_EQ(Read(text, true), QString());
    // One message covers the whole record; Y, inside it, is neither made nor reported.
    EXPECT_EQ(errors, QStringList{"Class TNope not found"});
    EXPECT_TRUE(Node("A"));
    EXPECT_FALSE(root->FindComponent(QStringLiteral("Y")));
    ASSERT_TRUE(Node("B"));
    EXPECT_EQ(Node("B")->Height(), 9);

    EXPECT_EQ(Read(text, false), QStringLiteral("Class TNope not found"));
}

TEST_F(StreamErrors, DuplicateNameFreesTheHalfMadeObject) {
    // The second A has a child of its own, so dropping it has to take C along.
    QByteArray text = "object Form1: TSampleRoot\r\n"
                      "  object A: TSampleNode\r\n"
                      "  end\r\n"
                      "  object A: TSampleNode\r\n"
                      "    object C: TSampleNode\r\n"
                      "    end\r\n"
                      "  end\r\n"
                      "end\r\n";
    EXPECT_EQ(Read(text, true), QString());
    EXPECT_EQ(errors, QStringList{"A component named A already exists"});
    // The first A is the one left. A count of 2 or 3 would mean that the rejected object or its
    // child still belongs to the root.
    EXPECT_EQ(root->ComponentCount(), 1);
    EXPECT_EQ(Read(text, false), QStringLiteral("A component named A already exists"));
}

TEST_F(StreamErrors, HooksRenameObjectsAndReferences) {
    QByteArray text = "object Form1: TSampleRoot\r\n"
                      "  object A: TSampleNode\r\n"
                      "    Link = B\r\n"
                      "    OnClick = Missing\r\n"
                      "  end\r\n"
                      "  object B: TSampleNode\r\n"
                      "  end\r\n"
                      "end\r\n";
    TOwned<TSampleRoot> form(NewObject<TSampleRoot>(nullptr));
    TBytesStream in(TextToBinary(text));
    TReader reader(in);
    // The hook changes the name before the object gets it, so B exists as B2 only. The reference
    // hook below has to make the same change, or Link would look for a name that is no longer
    // there.
    reader.OnSetName = [](TReader&, TComponent*, QString& name) {
        if (name == QLatin1String("B")) name = QStringLiteral("B2");
    };
    reader.OnReferenceName = [](TReader&, QString& name) {
        if (name == QLatin1String("B")) name = QStringLiteral("B2");
    };
    QStringList asked;
    reader.OnFindMethod = [&](TReader&, const QString& name, TMethod&, bool& error) {
        asked << name;
        error = false; // handled: the event stays unset
    };
    reader.ReadRootComponent(form.get());
    auto* a = dynamic_cast<TSampleNode*>(form->FindComponent(QStringLiteral("A")));
    ASSERT_TRUE(a);
    // B comes after A in the text, so the link can be resolved only after B has been read.
    EXPECT_EQ(a->Link(), form->FindComponent(QStringLiteral("B2")));
    EXPECT_EQ(asked, QStringList{"Missing"});
    EXPECT_FALSE(a->OnClick().Assigned());
}

TEST_F(StreamErrors, BadSignatureAndEveryTruncation) {
    // The form mixes kinds of values (accented text, a float, a collection item, binary data, a
    // set and a nested child), so that the cuts below fall inside each of them.
    TOwned<TSampleRoot> form(NewObject<TSampleRoot>(nullptr));
    auto* a = NewObject<TSampleNode>(form.get());
    a->SetName(QStringLiteral("A"));
    a->SetCaption(QStringLiteral("\u00e9t\u00e9"));
    a->SetRatio(2.5);
    a->Items()->Add();
    a->Blob = "blob";
    auto* b = NewObject<TSampleNode>(form.get());
    b->SetParentNode(a);
    b->SetMarks({smItalic});
    QByteArray binary = WriteBinary(form.get());

    QByteArray bad = binary;
    // The fourth byte is the "0" of the signature "TPF0".
    bad[3] = '1';
    TBytesStream badIn(bad);
    TOwned<TSampleRoot> target(NewObject<TSampleRoot>(nullptr));
    // The inner handler checks the message and throws again, so that EXPECT_THROW can still check
    // the type.
    EXPECT_THROW(
        {
            try {
                ReadComponentFromStream(badIn, target.get());
            } catch (const EReadError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Invalid stream format"));
                throw;
            }
        },
        EReadError);

    // Tries the lengths from 0 up to one byte less than the full stream. None of them is complete,
    // so success is a failure of the test.
    for (qsizetype cut = 0; cut < binary.size(); ++cut) {
        SCOPED_TRACE(cut);
        TOwned<TSampleRoot> target(NewObject<TSampleRoot>(nullptr));
        TBytesStream in(binary.left(cut));
        try {
            ReadComponentFromStream(in, target.get());
            ADD_FAILURE() << "read a truncated stream";
        } catch (const EReadError& e) {
            // Only the end is compared, because a cut inside a property puts "Error reading" and
            // its path in front.
            EXPECT_TRUE(e.Message().endsWith(QLatin1String("Stream read error")))
                << e.Message().toStdString();
        }
        // The conversion to text walks the same bytes with its own stream, since the read above
        // has already moved the first one.
        TBytesStream in2(binary.left(cut));
        TMemoryStream out;
        EXPECT_THROW(ObjectBinaryToText(in2, out), EReadError);
    }
}

TEST_F(StreamErrors, HostileLengthsAndNestingFailCleanly) {
    // Signature, class name, object name and property name: the next byte is the tag that tells
    // the kind of value.
    const QByteArray head = "TPF0" + Str("TSampleNode") + Str("N") + Str("Data");
    // The lengths claim far more than the stream holds: FF FF FF 7F, lowest byte first, is
    // 2147483647. They must end in a read error and not in a huge allocation. The two deep cases
    // repeat one opening tag 100000 times, which has to stop with an error before the call stack
    // runs out.
    struct {
        const char* label;
        QByteArray value;
        const char* message;
    } cases[] = {
        {"long string", Bytes({12, 0xFF, 0xFF, 0xFF, 0x7F}), "Stream read error"},
        {"negative length", Bytes({20, 0xFF, 0xFF, 0xFF, 0xFF}), "Stream read error"},
        {"wide string", Bytes({18, 0, 0, 0, 0x40, 'a', 0}), "Stream read error"},
        {"binary", Bytes({10, 0, 0, 0, 0x10}), "Stream read error"},
        {"deep lists", QByteArray(100000, '\x01'), "Invalid stream format: too deeply nested"},
        {"deep collections", QByteArray(100000, '\x0e'), "Invalid stream format"},
        {"tag 21", Bytes({21, 0, 0, 0}), "Invalid stream format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QByteArray stream = head + c.value + QByteArray(8, '\0');
        TBytesStream in(stream);
        TReader reader(in);
        // The hook would accept the fault, so it shows whether the reader asked at all.
        bool offered = false;
        reader.OnError = [&](TReader&, const QString&, bool& handled) {
            offered = true;
            handled = true;
        };
        TOwned<TSampleRoot> form(NewObject<TSampleRoot>(nullptr));
        try {
            // With no root given, the reader makes the object itself from the class name in the
            // stream.
            reader.ReadRootComponent(nullptr);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Error reading N.Data: ") + c.message);
        }
        // A stream that cannot be skipped cannot be recovered from.
        EXPECT_FALSE(offered);
    }
    TBytesStream in(head + Bytes({21, 0, 0}));
    TMemoryStream out;
    try {
        ObjectBinaryToText(in, out);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        // The converter words this differently from the reader: it gives the unknown tag itself
        // after the property path.
        EXPECT_EQ(e.Message(), QStringLiteral("Error reading N.Data: 21"));
    }
}

TEST_F(StreamErrors, TextErrorsNameTheLine) {
    struct {
        QByteArray text;
        const char* message;
    } cases[] = {
        {"objekt A: TSampleNode\r\nend\r\n", "OBJECT expected on line 1"},
        {"object A: TSampleNode\r\n  Height 5\r\nend\r\n", "''='' expected on line 2"},
        {"object A: TSampleNode\r\n  Caption = 'open\r\nend\r\n",
         "Invalid string constant on line 2"},
        {"object A: TSampleNode\r\n  Blob = {ABC}\r\nend\r\n", "Invalid binary value on line 2"},
        {"object A: TSampleNode\r\n  Height = ;\r\nend\r\n", "Invalid property value on line 2"},
        {"object A: TSampleNode\r\n  Height = 1.2.3\r\nend\r\n", "Number expected on line 2"},
        {"object A: TSampleNode\r\n  Caption = 'a' + 5\r\nend\r\n", "String expected on line 2"},
        {"object A: TSampleNode\r\n  5 = 5\r\nend\r\n", "Identifier expected on line 2"},
        {"object A: TSampleNode\r\n  Items = <thing end>\r\nend\r\n", "item expected on line 2"},
        {"object A: TSampleNode\r\n  Data = (1 2\r\n", "'')'' expected on line 3"},
        {"object A: TSampleNode\r\n  Data = (\r\n    1\r\n    null\r\n    2)\r\nend\r\n",
         "Invalid property value on line 4"},
        {"object A: TSampleNode\r\n  Caption = '" + QByteArray(5000, 'x') + "'\r\nend\r\n",
         "Line too long on line 2"},
        {"object A: TSampleNode\r\n  Data = " + QByteArray(1000, '(') + "\r\n",
         "Too deeply nested on line 2"},
        // Its length byte would read as a prefix.
        {"object A: T" + QByteArray(239, 'x') + "\r\nend\r\n", "Identifier expected on line 1"},
        {"object N" + QByteArray(255, 'x') + ": TSampleNode\r\nend\r\n",
         "Identifier expected on line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            TextToBinary(c.text);
            ADD_FAILURE() << "no error";
        } catch (const EParserError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
        }
    }
}

// The error hook learns where a fault lies, and through the text's line map on which line:
// a bad value where the value starts, an object that cannot be made where its record
// starts. The object is named as the stream names it, also when the set-name hook renamed it.
TEST_F(StreamErrors, FaultsAreFoundWhereTheirEntryStarts) {
    const QByteArray text = "object Form1: TSampleRoot\r\n"
                            "  object A: TSampleNode\r\n"
                            "    Width = 'wide'\r\n"
                            "  end\r\n"
                            "  object B: TSampleNodeX\r\n"
                            "  end\r\n"
                            "end\r\n";
    TBytesStream in(text + "garbage\r\n");
    TMemoryStream binary;
    TTextLineMap lines;
    ObjectTextToBinary(in, binary, &lines);
    EXPECT_EQ(lines.TrailingLine(), 8);
    const QByteArray bytes = binary.Bytes();

    TBytesStream stream(bytes);
    TReader reader(stream);
    reader.OnSetName = [](TReader&, TComponent*, QString& name) {
        if (name == QLatin1String("A")) name = QStringLiteral("A_1");
    };
    QStringList offered;
    // The position is asked for inside the hook, while the fault is current; the line map then
    // turns this binary position into a line of the text.
    reader.OnError = [&](TReader& r, const QString& message, bool& handled) {
        offered << QStringLiteral("%1 at %2, line %3")
                       .arg(message)
                       .arg(r.ErrorPosition())
                       .arg(lines.LineAt(r.ErrorPosition()));
        handled = true;
    };
    TOwned<TSampleRoot> root(NewObject<TSampleRoot>(nullptr));
    reader.ReadRootComponent(root.get());
    // "\x05Width" is a length byte and five letters, so the value starts 6 bytes after it. The
    // class name has 12 letters, hence \x0C, and the second fault is placed at that length byte,
    // where the record starts.
    EXPECT_EQ(offered,
              QStringList({QStringLiteral("Error reading A.Width: Invalid property value at %1, "
                                          "line 3")
                               .arg(bytes.indexOf("\x05Width") + 6),
                           QStringLiteral("Class TSampleNodeX not found at %1, line 5")
                               .arg(bytes.indexOf("\x0CTSampleNodeX"))}));
    EXPECT_EQ(reader.ErrorPosition(), -1) << "every fault was handled";
    EXPECT_NE(root->FindComponent(QStringLiteral("A_1")), nullptr);
}

// Every input the fuzz targets once crashed on: it must now fail or succeed cleanly.
TEST_F(StreamErrors, FuzzFindingsStayFixed) {
    QDir dir(QStringLiteral(RL_TEST_DATA "/streaming/crashes"));
    int count = 0;
    for (const QString& form : {QStringLiteral("binary"), QStringLiteral("text")}) {
        for (const QFileInfo& file : QDir(dir.filePath(form)).entryInfoList(QDir::Files)) {
            SCOPED_TRACE(file.fileName().toStdString());
            QFile f(file.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QByteArray data = f.readAll();
            ++count;
            // Text inputs go through the parser first. If it rejects one with an exception, that
            // is a proper end for this input and there is nothing left to read.
            QByteArray binary = data;
            if (form == QLatin1String("text")) {
                try {
                    binary = TextToBinary(data);
                } catch (const Exception&) {
                    continue;
                }
            }
            // Both ways are tried because a handled error sends the reader on through the rest of
            // the damaged data, which it does not reach when the first error ends the read.
            for (bool handle : {false, true}) {
                TOwned<TSampleRoot> form(NewObject<TSampleRoot>(nullptr));
                TBytesStream in(binary + '\0');
                TReader reader(in);
                if (handle) reader.OnError = [](TReader&, const QString&, bool& h) { h = true; };
                // The outcome does not matter here: success and an Exception both pass, while a
                // crash or a throw of an unrelated type does not.
                try {
                    reader.ReadComponents(form.get(), nullptr, nullptr);
                } catch (const Exception&) {
                }
            }
            try {
                // The same bytes also go to text and back, so that both converters meet them.
                TextToBinary(BinaryToText(binary));
            } catch (const Exception&) {
            }
        }
    }
    // A missing or empty folder just gives an empty listing, and the loops would then pass without
    // having tested anything.
    EXPECT_GT(count, 0);
}

} // namespace
