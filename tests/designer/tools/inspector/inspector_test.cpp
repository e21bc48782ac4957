// The inspector control: the rows it shows, its link to the inspected object, and edits
// made through its real widgets, which must land in the component.

#include "inspector_fixtures.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

// Counts the change notices, so a test can tell a single notice from none or two.
class Inspector : public InspectorTest {
protected:
    void SetUp() override {
        InspectorTest::SetUp();
        // The handler can be set only after the base SetUp has created the inspector. It belongs
        // to that one instance: an inspector a test creates in its place reports nothing to
        // changes.
        inspector->OnObjectChanged = TNotifyEvent::FromFunction([this](TObject* sender) {
            EXPECT_EQ(sender, inspector);
            ++changes;
        });
    }
    // Without a parent index, rowCount() counts the top-level rows, so zero means that no row is
    // left at all.
    int RowCount() const { return inspector->Model()->rowCount(); }
    int changes = 0;
};

TEST_F(Inspector, NoneEmptiesTheInspectorAndStillTellsTheChange) {
    inspector->SetObject(label);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(inspector->InspectedObject(), label);
    ASSERT_NE(Item("Caption"), nullptr);
    inspector->SetObject(nullptr);
    // One notice came from showing the label and one from showing nothing.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(Item("Caption"), nullptr);
}

TEST_F(Inspector, AFreedObjectEmptiesTheInspector) {
    QTreeView* view = inspector->View();
    view->resize(400, 600);
    view->show();
    auto* memo = Add<TppMemo>("ppMemo1");
    inspector->SetObject(memo);
    // Expanding and processing events makes the view lay out the memo's rows, nested ones
    // included, so that it really holds something of the memo when the memo is freed.
    view->expandAll();
    QApplication::processEvents();
    memo->Free();
    EXPECT_EQ(inspector->InspectedObject(), nullptr);
    EXPECT_EQ(RowCount(), 0);
    // SetObject gave the first notice and the memo's end the second; the test never calls
    // SetObject(nullptr) itself.
    EXPECT_EQ(changes, 2);
    view->repaint(); // paints nothing of the freed memo
    QApplication::processEvents();

    // Another object shown: freeing the one shown before leaves it alone.
    auto* other = Add<TppMemo>("ppMemo2");
    // Moving from the label to the other memo must also move the link. If the label's link stayed,
    // freeing the label would empty an inspector that shows something else.
    inspector->SetObject(label);
    inspector->SetObject(other);
    label->Free();
    EXPECT_EQ(inspector->InspectedObject(), other);
    EXPECT_NE(Item("Lines"), nullptr);
}

TEST_F(Inspector, AFreedInspectorIsNoLongerTold) {
    inspector->SetObject(label);
    inspector->Free();
    // TearDown frees whatever this pointer holds, so the freed inspector has to be replaced before
    // the test ends.
    inspector = NewObject<TppJvInspector>(nullptr);
    label->Free(); // would tell the freed inspector if the link stayed
    EXPECT_EQ(inspector->InspectedObject(), nullptr);
}

TEST_F(Inspector, RowsHaveTheirItemClassesControls) {
    auto* memo = Add<TppMemo>("ppMemo1");
    inspector->SetObject(memo);
    TppInspectorItem* visible = Item("Visible");
    ASSERT_NE(visible, nullptr);
    EXPECT_TRUE(visible->HasFlag(iifCheckBox));
    // A check box row carries its state in the value cell's check state role, not in its text.
    EXPECT_EQ(inspector->ValueIndex(visible).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    TppInspectorItem* shift = Item("ShiftRelativeTo");
    ASSERT_NE(shift, nullptr);
    EXPECT_TRUE(shift->HasFlag(iifValueList));
    // The tree's children hang from column 0, so the question has to be put to the name cell
    // beside the value cell.
    EXPECT_FALSE(inspector->ValueIndex(shift).siblingAtColumn(0).model()->hasChildren(
        inspector->ValueIndex(shift).siblingAtColumn(0)))
        << "a reference shows no sub-properties";

    // The font's own properties sit under its row and write into it.
    TppInspectorItem* size = Item("Font.Size");
    ASSERT_NE(size, nullptr);
    // WriteText takes the text without opening an editor; the result is then read back both from
    // the memo's font and from the model, which must agree.
    inspector->WriteText(size, QStringLiteral("14"));
    EXPECT_EQ(memo->Font()->Size(), 14);
    EXPECT_EQ(inspector->ValueIndex(size).data().toString(), QStringLiteral("14"));
}

// The view shown, with an open editor reached by real clicks and keys.
class InspectorWidgets : public Inspector {
protected:
    void SetUp() override {
        Inspector::SetUp();
        // A refused edit is raised while the widgets handle their events, not in a call the test
        // makes, so its message is collected here for the tests to read.
        Application()->OnException = TExceptionEvent::FromFunction(
            [this](TObject*, const Exception& e) { errors << e.Message(); });
        view = inspector->View();
        view->resize(420, 900);
        view->show();
        // Mouse clicks and focus need a window that is really on screen. If this fails, SetUp
        // returns before the label is shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        inspector->SetObject(label);
    }
    void TearDown() override {
        // The application object outlives the fixture, and the handler holds a pointer to the
        // fixture, so it must be removed before the fixture goes.
        Application()->OnException = nullptr;
        Inspector::TearDown();
    }
    // Clicks the name, then the value cell of a row; the editor it opens, if any, has the
    // focus.
    void ClickValue(const char* path) {
        const QModelIndex index = inspector->ValueIndex(Item(path));
        ASSERT_TRUE(index.isValid()) << path;
        // visualRect() gives a usable place only for a row within the viewport, so a row further
        // down has to be scrolled into view before the clicks are aimed.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(index.siblingAtColumn(0)).center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        // Lets the editor open and take the focus, which is how the tests find it afterwards.
        QApplication::processEvents();
    }
    // Works on whatever line edit has the focus, so ClickValue must come first. Selecting the old
    // text makes the typed text replace it, and Return commits it.
    void TypeIntoEditor(const QString& text) {
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr);
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
    }

    QTreeView* view = nullptr;
    QStringList errors;
};

