// The Object Inspector of the Report Tree on the program's receipt, typed into as a user
// types: a number its value does not take, or no number at all, is refused in the library's
// words (the range as the Format toolbar says it, text 1251) and changes nothing: the layout
// and the file File > Save writes stay byte for byte, and no undo step is left. A value
// typed into a list of values is taken once, on Return, as picking it from the list gives it.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/tools/inspector/inspector.h"
#include "designer/tools/inspector/inspectoritem.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/report.h"

#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace inspector_ranges_test {

// The object to type into: a part of the receipt by name, or a component of a palette kind
// placed on the header's empty right-hand side.
struct Target {
    const char* Name = nullptr;
    const char* Kind = nullptr;
};

class InspectorTyping : public MainWindowTest {
protected:
    // The target picked (or placed), which the inspector then shows.
    TComponent* Prepare(TppDesignerWindow* window, const Target& target) {
        TComponent* object = nullptr;
        if (target.Kind) {
            const int top = Receipt()->GetBand(ppbtHeader, 0)->spTop();
            object = PlaceFromPalette(window, target.Kind, QPoint(560, top + 8));
        } else {
            object = form->FindComponent(QLatin1String(target.Name));
            if (!object) return nullptr;
            const QPoint at = ControlCenter(window, object);
            DragOnWorkspace(window, at, at);
        }
        QApplication::processEvents();
        return object;
    }
    // The receipt as File > Save of the designer writes it.
    QByteArray SavedByDesigner(TppDesignerWindow* window) {
        ChooseFromMenu(window, {"File", "Save"});
        return ReadAll(TemplateFile());
    }
};

struct Hostile {
    const char* Name;
    Target On;
    const char* Path;
    const char* Typed;
    const char* Said;
};

void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.Name;
}

class HostileTexts : public InspectorTyping, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileTexts, AreRefusedInTheLibrarysWordsAndChangeNothing) {
    const Hostile& h = GetParam();
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppJvInspector* inspector = InspectorOf(window);
        ASSERT_NE(inspector, nullptr);
        TComponent* object = Prepare(window, h.On);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(inspector->InspectedObject(), object);
        const QByteArray saved = SavedByDesigner(window);
        const QByteArray layout = LayoutBytes();
        const QString shown = inspector->FindItem(QLatin1String(h.Path))->DisplayValue();
        const int steps = window->UndoManager()->GetUndoCount();

        const RowTyping typing =
            TypeIntoRow(inspector, QLatin1String(h.Path), QLatin1String(h.Typed));
        ASSERT_TRUE(typing.Edited) << "no editor";
        EXPECT_EQ(typing.Said, QLatin1String(h.Said));
        EXPECT_TRUE(typing.Dialog.isEmpty()) << typing.Dialog.toStdString();
        EXPECT_TRUE(LayoutBytes() == layout) << StreamDifferences(layout, LayoutBytes());
        EXPECT_EQ(window->UndoManager()->GetUndoCount(), steps);
        QApplication::processEvents();
        EXPECT_EQ(inspector->FindItem(QLatin1String(h.Path))->DisplayValue(), shown);
        EXPECT_TRUE(SavedByDesigner(window) == saved) << "the saved file differs";
    }));
    // Open reads the file Save wrote, whose name the designer's Save then keeps.
    ClickSave();
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

constexpr Target kVendor{"ppLabel189"};
constexpr Target kMemo{"ppMemoReceiptFrom"};
constexpr Target kLine{"ppLine64"};
constexpr Target kShape{nullptr, "TppShape"};

#define FONT_SIZE_RANGE "Font.Size must lie between 1 and 1638."
#define PEN_WIDTH_RANGE "Pen.Width must lie between 0 and 96."
#define BORDER_RANGE "Border.Weight must lie between 0 and 72."

