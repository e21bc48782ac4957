#include "designer/core/undo/componentundoables.h"
#include "designer/core/undo/propertyundoables.h"
#include "designer/core/undo/undoable.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/undo/undoregistry.h"
#include "designer_fixtures.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/borders.h"
#include "report/foundation/designerintf.h"
#include "report/foundation/errors.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// Records every announced change into a manager, as the designer window does.
class TUndoDesigner : public TComponent, public IppDesigner {
    RL_CLASS(TUndoDesigner, TComponent)
public:
    explicit TUndoDesigner(TComponent* owner) : TComponent(owner) {}
    void HandleDesignerMessage(int, int, TObject*) override {}
    void PropertyChanging(const QString& name, TObject* object) override {
        manager->BeginTask();
        manager->RecordOperation(name, object);
    }
    void ObjectModified() override { manager->EndTask(); }
    TppUndoManager* manager = nullptr;
};

// A step that fails while its switch is on; a test registers it for "Explode".
class TExplodingUndoable : public TppUndoable {
    RL_CLASS(TExplodingUndoable, TppUndoable)
public:
    TExplodingUndoable() = default;
    void Swap(TObject*) override {
        ++runs;
        if (fail) throw EDesignError(QStringLiteral("The step cannot be run."));
    }
    bool KeptByTask() const override { return true; }
    static inline bool fail = false;
    static inline int runs = 0;
};

RL_DEFINE_CLASS(TUndoDesigner) {}
RL_DEFINE_CLASS(TExplodingUndoable) {}

namespace {

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = NewObject<TppUndoManager>();
        designer = NewObject<TUndoDesigner>(nullptr);
        designer->manager = manager;
        report->SetReportDesigner(designer);
        manager->SetReport(report);
        manager->SetActive(true);
    }
    void TearDown() override {
        report->SetReportDesigner(nullptr);
        designer->Free();
        manager->Free();
        TExplodingUndoable::fail = false;
        TExplodingUndoable::runs = 0;
    }

    TdsLayout layout;
    TComponent* form = layout.form;
    TdsReport* report = layout.report;
    TppBand* header = layout.header;
    TdsLabel* label = layout.label;
    TppUndoManager* manager = nullptr;
    TUndoDesigner* designer = nullptr;
};

TEST(UndoRegistry, TwentyNineOperationsInOrder) {
    ASSERT_EQ(ppUndoableClassCount(), 29);
    struct Row {
        int Index;
        const char* Name;
        const char* Class;
    };
    const Row rows[] = {
        {0, "SetProp", "TppSetPropUndoable"},
        {3, "MoveBounds", "TppMoveUnDoable"},
        {8, "CutComponent", "TppComponentDestroyUndoable"},
        {13, "DestroyBand", "TppComponentDestroyUndoable"},
        {17, "Font.Size", "TppSetFontSizeUndoable"},
        {25, "Border.Positions", "TppSetBorderPositionsUndoable"},
        {26, "Border.Color", "TppSetEmbeddedPropUndoable"},
        {28, "SendToBack", "TppZOrderUnDoable"},
    };
    // Every step class is made through its virtual constructor.
    for (int i = 0; i < ppUndoableClassCount(); ++i)
        EXPECT_FALSE(ppUndoableClassInfo(i).StepClass->IsAbstract())
            << ppUndoableClassInfo(i).StepClass->ClassName().toStdString();
    for (const Row& row : rows) {
        TppUndoableClassInfo info = ppUndoableClassInfo(row.Index);
        EXPECT_EQ(info.OperationName, QLatin1String(row.Name)) << row.Index;
        EXPECT_EQ(info.StepClass->ClassName(), QLatin1String(row.Class)) << row.Name;
    }
}