TEST_F(InspectorWidgets, TextTypedLandsInTheComponent) {
    ClickValue("Caption");
    TypeIntoEditor(QStringLiteral("Total due"));
    EXPECT_EQ(label->Caption(), QStringLiteral("Total due"));
    EXPECT_TRUE(errors.isEmpty());

    ClickValue("Left");
    TypeIntoEditor(QStringLiteral("1.25"));
    EXPECT_FLOAT_EQ(label->GetLeft(), 1.25f);
    EXPECT_EQ(inspector->ValueIndex(Item("Left")).data().toString(), QStringLiteral("1.25"));
}

TEST_F(InspectorWidgets, ANumberThatIsNoNumberIsReportedAndChangesNothing) {
    label->SetLeft(0.5f);
    // SetLeft changes the label behind the inspector's back; the refresh brings the row to 0.5
    // before the edits start.
    inspector->RefreshValues();
    // The texts fail for different reasons: abc is no number, nan and inf are not finite, and 1e39
    // is finite as a double but beyond a float's largest value, about 3.4e38.
    for (const char* text : {"abc", "nan", "inf", "1e39"}) {
        ClickValue("Left");
        TypeIntoEditor(QString::fromLatin1(text));
        EXPECT_FLOAT_EQ(label->GetLeft(), 0.5f) << text;
        ASSERT_FALSE(errors.isEmpty()) << text;
        EXPECT_TRUE(errors.last().contains(QLatin1String(text))) << qPrintable(errors.last());
        // Emptied in each round, or an earlier message would satisfy the check that this text was
        // reported.
        errors.clear();
        // The row must fall back to the value the label kept, not go on showing the refused text.
        EXPECT_EQ(inspector->ValueIndex(Item("Left")).data().toString(), QStringLiteral("0.5"));
    }
}

TEST_F(InspectorWidgets, ACheckBoxAndAListWriteTheirChoice) {
    ASSERT_TRUE(label->Visible());
    ClickValue("Visible");
    // Just one change may happen: had the clicks flipped the box too, Space would have set it back
    // to true.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(label->Visible());
    EXPECT_EQ(inspector->ValueIndex(Item("Visible")).data(Qt::CheckStateRole).toInt(),
              Qt::Unchecked);

    ASSERT_EQ(label->TextAlignment(), taLeftJustified);
    ClickValue("TextAlignment");
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable()) << "an enumeration offers only its values";
    // The keys move to a value; Return takes it, once.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    QApplication::processEvents();
    // Moving through the list must not write yet; the two Down keys have reached taCentered, but
    // the label still has its old value.
    EXPECT_EQ(label->TextAlignment(), taLeftJustified);
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(label->TextAlignment(), taCentered);
}

TEST_F(InspectorWidgets, AnOpenEditorGoesUnwrittenWithItsObject) {
    ClickValue("Caption");
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    // No Return follows, so the text is still pending in the open editor when the inspected object
    // changes.
    QTest::keyClicks(line, QStringLiteral("typed"));
    auto* memo = Add<TppMemo>("ppMemo1");
    inspector->SetObject(memo);
    QApplication::processEvents();
    EXPECT_EQ(label->Caption(), QStringLiteral("Label1"));

    // The same with the object freed instead of replaced: committing the pending text now would
    // write into a memo that no longer exists.
    ClickValue("UserName");
    line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("typed"));
    memo->Free();
    QApplication::processEvents();
    EXPECT_EQ(inspector->InspectedObject(), nullptr);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(InspectorWidgets, TheEllipsisButtonOpensTheMemoDialog) {
    ppRegisterDialogForm(TppCustomMemoDialog::StaticClass(), TTestMemoForm::StaticClass());
    // The registration is shared by the whole program, so the guard takes it back even when a
    // fatal check leaves the test early.
    auto unregister =
        qScopeGuard([] { ppUnRegisterDialogForm(TppCustomMemoDialog::StaticClass()); });
    auto* memo = Add<TppMemo>("ppMemo1");
    inspector->SetObject(memo);
    ClickValue("Lines");
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    // The focus is on one widget inside the cell's editor; the button is found by name from their
    // common parent.
    auto* button = editor->parentWidget()->findChild<QToolButton*>(QStringLiteral("EditButton"));
    ASSERT_NE(button, nullptr);
    // The dialog object is created out of the test's reach, so its answer is set through static
    // members, and this must happen before the click.
    TTestMemoForm::answer = mrOk;
    TTestMemoForm::answerLines = QStringLiteral("Paid in full\nThank you\n");
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    // CommaText puts quotes round a line that contains spaces; the newline at the end of the
    // answer adds no third line.
    EXPECT_EQ(memo->Lines()->CommaText(), QStringLiteral("\"Paid in full\",\"Thank you\""));
    EXPECT_EQ(inspector->ValueIndex(Item("Lines")).data().toString(),
              QStringLiteral("(TStringList)"));
}

} // namespace