INSTANTIATE_TEST_SUITE_P(
    Rows, HostileTexts,
    ::testing::Values(
        Hostile{"FontSizeZero", kVendor, "Font.Size", "0", FONT_SIZE_RANGE},
        Hostile{"FontSizeMinusOne", kVendor, "Font.Size", "-1", FONT_SIZE_RANGE},
        Hostile{"FontSize2000", kVendor, "Font.Size", "2000", FONT_SIZE_RANGE},
        Hostile{"FontSizeBeyondAnInteger", kVendor, "Font.Size", "2147483648", FONT_SIZE_RANGE},
        Hostile{"FontSize1e30", kVendor, "Font.Size", "1e30", FONT_SIZE_RANGE},
        Hostile{"FontSizeLetters", kVendor, "Font.Size", "abc", "abc is not a valid number."},
        Hostile{"FontSizeEmpty", kVendor, "Font.Size", "", "Invalid Number."},
        Hostile{"FontSizeNoNumberHolds", kVendor, "Font.Size", "1e4000",
                "1e4000 is not a valid number."},
        Hostile{"FontHeightOfACell", kVendor, "Font.Height", "30",
                "Font.Height must lie between -2184 and -1."},
        Hostile{"ShapePenWidth100000", kShape, "Pen.Width", "100000", PEN_WIDTH_RANGE},
        Hostile{"ShapePenWidthMinusFive", kShape, "Pen.Width", "-5", PEN_WIDTH_RANGE},
        Hostile{"ShapePenWidthLetters", kShape, "Pen.Width", "abc", "abc is not a valid number."},
        Hostile{"LinePenWidth100000", kLine, "Pen.Width", "100000", PEN_WIDTH_RANGE},
        Hostile{"LineWeightMinusFive", kLine, "Weight", "-5", "Weight must lie between 0 and 72."},
        Hostile{"LineWeight1e30", kLine, "Weight", "1e30", "Weight must lie between 0 and 72."},
        Hostile{"BorderWeight1e30", kVendor, "Border.Weight", "1e30", BORDER_RANGE},
        Hostile{"BorderWeightMinusFive", kVendor, "Border.Weight", "-5", BORDER_RANGE},
        Hostile{"BorderWeightLetters", kVendor, "Border.Weight", "abc",
                "abc is not a valid number."},
        Hostile{"MemoLeadingMinusOne", kMemo, "Leading", "-1",
                "Leading must lie between 0 and 129.0037."},
        Hostile{"MemoLeading1e30", kMemo, "Leading", "1e30",
                "Leading must lie between 0 and 129.0037."},
        Hostile{"FontStyleNoStyle", kVendor, "Font.Style", "[fsNowhere]",
                "Invalid property value."},
        Hostile{"FontColorNoColour", kVendor, "Font.Color", "abc", "Invalid property value."}),
    [](const auto& info) { return std::string(info.param.Name); });

// The text typed into a list of values and Return, against the entry picked from the list:
// one undo step each, and the same layout.
struct Typed {
    const char* Name;
    const char* Kind;
    const char* Path;
    const char* Keys;
    const char* Entry;
};

void PrintTo(const Typed& t, std::ostream* os) {
    *os << t.Name;
}

class TypedListValue : public InspectorTyping, public ::testing::WithParamInterface<Typed> {};

TEST_P(TypedListValue, IsTakenOnceAsPickingItGivesIt) {
    const Typed& t = GetParam();
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppJvInspector* inspector = InspectorOf(window);
        ASSERT_NE(inspector, nullptr);
        ASSERT_NE(Prepare(window, Target{nullptr, t.Kind}), nullptr);
        const QByteArray before = LayoutBytes();
        TppUndoManager* undo = window->UndoManager();
        const int steps = undo->GetUndoCount();

        const RowTyping typing =
            TypeIntoRow(inspector, QLatin1String(t.Path), QLatin1String(t.Keys));
        ASSERT_TRUE(typing.Edited);
        EXPECT_TRUE(typing.Said.isEmpty()) << typing.Said.toStdString();
        EXPECT_EQ(inspector->FindItem(QLatin1String(t.Path))->DisplayValue(),
                  QLatin1String(t.Entry));
        EXPECT_EQ(undo->GetUndoCount(), steps + 1) << "one step for one value";
        const QByteArray typed = LayoutBytes();
        PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());

        // The entry picked from the list.
        auto* combo = qobject_cast<QComboBox*>(OpenRowEditor(inspector, QLatin1String(t.Path)));
        ASSERT_NE(combo, nullptr);
        const int at = combo->findText(QLatin1String(t.Entry));
        ASSERT_GE(at, 0);
        combo->setCurrentIndex(at);
        Q_EMIT combo->activated(at);
        QApplication::processEvents();
        EXPECT_EQ(undo->GetUndoCount(), steps + 1);
        EXPECT_TRUE(LayoutBytes() == typed) << StreamDifferences(typed, LayoutBytes());
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, TypedListValue,
    ::testing::Values(Typed{"ShapeCircle", "TppShape", "Shape", "stc", "stCircle"},
                      Typed{"BarCodeUPCA", "TppBarCode", "BarCodeType", "bcu", "bcUPC_A"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace inspector_ranges_test