TEST_F(UndoTest, TheOperationNameChoosesTheStep) {
    struct Case {
        const char* Name;
        const char* Class; // "" for no step
    };
    const Case cases[] = {
        {"font.size", "TppSetFontSizeUndoable"},         // a row, any case
        {"Visible", "TppSetPropUndoable"},               // a published property without a row
        {"Border", "TppSetPersistentPropUndoable"},      // an object-valued property
        {"Border.Weight", "TppSetEmbeddedPropUndoable"}, // a property of a sub-object
        {"Border.Nothing", ""},
        {"Unknown", ""},
        {"MoveBounds", "TppMoveUnDoable"},
    };
    for (const Case& c : cases) {
        TClass cls = TppUndoableClassFactory::FindUndoableClass(QLatin1String(c.Name), label);
        EXPECT_EQ(cls ? cls->ClassName() : QString(), QLatin1String(c.Class)) << c.Name;
    }
    manager->RecordOperation(QStringLiteral("Unknown"), label);
    EXPECT_EQ(manager->GetUndoCount(), 0);
    EXPECT_FALSE(manager->Busy());
}

TEST_F(UndoTest, EachAnnouncedChangeIsOneTaskThatUndoesAndRedoes) {
    label->SetCaption(QStringLiteral("Invoices"));
    label->SetTransparent(true);
    ASSERT_EQ(manager->GetUndoCount(), 2);
    manager->Undo(report);
    EXPECT_FALSE(label->Transparent());
    EXPECT_EQ(label->CaptionText(), QStringLiteral("Invoices"));
    manager->Undo(report);
    EXPECT_EQ(label->CaptionText(), QStringLiteral("Orders"));
    EXPECT_EQ(manager->GetUndoCount(), 0);
    EXPECT_EQ(manager->GetRedoCount(), 2);
    // The steps' own changes are not recorded again.
    manager->Redo(report);
    EXPECT_EQ(label->CaptionText(), QStringLiteral("Invoices"));
    EXPECT_EQ(manager->GetUndoCount(), 1);
    EXPECT_EQ(manager->GetRedoCount(), 1);
    EXPECT_TRUE(manager->Active());
}

// Whoever offers Undo and Redo hears of every change of the stacks as it happens, with the
// counts already new; a task still open is no change yet.
TEST_F(UndoTest, EveryChangeOfTheStacksIsToldAtOnce) {
    std::vector<std::pair<int, int>> told;
    manager->OnChange = [&] {
        told.emplace_back(manager->GetUndoCount(), manager->GetRedoCount());
    };
    manager->BeginTask();
    label->SetCaption(QStringLiteral("Invoices"));
    EXPECT_TRUE(told.empty());
    manager->EndTask();
    label->SetTransparent(true);
    manager->Undo(report);
    manager->Redo(report);
    manager->Undo(report);
    label->SetCaption(QStringLiteral("Credit Notes"));
    manager->Clear();
    // The new change empties the redo stack as its task lands.
    const std::vector<std::pair<int, int>> expected{{1, 0}, {2, 0}, {1, 1}, {2, 0},
                                                    {1, 1}, {2, 0}, {0, 0}};
    EXPECT_EQ(told, expected);
    manager->OnChange = nullptr;
}

TEST_F(UndoTest, ATaskGivesBackTheStateBeforeAndAfterItsAction) {
    // One action that changes the same property twice: the task keeps the label as it was
    // before and after, and no step of a value.
    manager->BeginTask();
    label->SetCaption(QStringLiteral("Invoices"));
    label->SetCaption(QStringLiteral("Credit Notes"));
    manager->EndTask();
    ASSERT_EQ(manager->GetUndoCount(), 1);
    const TppUndoableTask* task = manager->UndoStack().Peek();
    EXPECT_EQ(task->StepCount(), 0);
    EXPECT_EQ(task->Before().Names(), std::vector<QString>{label->Name()});
    EXPECT_EQ(task->After().Names(), std::vector<QString>{label->Name()});

    manager->Undo(report);
    EXPECT_EQ(label->CaptionText(), QStringLiteral("Orders"));
    manager->Redo(report);
    EXPECT_EQ(label->CaptionText(), QStringLiteral("Credit Notes"));
}

