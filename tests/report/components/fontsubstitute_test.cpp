// A label or memo in a font the system does not have measures and prints with the font our
// substitution table gives for it, and keeps the font name it was given.

#include "component_fixtures.h"

#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/foundation/units.h"
#include "report/model/draw/drawtext.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// A label's width for the text in the named font family, measured on the screen.
int WidthIn(const QString& family, const QString& text) {
    TScreenCanvas canvas;
    canvas.Font()->SetName(family);
    canvas.Font()->SetSize(10);
    return ppUnitsToMMThousandths(utScreenPixels, 0, nullptr,
                                  static_cast<float>(canvas.TextWidth(text)));
}

class FontSubstitute : public ComponentTest {};

TEST_F(FontSubstitute, AWindowsFontPrintsWithItsSubstituteAndKeepsItsName) {
    const QString text = QStringLiteral("Sales Trust Account Receipt Number");
    // The two candidates measure differently, so the width tells which one was used.
    ASSERT_NE(WidthIn(QStringLiteral("Liberation Sans"), text),
              WidthIn(QStringLiteral("DejaVu Sans"), text));

    TtsBand* header = AddBand(TtsHeaderBand::StaticClass(), "Header1", 60000);
    auto* label = Add<TppLabel>(header, "Title", 0, 0, 10000, 5000);
    label->Font()->SetName(QStringLiteral("MS Sans Serif"));
    label->Font()->SetSize(10);
    label->SetCaption(text);
    EXPECT_EQ(QFontInfo(label->Font()->ToQFont()).family(), "Liberation Sans");
    EXPECT_EQ(label->mmWidth(), WidthIn(QStringLiteral("Liberation Sans"), text));

    auto* memo = Add<TppMemo>(header, "Notes", 0, 10000, 40000, 20000);
    memo->Font()->SetName(QStringLiteral("Small Fonts"));
    memo->Font()->SetSize(10);
    memo->SetText(text + QStringLiteral(" held in trust for the vendor"));

    TppPage* page = Generate();
    auto* command = CommandOf<TppDrawText>(page, label);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(label->Font()->Name(), "MS Sans Serif");
    auto* memoCommand = CommandOf<TppDrawText>(page, memo);
    ASSERT_NE(memoCommand, nullptr);
    EXPECT_EQ(memoCommand->Font()->Name(), "Small Fonts");
    // Wrapped with the substitute's widths: no line is wider than the memo.
    for (int i = 0; i < memoCommand->WrappedText()->Count(); ++i)
        EXPECT_LE(
            WidthIn(QStringLiteral("Liberation Sans"), memoCommand->WrappedText()->Strings(i)),
            40000);
    EXPECT_TRUE(ToText(form.get()).contains("Font.Name = 'MS Sans Serif'"));
}

} // namespace
