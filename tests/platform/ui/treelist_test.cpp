// Tree and list views: the nodes and items the control keeps, what the widget shows of
// them, the user's selection, renaming in place and the start of a drag.

#include "platform/graphics/graphic.h"
#include "platform/graphics/imagelist.h"
#include "platform/ui/forms.h"
#include "platform/ui/listview.h"
#include "platform/ui/treeview.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Types text into the open editor of a view and presses Enter, as a user renames; the
// view takes it on its next turn of the event loop.
void TypeIntoEditor(QWidget* view, const QString& text) {
    // Qt views give up a finished editor with deleteLater. Without this, the search below could
    // find the editor of the previous rename.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // editors gone
    auto* editor = view->findChild<QLineEdit*>();
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// As a fixture it gives each test a new form, which is passed to the views and freed in TearDown.
struct Views : ::testing::Test {
    void TearDown() override { form->Free(); }
    template <class T> T* Make() {
        T* view = NewObject<T>(form);
        view->SetParentForm(form);
        // Tests click at fixed places, such as 5, 180 for the empty area under the nodes, and so
        // depend on this size.
        view->SetBounds(0, 0, 200, 200);
        return view;
    }
    TForm* form = NewObject<TForm>(nullptr);
};

// The nodes' texts in depth-first order, children indented.
QStringList Outline(TTreeNodes* nodes) {
    QStringList lines;
    // GetNext goes on to children and then to later branches, so one loop visits the whole tree.
    // Level adds two spaces for each step down.
    for (TTreeNode* n = nodes->GetFirstNode(); n; n = n->GetNext())
        lines << QString(n->Level() * 2, QLatin1Char(' ')) + n->Text();
    return lines;
}

// The same of what the widget shows.
void WidgetOutline(QTreeWidgetItem* item, int level, QStringList& lines) {
    // Adds the item before its children, which gives the same order and indent as Outline; the two
    // lists can then be compared directly.
    lines << QString(level * 2, QLatin1Char(' ')) + item->text(0);
    for (int i = 0; i < item->childCount(); ++i)
        WidgetOutline(item->child(i), level + 1, lines);
}

QStringList WidgetOutline(QTreeWidget* tree) {
    QStringList lines;
    // A QTreeWidget may have several top items, so the recursion is started once for each.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        WidgetOutline(tree->topLevelItem(i), 0, lines);
    return lines;
}

TEST_F(Views, TreeNodesKeepTheirOrderAndTheWidgetFollowsEveryChange) {
    auto* tree = Make<TTreeView>();
    TTreeNodes* nodes = tree->Items();
    TTreeNode* report = nodes->Add(nullptr, QStringLiteral("Report"));
    TTreeNode* header = nodes->AddChild(report, QStringLiteral("Header"));
    TTreeNode* footer = nodes->AddChild(report, QStringLiteral("Footer"));
    // Insert puts the new node before the one given, so Detail lands between Header and Footer.
    TTreeNode* detail = nodes->Insert(footer, QStringLiteral("Detail"));
    nodes->AddChild(header, QStringLiteral("Label1"));
    form->Show(); // the widget is made with the nodes there already
    auto* widget = static_cast<QTreeWidget*>(tree->Widget());
    // From here on the widget exists, so each change has to be carried over to it as it happens.
    nodes->AddChildFirst(detail, QStringLiteral("DBText1"));
    TTreeNode* memo = nodes->AddChild(footer, QStringLiteral("Memo1"));
    const QStringList expected = {"Report",      "  Header", "    Label1", "  Detail",
                                  "    DBText1", "  Footer", "    Memo1"};
    EXPECT_EQ(Outline(nodes), expected);
    EXPECT_EQ(WidgetOutline(widget), expected);
    // Counted over the whole tree from 0 in outline order: Memo1 is the seventh line.
    EXPECT_EQ(memo->AbsoluteIndex(), 6);
    EXPECT_EQ(nodes->Item(3), detail);
    // Index counts among siblings only: Header is 0, Detail 1 and Footer 2.
    EXPECT_EQ(detail->Index(), 1);

    // Memo1 goes in front of Label1, as the first child of Header.
    memo->MoveTo(header, naAddChildFirst);
    // Detail takes its child DBText1 along and ends up behind Footer, as the last child of Report.
    detail->MoveTo(report, naAddChild);
    footer->SetText(QStringLiteral("Summary"));
    // Memo1 is by now a grandchild of Report, by way of Header, so the move would close a circle.
    // The outline below shows that nothing changed.
    report->MoveTo(memo, naAddChild); // under itself: refused
    const QStringList moved = {"Report",    "  Header", "    Memo1",  "    Label1",
                               "  Summary", "  Detail", "    DBText1"};
    EXPECT_EQ(Outline(nodes), moved);
    EXPECT_EQ(WidgetOutline(widget), moved);

    // Memo1 and Label1 go with their parent, so the pointer kept in memo must not be used after
    // this.
    header->Delete();
    EXPECT_EQ(Outline(nodes), QStringList({"Report", "  Summary", "  Detail", "    DBText1"}));
    EXPECT_EQ(WidgetOutline(widget), Outline(nodes));
    nodes->Clear();
    EXPECT_EQ(nodes->Count(), 0);
    EXPECT_EQ(widget->topLevelItemCount(), 0);
}

TEST_F(Views, TreeSelectionReportsTheUsersChoiceAndLeavesWithItsNode) {
    auto* tree = Make<TTreeView>();
    TTreeNode* a = tree->Items()->Add(nullptr, QStringLiteral("a"));
    TTreeNode* b = tree->Items()->AddChild(a, QStringLiteral("b"));
    // A child of a closed node has no row on the screen; b must be visible for its rectangle to be
    // found and clicked.
    a->Expand(false);
    std::vector<TTreeNode*> changes;
    tree->OnChange =
        TTVChangedEvent::FromFunction([&](TObject*, TTreeNode* n) { changes.push_back(n); });
    form->Show();
    auto* widget = static_cast<QTreeWidget*>(tree->Widget());
    // visualItemRect answers in the coordinates of the viewport, which is why the click below goes
    // to the viewport and not to the tree widget.
    const QRect row = widget->visualItemRect(widget->topLevelItem(0)->child(0));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(tree->Selected(), b);
    tree->SetSelected(a);
    EXPECT_EQ(widget->currentItem(), widget->topLevelItem(0));
    // One entry for the mouse and one for SetSelected: the user's choice and the code's are
    // reported alike.
    EXPECT_EQ(changes, (std::vector<TTreeNode*>{b, a}));
    EXPECT_EQ(tree->GetNodeAt(row.center().x(), row.center().y()), b);
    // Selects the child again, so that the deletion of its parent has a selection to clear.
    tree->SetSelected(b);
    a->Delete(); // takes the selected child along
    EXPECT_EQ(tree->Selected(), nullptr);
}

TEST_F(Views, TreeRenamesInPlaceOnlyWhatItsOwnerAllowsAndTakesTheEditedText) {
    auto* tree = Make<TTreeView>();
    TTreeNode* band = tree->Items()->Add(nullptr, QStringLiteral("Header"));
    TTreeNode* label = tree->Items()->AddChild(band, QStringLiteral("Label1"));
    // The handler answers through the reference: label may be edited, any other node may not.
    tree->OnEditing = TTVEditingEvent::FromFunction(
        [&](TObject*, TTreeNode* n, bool& allow) { allow = n == label; });
    // The text comes by reference too, and what the handler leaves in it becomes the node's text.
    // "Label2" is turned back into "Label1", while "Title" passes unchanged.
    tree->OnEdited = TTVEditedEvent::FromFunction([&](TObject*, TTreeNode*, QString& s) {
        if (s == "Label2") s = QStringLiteral("Label1"); // the name read back
    });
    form->Show();
    // A refusal is told by the return value, so no editor has to be looked for here.
    EXPECT_FALSE(band->EditText());
    ASSERT_TRUE(label->EditText());
    TypeIntoEditor(tree->Widget(), QStringLiteral("Label2"));
    EXPECT_EQ(label->Text(), "Label1");
    ASSERT_TRUE(label->EditText());
    TypeIntoEditor(tree->Widget(), QStringLiteral("Title"));
    EXPECT_EQ(label->Text(), "Title");
    tree->SetReadOnly(true);
    // The handler would still allow this node; ReadOnly outranks it.
    EXPECT_FALSE(label->EditText());
}

// A rename's notifications may rebuild the tree, as a report tree re-adds the object's node,
// and may show a box with an event loop of its own while the editor is still committing.
TEST_F(Views, ARenameWhoseHandlerReplacesTheNodeTouchesNoFreedNodeNorEditor) {
    auto* tree = Make<TTreeView>();
    TTreeNode* band = tree->Items()->Add(nullptr, QStringLiteral("Header"));
    TTreeNode* label = tree->Items()->AddChild(band, QStringLiteral("Label1"));
    // A QPointer turns null by itself when its object is destroyed, so it can tell after the loop
    // whether the editor is still there.
    QPointer<QLineEdit> editorDuringLoop;
    bool editorAlive = false;
    tree->OnEdited = TTVEditedEvent::FromFunction([&](TObject*, TTreeNode* n, QString& s) {
        // The old name is copied out before the node is deleted, because n must not be read after
        // that.
        s = n->Text(); // refused: the old name stays
        n->Delete();
        // The test keeps the new node, as the next round of the loop below renames it again.
        label = tree->Items()->AddChild(band, s);
        editorDuringLoop = tree->Widget()->findChild<QLineEdit*>();
        // The nested loop runs for 20 milliseconds inside the commit and gives pending events, a
        // deletion of the editor among them, the chance to be handled too early.
        QEventLoop loop; // a message box
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        editorAlive = !editorDuringLoop.isNull();
    });
    form->Show();
    // One round with a changed text and one with the name the node already has; the handler puts
    // back "Label1" either way.
    for (const char* typed : {"Label2", "Label1"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(label->EditText());
        TypeIntoEditor(tree->Widget(), QLatin1String(typed));
        EXPECT_TRUE(editorAlive) << "the editor went while its commit still ran";
        // One label in each outline: the replaced node is gone from the control and from the
        // widget, and the new one is there once.
        EXPECT_EQ(Outline(tree->Items()), QStringList({"Header", "  Label1"}));
        EXPECT_EQ(WidgetOutline(static_cast<QTreeWidget*>(tree->Widget())),
                  QStringList({"Header", "  Label1"}));
    }
}

TEST_F(Views, TreeNodesShowTheirListPictureAndTheSelectedOneWhenSelected) {
    // The list belongs to the test and not to the tree, so it can be freed while the tree is still
    // using it.
    TOwned<TImageList> images(NewObject<TImageList>(nullptr));
    // Red becomes picture 0 and green picture 1, the two indexes given to the node below.
    for (QColor c : {QColor(Qt::red), QColor(Qt::green)}) {
        TOwned<TBitmap> bitmap(NewObject<TBitmap>());
        bitmap->SetSize(16, 16);
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(c);
        bitmap->SetImage(image);
        images->Add(bitmap.get(), nullptr);
    }
    auto* tree = Make<TTreeView>();
    tree->SetImages(images.get());
    TTreeNode* node = tree->Items()->Add(nullptr, QStringLiteral("Band"));
    node->SetImageIndex(0);
    node->SetSelectedIndex(1);
    form->Show();
    auto* widget = static_cast<QTreeWidget*>(tree->Widget());
    const QIcon icon = widget->topLevelItem(0)->icon(0);
    // One QIcon carries both pictures, under its Normal and Selected modes, so the view can change
    // them without asking the control again.
    EXPECT_EQ(icon.pixmap(16, 16, QIcon::Normal).toImage().pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(icon.pixmap(16, 16, QIcon::Selected).toImage().pixelColor(4, 4), QColor(Qt::green));
    images.reset(); // the tree forgets a list that goes
    EXPECT_EQ(tree->Images(), nullptr);
    // The nodes still have their picture indexes, but without a list there is nothing to show.
    EXPECT_TRUE(widget->topLevelItem(0)->icon(0).isNull());
}

// The mouse as a user moves it: to the point, down, on by the steps given with the button
// held, and up at the last point.
void PressMoveRelease(QWidget* widget, QPoint at, std::initializer_list<QPoint> steps,
                      Qt::KeyboardModifiers keys = {}) {
    QTest::mouseMove(widget, at); // no button held: the cursor goes there
    QTest::mousePress(widget, Qt::LeftButton, keys, at);
    QPoint last = at;
    for (QPoint step : steps) {
        // Each step is measured from the point of the press, not from the step before: {2, 0}
        // followed by {5, 0} ends 5 pixels away, not 7.
        last = at + step;
        QTest::mouseMove(widget, last);
    }
    // With no steps given the button comes up where it went down, which makes a plain click.
    QTest::mouseRelease(widget, Qt::LeftButton, keys, last);
}

// A press on a node of a tree that drags automatically starts no drag by itself: it starts
// once the mouse has moved the drag threshold with the button held; a click stays a click.
TEST_F(Views, ADragStartsOncePastTheThresholdAndOnlyOnANode) {
    auto* tree = Make<TTreeView>();
    tree->Items()->Add(nullptr, QStringLiteral("Customers"));
    std::vector<TControl*> started;
    // Takes the place of the real drag loop, notes the source and reports no target. The runner it
    // replaces is kept and must be put back, since this one refers to variables of the test.
    auto before = ppSetDragDropRunner([&](TControl* source) -> TControl* {
        started.push_back(source);
        return nullptr;
    });
    form->Show();
    auto* widget = static_cast<QTreeWidget*>(tree->Widget());
    QWidget* rows = widget->viewport();
    const QPoint onNode = widget->visualItemRect(widget->topLevelItem(0)).center();
    PressMoveRelease(rows, onNode, {QPoint(0, 40)});
    EXPECT_TRUE(started.empty()) << "the tree drags by hand only";
    tree->SetDragMode(dmAutomatic);
    PressMoveRelease(rows, onNode, {});
    // The distance counts along each axis by itself. These steps reach 4 both ways, 8 in sum, and
    // start nothing, while 5 along one axis is enough in the last case below.
    PressMoveRelease(rows, onNode, {QPoint(4, 0), QPoint(4, -4)});
    EXPECT_TRUE(started.empty()) << "within the threshold";
    EXPECT_FALSE(tree->Dragging());
    PressMoveRelease(rows, QPoint(5, 180), {QPoint(0, -40)}); // pressed on no node
    EXPECT_TRUE(started.empty());
    // The first step is too short and the second one starts the drag. A single entry is expected,
    // as one press gives one drag.
    PressMoveRelease(rows, onNode, {QPoint(2, 0), QPoint(5, 0)});
    EXPECT_EQ(started, (std::vector<TControl*>{tree}));
    // Without this, a drag in a later test would call a function whose captured variables are
    // gone.
    ppSetDragDropRunner(before);
}

// --- list view ---------------------------------------------------------------------------

TListView* FieldList(TListView* list) {
    // Fills the list that the tests below share and returns it, so the call can wrap Make. The
    // tests rely on the order: City is item 0, Amount 1 and Customer 2.
    list->SetViewStyle(vsReport);
    list->SetMultiSelect(true);
    for (auto [caption, width, align] :
         {std::tuple{"Name", 130, taLeftJustify}, std::tuple{"Type", 70, taLeftJustify},
          std::tuple{"Size", 35, taRightJustify}}) {
        TListColumn* c = list->AddColumn();
        c->SetCaption(QString::fromLatin1(caption));
        c->SetWidth(width);
        c->SetAlignment(align);
    }
    // The caption fills column 0 and the two sub-items fill columns 1 and 2. Amount has an empty
    // size, which the sort by number reads as 0.
    for (auto [name, type, size] :
         {std::tuple{"City", "String", "30"}, std::tuple{"Amount", "Float", ""},
          std::tuple{"Customer", "String", "40"}}) {
        TListItem* item = list->Items()->Add();
        item->SetCaption(QString::fromLatin1(name));
        item->SetSubItems({QString::fromLatin1(type), QString::fromLatin1(size)});
    }
    return list;
}

// A read-only list of many choices that drags automatically (as the data tree's fields)
// selects as a list does: a click on one of two selected items leaves it alone selected,
// Ctrl+click adds; a drag begun on a selected item carries the whole selection, untouched by
// the mouse's first few pixels.
TEST_F(Views, AListThatDragsSelectsByClicksAndDragsItsSelection) {
    auto* list = FieldList(Make<TListView>());
    list->SetReadOnly(true);
    list->SetDragMode(dmAutomatic);
    QStringList carried;
    // Gives the captions in list order, whatever the order in which the items were selected.
    auto selected = [list] {
        QStringList captions;
        for (int i = 0; i < list->Items()->Count(); ++i)
            if (list->Items()->Item(i)->Selected()) captions << list->Items()->Item(i)->Caption();
        return captions;
    };
    int drags = 0;
    // The selection is read at the moment the drag starts, which is when it decides what is
    // carried.
    auto before = ppSetDragDropRunner([&](TControl*) -> TControl* {
        ++drags;
        carried = selected();
        return nullptr;
    });
    form->Show();
    auto* widget = static_cast<QTreeWidget*>(list->Widget());
    // Worked out at each call, in viewport coordinates like the mouse events sent there.
    auto row = [widget](int i) { return widget->visualItemRect(widget->topLevelItem(i)).center(); };
    QWidget* rows = widget->viewport();
    PressMoveRelease(rows, row(0), {});
    PressMoveRelease(rows, row(1), {}, Qt::ControlModifier);
    EXPECT_EQ(selected(), (QStringList{"City", "Amount"}));
    // The first step stays within the threshold and must leave the selection alone; the second is
    // 40 pixels down from the press and starts the drag.
    PressMoveRelease(rows, row(0), {QPoint(3, 3), QPoint(0, 40)});
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(carried, (QStringList{"City", "Amount"})) << "the drag took one item";
    // Both selected again: a plain click shrinks the selection to the clicked item.
    for (int i = 0; i < 2; ++i)
        list->Items()->Item(i)->SetSelected(true);
    // The same press as the one that kept both items above. Only the release without a drag
    // between them reduces the selection to City.
    PressMoveRelease(rows, row(0), {});
    EXPECT_EQ(selected(), (QStringList{"City"}));
    EXPECT_EQ(drags, 1) << "a click is no drag";
    ppSetDragDropRunner(before);
}

TEST_F(Views, ReportStyleListShowsColumnsSubItemsAndReportsHeaderClicks) {
    auto* list = FieldList(Make<TListView>());
    std::vector<int> clicked;
    // Only the index is kept, so the check does not depend on the column object.
    list->OnColumnClick = TLVColumnClickEvent::FromFunction(
        [&](TObject*, TListColumn* c) { clicked.push_back(c->Index()); });
    form->Show();
    auto* widget = static_cast<QTreeWidget*>(list->Widget());
    EXPECT_EQ(widget->columnCount(), 3);
    EXPECT_EQ(widget->headerItem()->text(2), "Size");
    EXPECT_EQ(widget->columnWidth(0), 130);
    // Column 0 holds the caption, so text(1) is the first sub-item.
    EXPECT_EQ(widget->topLevelItem(0)->text(1), "String");
    EXPECT_EQ(widget->topLevelItem(2)->text(2), "40");
    // The alignment is a set of flags and may hold a vertical part as well, so only the right flag
    // is tested.
    EXPECT_TRUE(widget->topLevelItem(0)->textAlignment(2) & Qt::AlignRight);
    // The clicks belong to the header's own viewport. The point used below is 5 pixels inside the
    // third section, clear of the border where a section is resized.
    QHeaderView* header = widget->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    EXPECT_EQ(clicked, (std::vector<int>{2}));
    // The difference is negative, zero or positive, as the order of a and b requires. Sub-item 1
    // is the size: Amount counts as 0, City is 30 and Customer 40. value() gives an empty text if
    // there is no such sub-item, which counts as 0 too.
    list->CustomSort([](TListItem* a, TListItem* b) {
        return a->SubItems().value(1).toInt() - b->SubItems().value(1).toInt();
    });
    EXPECT_EQ(widget->topLevelItem(0)->text(0), "Amount");
    list->AlphaSort();
    // Sorted by caption the items are Amount, City and Customer, and the widget's rows have to be
    // in the same order.
    EXPECT_EQ(list->Items()->Item(1)->Caption(), "City");
    EXPECT_EQ(widget->topLevelItem(2)->text(0), "Customer");
}

TEST_F(Views, RowsAddedAndSortedInsideAnUpdateAppearOnceAtItsEnd) {
    auto* list = FieldList(Make<TListView>());
    // Shown first, so the widget already holds the three rows and the signal counts only what
    // comes after.
    form->Show();
    auto* widget = static_cast<QTreeWidget*>(list->Widget());
    int inserted = 0;
    // The signal gives a first and a last row, both included, so rows 0 to 3 count as 3 - 0 + 1 =
    // 4.
    QObject::connect(
        widget->model(), &QAbstractItemModel::rowsInserted,
        [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    list->Items()->BeginUpdate();
    TListItem* added = list->Items()->Add();
    added->SetCaption(QStringLiteral("Balance"));
    added->SetSubItems({QStringLiteral("Float"), QString()});
    // The row is selected while the widget does not have it yet; the control has to remember this
    // until the update ends.
    added->SetSelected(true);
    list->AlphaSort();
    EXPECT_EQ(widget->topLevelItemCount(), 3) << "held back";
    list->Items()->EndUpdate();
    ASSERT_EQ(widget->topLevelItemCount(), 4);
    // The three old rows are put in again together with the new one, so the count is 4 and not 1.
    // Separate passes for adding and sorting would give more.
    EXPECT_EQ(inserted, 4) << "one insertion of every row";
    const QStringList expected{"Amount", "Balance", "City", "Customer"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(widget->topLevelItem(i)->text(0), expected[i]);
    EXPECT_EQ(widget->topLevelItem(1)->text(1), "Float");
    // The selection follows the item to its sorted place, row 1, and not the position at which it
    // was added.
    EXPECT_TRUE(widget->topLevelItem(1)->isSelected());
}

TEST_F(Views, SelectionChangesAreAskedWithTheOldStateAndCanBeRefused) {
    auto* list = FieldList(Make<TListView>());
    QStringList log;
    TListItem* locked = list->Items()->Item(1);
    // Runs before the change, so Selected still gives the old state, and clearing allow stops the
    // change. OnChange below runs afterwards and reads the new state.
    list->OnChanging =
        TLVChangingEvent::FromFunction([&](TObject*, TListItem* item, TItemChange, bool& allow) {
            log << QStringLiteral("changing %1 was %2").arg(item->Caption()).arg(item->Selected());
            // Only Amount, item 1, is refused.
            allow = item != locked;
        });
    list->OnChange = TLVChangeEvent::FromFunction([&](TObject*, TListItem* item, TItemChange) {
        log << QStringLiteral("change %1 now %2").arg(item->Caption()).arg(item->Selected());
    });
    form->Show();
    auto* widget = static_cast<QTreeWidget*>(list->Widget());
    widget->topLevelItem(2)->setSelected(true);
    widget->topLevelItem(1)->setSelected(true); // refused
    // Selecting Customer leaves a pair of entries. Amount leaves only the question, since a
    // refused change is not reported as made.
    EXPECT_EQ(log, QStringList({"changing Customer was 0", "change Customer now 1",
                                "changing Amount was 0"}));
    // The widget had marked the row itself, so the refusal must also take that mark back.
    EXPECT_FALSE(widget->selectedItems().contains(widget->topLevelItem(1)));
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_EQ(list->Selected(), list->Items()->Item(2));
    list->Items()->Item(0)->SetSelected(true); // by code: reported alike
    EXPECT_EQ(log.last(), "change City now 1");
    EXPECT_TRUE(widget->selectedItems().contains(widget->topLevelItem(0)));
    // City was selected together with Customer; deleting it has to bring the count from 2 down to
    // 1.
    list->Items()->Delete(0);
    EXPECT_EQ(list->SelCount(), 1);
}

TEST_F(Views, AListRenameWhoseHandlerReplacesTheItemTouchesNoFreedItem) {
    auto* list = FieldList(Make<TListView>());
    const int count = list->Items()->Count();
    list->OnEdited = TLVEditedEvent::FromFunction([&](TObject*, TListItem* item, QString& s) {
        s = s.toUpper();
        // The index must be read before the item is deleted, as it is needed for placing the new
        // one.
        const int at = item->Index();
        item->Delete();
        // The new item takes the old place and gets the upper case text at once, while the rename
        // that called this handler has not yet returned.
        list->Items()->Insert(at)->SetCaption(s);
    });
    form->Show();
    ASSERT_TRUE(list->Items()->Item(0)->EditCaption());
    TypeIntoEditor(list->Widget(), QStringLiteral("town"));
    // One item out and one in: the commit that follows the handler adds nothing and removes
    // nothing.
    EXPECT_EQ(list->Items()->Count(), count);
    EXPECT_EQ(list->Items()->Item(0)->Caption(), "TOWN");
}

TEST_F(Views, ListCaptionsAreRenamedInPlaceUnlessReadOnly) {
    auto* list = FieldList(Make<TListView>());
    TListItem* item = list->Items()->Item(0);
    list->OnEdited =
        TLVEditedEvent::FromFunction([&](TObject*, TListItem*, QString& s) { s = s.toUpper(); });
    form->Show();
    ASSERT_TRUE(item->EditCaption());
    TypeIntoEditor(list->Widget(), QStringLiteral("town"));
    EXPECT_EQ(item->Caption(), "TOWN");
    list->SetReadOnly(true);
    // EditCaption reports the refusal by its return value, as EditText does for the tree.
    EXPECT_FALSE(item->EditCaption());
}

} // namespace