TEST_F(UndoTest, AFailingTaskStaysOnItsStackAndLeavesTheReportAsItWas) {
    RegisterUndoable(QStringLiteral("Explode"), TExplodingUndoable::StaticClass());
    manager->BeginTask();
    manager->RecordOperation(QStringLiteral("Explode"), label);
    label->SetCaption(QStringLiteral("Invoices"));
    manager->EndTask();

    TExplodingUndoable::fail = true;
    EXPECT_THROW(manager->Undo(report), EDesignError);
    // The caption step ran before the failing one and was put back.
    EXPECT_EQ(label->CaptionText(), QStringLiteral("Invoices"));
    EXPECT_EQ(manager->GetUndoCount(), 1);
    EXPECT_EQ(manager->GetRedoCount(), 0);
    EXPECT_TRUE(manager->Active());

    TExplodingUndoable::fail = false;
    manager->Undo(report);
    EXPECT_EQ(label->CaptionText(), QStringLiteral("Orders"));
    EXPECT_EQ(manager->GetRedoCount(), 1);

    // The same on the way back.
    TExplodingUndoable::fail = true;
    EXPECT_THROW(manager->Redo(report), EDesignError);
    EXPECT_EQ(label->CaptionText(), QStringLiteral("Orders"));
    EXPECT_EQ(manager->GetRedoCount(), 1);
    EXPECT_EQ(manager->GetUndoCount(), 0);
}

TEST_F(UndoTest, SettersThatReportWithoutAnnouncingDoNotEndAnOuterTask) {
    // Each change below is announced and reported once, so the action stays one task.
    struct Case {
        const char* Name;
        std::function<void()> Change;
    };
    const Case cases[] = {
        {"Visible", [this] { label->SetVisible(false); }},
        {"Text", [this] { label->SetText(QStringLiteral("Draft")); }},
        {"Border",
         [this] {
             TppBorder border(nullptr);
             border.SetWeight(2);
             border.SetBorderPositions({bpLeft, bpBottom});
             label->SetBorder(&border);
         }},
    };
    for (const Case& c : cases) {
        manager->Clear();
        manager->BeginTask();
        label->SetCaption(QStringLiteral("Invoices"));
        c.Change();
        label->SetTransparent(true);
        manager->EndTask();
        EXPECT_EQ(manager->GetUndoCount(), 1) << c.Name;
        EXPECT_EQ(manager->TaskDepth(), 0) << c.Name;
        manager->Undo(report);
        EXPECT_EQ(label->CaptionText(), QStringLiteral("Orders")) << c.Name;
        EXPECT_TRUE(label->Visible()) << c.Name;
        EXPECT_TRUE(label->Border()->BorderPositions().Empty()) << c.Name;
        EXPECT_FALSE(label->Transparent()) << c.Name;
        // Unchanged values are no change at all.
        manager->Clear();
        label->SetVisible(true);
        EXPECT_EQ(manager->GetUndoCount(), 0) << c.Name;
    }

    // A whole border set on its own is one task that puts every value back.
    TppBorder border(nullptr);
    border.SetWeight(3);
    border.SetColor(clRed);
    border.SetBorderPositions({bpTop});
    label->SetBorder(&border);
    ASSERT_EQ(manager->GetUndoCount(), 1);
    manager->Undo(report);
    EXPECT_TRUE(label->Border()->BorderPositions().Empty());
    EXPECT_EQ(label->Border()->Color(), clBlack);
    EXPECT_NE(label->Border()->Weight(), 3.0f);
}

