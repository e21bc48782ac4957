// The draw commands of a page as the archive streams them: a command of every kind, once
// with its defaults and once with every published property away from its default, must
// give exactly the bytes recorded in tests/data/devices/drawcommands.stream. The writer
// takes shortcuts for the properties it meets on every page; these bytes hold it to the
// stream's rules. Run with RL_RECORD_STREAM set to record the file again after a change
// of the format that is meant.

#include "platform/core/classcast.h"
#include "platform/core/collection.h"
#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/streaming/componentstream.h"
#include "platform/streaming/textform.h"
#include "report/components/barcode/drawbarcode.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/engine/outline/outlinenodes.h"
#include "report/model/draw/drawimage.h"
#include "report/model/draw/drawshape.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "rl_test_data.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const char* const kStreamFile = RL_TEST_DATA "/devices/drawcommands.stream";

// Every published property of obj (and of the objects it holds) set away from its default,
// each to a value of its own drawn from seed: names of enumerations and sets, colours with
// and without a name, negative and wide integers, texts with characters outside ASCII and
// longer than a short string.
void SetAwayFromDefaults(TPersistent* obj, int& seed) {
    for (const TPropInfo* prop : obj->ClassType()->Properties()) {
        ++seed;
        const TTypeInfo* type = prop->PropType;
        if (prop->Kind() == tkClass) {
            auto* inner = ClassCast<TPersistent>(GetObjectProp(obj, prop));
            if (!inner || ClassCast<TComponent>(inner)) continue;
            if (auto* strings = ClassCast<TStrings>(inner)) {
                strings->Add(QStringLiteral("line %1").arg(seed));
                strings->Add(QStringLiteral("zweite Zeile \u00e4\u20ac"));
            }
            SetAwayFromDefaults(inner, seed);
            continue;
        }
        if (prop->IsReadOnly() || prop->Name == QLatin1String("Name")) continue;
        switch (prop->Kind()) {
        case tkInteger:
            if (type->IntToIdent) // a colour: one with a name, one without
                SetOrdProp(obj, prop, seed % 2 ? 0x0000FF : 0x123456);
            else
                SetOrdProp(obj, prop, seed % 3 == 0 ? -seed : seed % 3 == 1 ? seed * 40111 : seed);
            break;
        case tkEnumeration: {
            const auto count = static_cast<int>(type->EnumNames.size());
            if (count > 1) SetOrdProp(obj, prop, (prop->Default + 1 + seed % (count - 1)) % count);
            break;
        }
        case tkSet:
            if (type->CompType) {
                const auto count = static_cast<int>(type->CompType->EnumNames.size());
                SetOrdProp(obj, prop, (1 << (count - 1)) | 1);
            }
            break;
        case tkFloat:
            SetFloatProp(obj, prop, seed * 1.25 - 7.5);
            break;
        case tkString:
        case tkLString:
        case tkWString:
        case tkUString:
            SetStrProp(obj, prop,
                       seed % 3 == 0   ? QStringLiteral("Zahlung f\u00fcr \u2116 %1").arg(seed)
                       : seed % 3 == 1 ? QString(300, QLatin1Char('x')) + QString::number(seed)
                                       : QStringLiteral("Payer, \"%1\"").arg(seed));
            break;
        default:
            break;
        }
    }
}

template <class C> C* Add(TppPage* page) {
    auto* command = NewObject<C>(page);
    page->AddDrawCommand(command);
    return command;
}

// Each kind twice: as made, and with every property set. (A page holds one outline command:
// the test adds it.)
void AddEveryKind(TppPage* page, int& seed) {
    for (bool vary : {false, true}) {
        std::vector<TppDrawCommand*> made{Add<TppDrawText>(page),    Add<TppDrawVar>(page),
                                          Add<TppDrawCalc>(page),    Add<TppDrawShape>(page),
                                          Add<TppDrawLine>(page),    Add<TppDrawImage>(page),
                                          Add<TppDrawBarCode>(page), Add<TppDrawRichText>(page)};
        if (!vary) continue;
        for (TppDrawCommand* command : made) {
            SetAwayFromDefaults(command, seed);
            command->SetName(QStringLiteral("Command%1").arg(seed));
        }
        auto* image = static_cast<TppDrawImage*>(made[5]);
        image->Picture()->Bitmap()->SetSize(2, 3);
        image->SetPictureStored(true);
        static_cast<TppDrawRichText*>(made[7])->RichTextStream()->WriteByteArray(
            QByteArrayLiteral("{\\rtf1\\ansi Betrag \\'e4 {\\b 12,50}\\par}"));
    }
}

QByteArray StreamOf(TppPage* page) {
    TMemoryStream stream;
    for (int i = 0; i < page->GetDrawCommandCount(); ++i)
        WriteComponentToStream(stream, page->GetDrawCommand(i));
    return stream.Bytes();
}

QString TextOf(const QByteArray& bytes) {
    TBytesStream binary(bytes);
    TMemoryStream text;
    try {
        while (binary.Position() < binary.Size())
            ObjectBinaryToText(binary, text);
    } catch (const Exception& e) {
        return QString::fromUtf8(text.Bytes()) + QStringLiteral("\n(%1)").arg(e.Message());
    }
    return QString::fromUtf8(text.Bytes());
}

TEST(PageStream, EveryDrawCommandKindStreamsToTheRecordedBytes) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    auto* page = NewObject<TppPage>(form.get());
    int seed = 0;
    AddEveryKind(page, seed);

    auto* outline = NewObject<TppOutlineDrawCommand>(page);
    auto* root = NewObject<TppOutlineNode>(outline);
    root->SetCaption(QStringLiteral("Receipts"));
    root->SetNodeType(ntReport);
    for (int i = 1; i <= 2; ++i) {
        auto* group = static_cast<TppOutlineNode*>(root->Add());
        group->SetCaption(QStringLiteral("Gruppe \u00fc %1").arg(i));
        group->SetNodeType(ntGroup);
        group->SetPageReference(i * 300);
    }
    outline->SetOutlineNode(root);
    SetAwayFromDefaults(outline, seed);
    page->AddDrawCommand(outline);

    auto* rotated = Add<TppDrawText>(page);
    rotated->SetText(QStringLiteral("Rotated"));
    rotated->SetAngle(90);

    const QByteArray bytes = StreamOf(page);
    if (qEnvironmentVariableIsSet("RL_RECORD_STREAM")) {
        QFile file(QString::fromLatin1(kStreamFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        GTEST_SKIP() << "recorded " << kStreamFile;
    }
    QFile file(QString::fromLatin1(kStreamFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray recorded = file.readAll();
    if (bytes == recorded) return;
    qsizetype at = 0;
    while (at < bytes.size() && at < recorded.size() && bytes[at] == recorded[at])
        ++at;
    ADD_FAILURE() << "the stream differs from the recorded one at byte " << at << "\nwritten:\n"
                  << TextOf(bytes).toStdString() << "\nrecorded:\n"
                  << TextOf(recorded).toStdString();
}

} // namespace