TEST_F(UndoTest, StacksKeepTheirCapacity) {
    for (int i = 1; i <= 51; ++i)
        label->SetCaption(QString::number(i));
    EXPECT_EQ(manager->GetUndoCount(), 50);
    manager->SetCapacity(10);
    EXPECT_EQ(manager->GetUndoCount(), 10);
    EXPECT_EQ(manager->GetCapacity(), 10);
    manager->SetCapacity(-1);
    EXPECT_EQ(manager->GetCapacity(), 10);
    // The ten newest stay: undoing all of them gets back to the 41st caption.
    while (manager->GetUndoCount() > 0)
        manager->Undo(report);
    EXPECT_EQ(label->CaptionText(), QStringLiteral("41"));

    manager->Clear();
    manager->SetCapacity(0);
    label->SetCaption(QStringLiteral("A"));
    label->SetCaption(QStringLiteral("B"));
    EXPECT_EQ(manager->GetUndoCount(), 1);
}

TEST_F(UndoTest, ANewChangeEmptiesTheRedoStack) {
    label->SetCaption(QStringLiteral("Invoices"));
    manager->Undo(report);
    ASSERT_EQ(manager->GetRedoCount(), 1);
    label->SetTransparent(true);
    EXPECT_EQ(manager->GetRedoCount(), 0);
}

TEST_F(UndoTest, TasksAndOperationsNest) {
    manager->EndTask(); // without a task: nothing
    EXPECT_EQ(manager->TaskDepth(), 0);

    // A task without steps is not kept.
    manager->BeginTask();
    manager->EndTask();
    EXPECT_EQ(manager->GetUndoCount(), 0);

    // Inactive: nothing recorded.
    manager->SetActive(false);
    label->SetCaption(QStringLiteral("Invoices"));
    EXPECT_EQ(manager->GetUndoCount(), 0);
    manager->SetActive(true);

    // A value makes no step (it comes back with its object's state), nor does it hold off
    // the steps of what no state holds.
    manager->BeginOperation(QStringLiteral("Caption"), label);
    EXPECT_FALSE(manager->Busy());
    manager->EndOperation();

    // An operation that makes no step of its own gathers the inner ones.
    manager->BeginOperation(QStringLiteral("Unknown"), label);
    manager->BeginOperation(QStringLiteral("BringToFront"), label);
    EXPECT_TRUE(manager->Busy());
    manager->EndOperation();
    manager->BeginOperation(QStringLiteral("SendToBack"), label);
    manager->EndOperation();
    manager->EndOperation();
    ASSERT_EQ(manager->GetUndoCount(), 1);
    TppUndoable* step = manager->UndoStack().Peek()->Steps().Items(0);
    EXPECT_EQ(step->OperationName(), QStringLiteral("BringToFront"));
    EXPECT_EQ(step->SubStepCount(), 1);
}

TEST_F(UndoTest, DeletingAComponentIsUndoneAndRedone) {
    TdsLabel* second = TdsLabel::Make(header, QStringLiteral("lblTotal"));
    second->SetCaption(QStringLiteral("Total"));
    second->SetmmLeft(12000);
    manager->BeginTask();
    manager->RecordOperation(QStringLiteral("DestroyComponent"), label);
    manager->SetActive(false);
    label->Free();
    manager->SetActive(true);
    manager->EndTask();
    ASSERT_EQ(header->GetObjectCount(), 1);

    manager->Undo(report);
    auto* back = dynamic_cast<TdsLabel*>(form->FindComponent(QStringLiteral("lblTitle")));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Band(), header);
    EXPECT_EQ(back->CaptionText(), QStringLiteral("Orders"));
    EXPECT_EQ(back->DesignState() & pppcPasting, 0);
    EXPECT_EQ(header->GetObjectCount(), 2);

    manager->Redo(report);
    EXPECT_EQ(form->FindComponent(QStringLiteral("lblTitle")), nullptr);
    EXPECT_EQ(header->GetObjectCount(), 1);
    EXPECT_EQ(second->CaptionText(), QStringLiteral("Total"));
}

} // namespace
