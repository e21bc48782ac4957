// The group dialog shown modally over a real report: deleting, adding and reordering
// entries written back only on OK, thresholds checked on every change (a number half typed
// when the edit is left), the working list kept across message boxes, keep-together on one
// group only, a group whose pipeline is absent, and the saved template read by an
// independent reader.

#include "designer/dialogs/group/groupdialog.h"
#include "dialog_support.h"
#include "saved_template.h"
#include "tests/platform/storage/storage_fixture.h"

#include "report/foundation/designerdialogs.h"
#include "report/foundation/inistorage.h"
#include "report/model/bands/groupbands.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "tests/support/test_pipeline.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

// A check box stretched by its layout takes clicks only on its box and caption.
void ClickBox(QWidget* window, const char* name) {
    // The click lands 6 pixels from the left edge at half height, which is on the box itself
    // however wide the widget has become. If Child gives null, the click is skipped.
    if (auto* box = Child<QCheckBox>(window, name))
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Settings go to a scratch folder.
struct GroupDialog : ConfigDirTest {
    // The base goes first, so the scratch settings are in place before any component exists. The
    // report and pipeline are created with the form as owner, and the report takes its data from
    // that pipeline, so a test has only to add groups.
    void SetUp() override {
        ConfigDirTest::SetUp();
        form = NewObject<TComponent>(nullptr);
        form->SetName(QStringLiteral("Form1"));
        report = NewObject<TppReport>(form);
        report->SetName(QStringLiteral("ppReport1"));
        pipeline = NewObject<TppTestPipeline>(form);
        pipeline->SetName(QStringLiteral("plCustomers"));
        pipeline->SetUserName(QStringLiteral("Customers"));
        // ThreeGroups uses the same names in the same order: groups[0] breaks on Name, groups[1]
        // on City, groups[2] on Country.
        for (const char* field : {"Name", "City", "Country"})
            pipeline->AddField(QLatin1String(field));
        report->SetDataPipeline(pipeline);
    }
    // Freeing the form takes along what it owns, which includes the groups and bands made by
    // AddGroup. That happens before the base removes the settings set up for the test.
    void TearDown() override {
        form->Free();
        ConfigDirTest::TearDown();
    }

    // Builds a group with a header and a footer band whose names derive from the group's, such as
    // grpCity, grpCityHeader and grpCityFooter. The form owns all three, so a test can look them
    // up there by name. A null "from" gives a group without a pipeline.
    TppGroup* AddGroup(const QString& name, const QString& field, TppDataPipeline* from) {
        auto* group = NewObject<TppGroup>(form);
        group->SetName(name);
        auto* header = NewObject<TppGroupHeaderBand>(form);
        header->SetName(name + QStringLiteral("Header"));
        // Both bands get their group before the group gets its report, so the group joins the
        // report already complete.
        header->SetGroup(group);
        auto* footer = NewObject<TppGroupFooterBand>(form);
        footer->SetName(name + QStringLiteral("Footer"));
        footer->SetGroup(group);
        group->SetReport(report);
        group->SetDataPipeline(from);
        group->SetBreakName(field);
        return group;
    }
    // Appends without clearing. A test that runs several cases has to free the old groups and
    // clear the vector first, or names would repeat and an index would no longer stand for the
    // same field.
    void ThreeGroups() {
        for (const char* field : {"Name", "City", "Country"})
            groups.push_back(AddGroup(QStringLiteral("grp") + QLatin1String(field),
                                      QLatin1String(field), pipeline));
    }
    // The captions carry both number and field, as in "Group[0]:Customers.Name", so one comparison
    // checks the order and the numbering of the working list.
    QStringList Entries(QWidget* w) {
        QStringList texts;
        auto* list = Child<QListWidget>(w, "lstGroups");
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    TComponent* form = nullptr;
    TppReport* report = nullptr;
    TppTestPipeline* pipeline = nullptr;
    // Pointers only, in order of creation; the form owns the groups. Comparing them with the
    // report's groups shows whether an object was kept or replaced.
    std::vector<TppGroup*> groups;
    // Serves the tests that open the dialog once. Tests with several cases make a local dialog per
    // case, so no working list carries over from one to the next.
    DialogOf<TppCustomGroupDialog> dialog;
};

// Each case rebuilds the three groups, deletes the middle entry, closes the dialog in its own way
// and then looks at both the live report and the template saved from it. The list shows the
// deletion in all three cases, but only OK carries it into the report.
TEST_F(GroupDialog, DeletingTheSecondOfThreeChangesTheReportOnlyOnOK) {
    struct Case {
        const char* why;
        void (*close)(QWidget*);
        QStringList saved; // the groups' break names in the saved template
    };
    // Break names are compared as they stand in the saved text, so the single quotes around them
    // belong to the expected values.
    const Case cases[] = {
        {"OK writes back: the first and the former third, in order",
         [](QWidget* w) { Click(w, "btnOK"); },
         {"'Name'", "'Country'"}},
        {"Escape keeps all three",
         [](QWidget* w) { Escape(w); },
         {"'Name'", "'City'", "'Country'"}},
        {"Cancel keeps all three",
         [](QWidget* w) { Click(w, "btnCancel"); },
         {"'Name'", "'City'", "'Country'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // What is left of the previous case has to go before ThreeGroups uses the same names
        // again. In the first round the vector is empty and nothing happens.
        for (TppGroup* g : groups)
            g->Free();
        groups.clear();
        ThreeGroups();
        DialogOf<TppCustomGroupDialog> d;
        d->SetReport(report);
        QStringList shown;
        ModalDriver driver([&](QWidget* w) {
            auto* list = Child<QListWidget>(w, "lstGroups");
            // Row 1 is City. Once it is gone, Country moves up from row 2 and its caption changes
            // from Group[2] to Group[1].
            list->setCurrentRow(1);
            Click(w, "btnDelete");
            shown = Entries(w);
            EXPECT_EQ(list->currentRow(), 1) << "the entry after the deleted one is selected";
            c.close(w);
        });
        d->ShowModal();
        EXPECT_EQ(shown, QStringList({"Group[0]:Customers.Name", "Group[1]:Customers.Country"}));
        // Looks at the saved text instead of the live objects, so a group that stayed in the
        // template after its deletion would show up as an extra name.
        const QStringList lines =
            ReadTemplate(SavedTemplate(report), QStringLiteral("TppGroup"), {"BreakName"});
        QStringList names;
        // Section 1 with no end given takes all that follows the first tab, which drops the
        // leading column and keeps the value.
        for (const QString& line : lines)
            names << line.section(QLatin1Char('\t'), 1);
        EXPECT_EQ(names, c.saved);
        EXPECT_EQ(report->GroupCount(), c.saved.size());
        // Only the OK case expects two names. The pointers show that the remaining groups are the
        // original first and third objects, not new ones built from the entries.
        if (c.saved.size() == 2) {
            EXPECT_EQ(report->Groups(0), groups[0]);
            EXPECT_EQ(report->Groups(1), groups[2]);
            // The deleted group went with its bands.
            EXPECT_EQ(form->FindComponent(QStringLiteral("grpCity")), nullptr);
            EXPECT_EQ(form->FindComponent(QStringLiteral("grpCityHeader")), nullptr);
            // OK has freed this group, so its pointer must leave the vector before the next round
            // frees what the vector holds.
            groups.erase(groups.begin() + 1);
        }
    }
}

// Adds a fourth entry with the button, moves it to the front and checks that OK arranges the
// report's groups as the list had them: the new one first, then the three old objects in their
// former order.
TEST_F(GroupDialog, AddedAndMovedEntriesBecomeGroupsWithBandsInListOrder) {
    ThreeGroups();
    dialog->SetReport(report);
    ModalDriver driver([&](QWidget* w) {
        auto* combo = Child<QComboBox>(w, "cbxBreakDescriptions");
        // Sorted: Customers.City, Customers.Country, Customers.Name.
        combo->setCurrentIndex(1);
        // Add appends. With rows 0 to 2 taken, the new entry is row 3, the one moved below.
        Click(w, "btnAdd");
        auto* d = dynamic_cast<TppGroupDialog*>(dialog.dialog);
        d->MoveEntry(3, 0);
        // The number in a caption follows the row, so the entry added as number 3 now reads 0.
        EXPECT_EQ(Entries(w).first(), "Group[0]:Customers.Country");
        Click(w, "btnOK");
    });
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    ASSERT_EQ(report->GroupCount(), 4);
    TppGroup* added = report->Groups(0);
    EXPECT_EQ(added->BreakName(), "Country");
    EXPECT_EQ(added->DataPipeline(), pipeline);
    EXPECT_NE(added->HeaderBand(), nullptr);
    EXPECT_NE(added->FooterBand(), nullptr);
    // No step here touches keep-together, so an added group has it on from the start.
    EXPECT_TRUE(added->KeepTogether());
    // The old group i now stands at i + 1, and it is still the same object.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(report->Groups(i + 1), groups[i]);
}

// Uses a leading point and an exponent. Typed key by key, "-1e-1" passes through "-", "-1e" and
// "-1e-", none of which is a complete number, and none of them may bring up a box.
TEST_F(GroupDialog, PointFiveTypedIntoAThresholdIsStoredWithoutAnyBox) {
    ThreeGroups();
    // With a single column the column threshold is hidden, so typing into it needs two.
    report->SetColumns(2);
    dialog->SetReport(report);
    AnsweringMessages answers;
    ModalDriver driver([&](QWidget* w) {
        TypeInto(dynamic_cast<TForm*>(dialog->FormComponent()), w, "edtNewPageThreshold",
                 QStringLiteral(".5"));
        TypeInto(dynamic_cast<TForm*>(dialog->FormComponent()), w, "edtNewColumnThreshold",
                 QStringLiteral("-1e-1"));
        EXPECT_TRUE(answers.requests.empty()) << "no box while typing";
        Click(w, "btnOK");
    });
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    // Looks once more after OK, since closing is a further moment at which a threshold could be
    // refused.
    EXPECT_TRUE(answers.requests.empty());
    // The test selects no entry, so the typed values belong to the first group, the one the dialog
    // opens on.
    EXPECT_FLOAT_EQ(groups[0]->NewPageThreshold(), 0.5f);
    EXPECT_FLOAT_EQ(groups[0]->NewColumnThreshold(), -0.1f);
}

// Each change is checked as it is typed: a text that is no number is refused at once in the
// real warning box, and the stored value comes back selected.
TEST_F(GroupDialog, AThresholdThatIsNoNumberIsRefusedAsItIsTyped) {
    ThreeGroups();
    report->SetColumns(2);
    // A value other than 0, so that its return into the edit cannot be mistaken for a reset to
    // zero.
    groups[0]->SetNewPageThreshold(1.5f);
    dialog->SetReport(report);
    QString boxText;
    // The box comes up inside the typing, while the dialog's step still runs: a driver of
    // its own answers it.
    ModalDriver box(QStringLiteral("Warning"), {[&](QWidget* window) {
                        auto* message = qobject_cast<QMessageBox*>(window);
                        // A failed ASSERT leaves only this lambda, not the test. boxText then
                        // stays empty and the comparison in the other driver fails as well.
                        ASSERT_NE(message, nullptr);
                        boxText = message->text();
                        // Answering the box ends it and lets the keyClicks call in the other
                        // driver return.
                        message->buttons().first()->click();
                    }});
    ModalDriver driver([&](QWidget* w) {
        auto* f = dynamic_cast<TForm*>(dialog->FormComponent());
        auto* edit = Child<QLineEdit>(w, "edtNewPageThreshold");
        ASSERT_EQ(edit->text(), "1.5");
        f->SetActiveControl(edit);
        // Puts the cursor behind the last character without selecting anything, so the "x" makes
        // "1.5x" instead of replacing the number.
        edit->end(false);
        // This call returns only after the box has been answered, so the checks below see the edit
        // with its value restored.
        QTest::keyClicks(edit, QStringLiteral("x"));
        EXPECT_EQ(boxText, "Invalid Number.");
        EXPECT_EQ(edit->text(), "1.5") << "the stored value is back";
        EXPECT_EQ(edit->selectedText(), "1.5") << "and selected";
        // Typing over the selection goes on from there.
        QTest::keyClicks(edit, QStringLiteral("2.25"));
        Click(w, "btnOK");
    });
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(box.Done());
    // The typed text replaced the selected 1.5. Without the selection the new digits would have
    // joined the old ones and left no number.
    EXPECT_FLOAT_EQ(groups[0]->NewPageThreshold(), 2.25f);
}

// A number half typed waits for the rest; left like that, it is refused then, once.
TEST_F(GroupDialog, AHalfTypedThresholdWaitsUntilTheEditIsLeft) {
    ThreeGroups();
    report->SetColumns(2);
    dialog->SetReport(report);
    AnsweringMessages answers;
    ModalDriver driver([&](QWidget* w) {
        auto* f = dynamic_cast<TForm*>(dialog->FormComponent());
        // Each text can still become a number, for example -1, .5, 1e3 and 1e-1. TypeInto is given
        // no control to go to afterwards, so the edit is not left between the rounds.
        for (const char* text : {"-", ".", "1e", "1e-"}) {
            SCOPED_TRACE(text);
            TypeInto(f, w, "edtNewColumnThreshold", QLatin1String(text));
            EXPECT_TRUE(answers.requests.empty()) << "no box while it may become a number";
        }
        // The last argument names the edit to go to next; leaving the column threshold with a lone
        // minus is what brings up the box.
        TypeInto(f, w, "edtNewColumnThreshold", QStringLiteral("-"), "edtNewPageThreshold");
        EXPECT_EQ(answers.Texts(), QStringList{"Invalid Number."});
        // The test gave the group no column threshold, so the stored value that returns is 0.
        EXPECT_EQ(TextOf(w, "edtNewColumnThreshold"), "0") << "the stored value is back";
        TypeInto(f, w, "edtNewColumnThreshold", QStringLiteral("-1e-1"));
        // The box has come and gone by now, and the three entries plus the added one make four.
        Click(w, "btnAdd");
        EXPECT_EQ(Entries(w).size(), 4) << "the working list is kept";
        Click(w, "btnOK");
    });
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(driver.Done());
    // One box in all, for the abandoned minus. Neither the four half-typed texts nor OK add
    // another.
    EXPECT_EQ(answers.requests.size(), 1u);
    EXPECT_EQ(report->GroupCount(), 4);
    EXPECT_FLOAT_EQ(groups[0]->NewColumnThreshold(), -0.1f);
}

TEST_F(GroupDialog, KeepTogetherOnTheThirdGroupClearsItOnTheOuterOnes) {
    ThreeGroups();
    // Set directly on the groups, past the dialog, so the report starts with two groups kept
    // together and the click on the third has both to clear.
    groups[0]->SetKeepTogether(true);
    groups[1]->SetKeepTogether(true);
    dialog->SetReport(report);
    ModalDriver driver([&](QWidget* w) {
        Child<QListWidget>(w, "lstGroups")->setCurrentRow(2);
        ClickBox(w, "cbxKeepTogether");
        // Starting a new page clears keep-together on the first group.
        Child<QListWidget>(w, "lstGroups")->setCurrentRow(0);
        ClickBox(w, "cbxNewPage");
        // While a new page is ticked, keep-together cannot be chosen, but the page number reset
        // can.
        EXPECT_FALSE(Child<QCheckBox>(w, "cbxKeepTogether")->isEnabled());
        EXPECT_TRUE(Child<QCheckBox>(w, "cbxResetPageNo")->isEnabled());
        Click(w, "btnOK");
    });
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(groups[0]->KeepTogether());
    EXPECT_TRUE(groups[0]->NewPage());
    EXPECT_FALSE(groups[1]->KeepTogether());
    EXPECT_TRUE(groups[2]->KeepTogether());
}

// A new page or column overrides keep-together while it is ticked: the box shows that, but
// the group's own option stays and comes back into the box when it is unticked, and the
// group keeps it.
TEST_F(GroupDialog, StartingANewPageOrColumnLeavesTheGroupsKeepTogether) {
    struct Case {
        const char* box;
        // True clicks the box twice, so it is off again at OK; false clicks it once and leaves it
        // on.
        bool untick;
    };
    for (const Case& c : {Case{"cbxNewPage", true}, Case{"cbxNewColumn", true},
                          Case{"cbxNewPage", false}, Case{"cbxNewColumn", false}}) {
        SCOPED_TRACE(std::string(c.box) + (c.untick ? " ticked and unticked" : " left ticked"));
        for (TppGroup* g : groups)
            g->Free();
        groups.clear();
        ThreeGroups();
        // Two of the cases click the new-column box, which is hidden when the report has one
        // column.
        report->SetColumns(2);
        groups[0]->SetKeepTogether(true);
        DialogOf<TppCustomGroupDialog> d;
        d->SetReport(report);
        // Both start as the opposite of what is expected, so a step that did not run makes the
        // checks fail.
        bool ticked = true, backAfterUntick = false;
        ModalDriver driver([&](QWidget* w) {
            ClickBox(w, c.box);
            ticked = Child<QCheckBox>(w, "cbxKeepTogether")->isChecked();
            if (c.untick) {
                ClickBox(w, c.box);
                backAfterUntick = Child<QCheckBox>(w, "cbxKeepTogether")->isChecked();
            }
            Click(w, "btnOK");
        });
        ASSERT_EQ(d->ShowModal(), mrOk);
        EXPECT_FALSE(ticked) << "the box shows the override";
        if (c.untick) {
            EXPECT_TRUE(backAfterUntick) << "the group's option is back in the box";
        }
        // Ticked at OK, the new page or column wins in the group (the two exclude each other).
        EXPECT_EQ(groups[0]->KeepTogether(), c.untick);
        // One click leaves the box ticked and two do not, so the expected option is the reverse of
        // untick. The comparison reads the option that belongs to this case's box.
        const bool started = !c.untick;
        EXPECT_EQ(QLatin1String(c.box) == QLatin1String("cbxNewPage") ? groups[0]->NewPage()
                                                                      : groups[0]->NewColumn(),
                  started);
    }
}

TEST_F(GroupDialog, InsertGoesBeforeTheSelectedEntryAndWithNoneSelectedInsertsNothing) {
    ThreeGroups();
    dialog->SetReport(report);
    QStringList deselected, inserted;
    ModalDriver driver([&](QWidget* w) {
        auto* list = Child<QListWidget>(w, "lstGroups");
        auto* combo = Child<QComboBox>(w, "cbxBreakDescriptions");
        // A Ctrl+click on the selected entry takes the selection away.
        list->setCurrentRow(1);
        combo->setCurrentIndex(combo->findText(QStringLiteral("Customers.Country")));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(1)).center());
        // In Qt an item can stay the current one while nothing is selected. An insert that went by
        // the current row would still put an entry before row 1 here.
        ASSERT_TRUE(list->selectedItems().isEmpty());
        Click(w, "btnInsert");
        deselected = Entries(w);
        list->setCurrentRow(1);
        // Chosen after the row, so whatever selecting an entry does to the combo box,
        // Customers.Country is what gets inserted.
        combo->setCurrentIndex(combo->findText(QStringLiteral("Customers.Country")));
        Click(w, "btnInsert");
        inserted = Entries(w);
        Click(w, "btnCancel");
    });
    dialog->ShowModal();
    EXPECT_EQ(deselected, QStringList({"Group[0]:Customers.Name", "Group[1]:Customers.City",
                                       "Group[2]:Customers.Country"}));
    // A field may be listed twice: the new Country entry takes row 1, City moves to row 2 and the
    // old Country entry to row 3.
    EXPECT_EQ(inserted, QStringList({"Group[0]:Customers.Name", "Group[1]:Customers.Country",
                                     "Group[2]:Customers.City", "Group[3]:Customers.Country"}));
}

// The group has a pipeline name but no pipeline object. Its caption is then the bare break name,
// without a "Customers." in front, and OK must leave both stored names as they were.
TEST_F(GroupDialog, AGroupWithoutItsPipelineShowsItsBreakNameAndKeepsTheStoredName) {
    TppGroup* orphan = AddGroup(QStringLiteral("grpRegion"), QStringLiteral("Region"), nullptr);
    // The name is set after AddGroup has assigned the null pipeline, so that assignment cannot
    // disturb it.
    orphan->SetDataPipelineName(QStringLiteral("plRegions"));
    dialog->SetReport(report);
    QStringList shown;
    ModalDriver driver([&](QWidget* w) {
        shown = Entries(w);
        // A screenshot for a person to look at.
        w->grab().save(QStringLiteral(RL_BUILD_DIR "/groupdialog.png"));
        Click(w, "btnOK");
    });
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(shown, QStringList{"Group[0]:Region"});
    EXPECT_EQ(orphan->BreakName(), "Region");
    EXPECT_EQ(orphan->DataPipelineName(), "plRegions");
}

// Checks the three controls with one column and with two, so a control that stayed hidden in both
// cases would fail as well.
TEST_F(GroupDialog, OneColumnHidesTheColumnOptions) {
    ThreeGroups();
    for (int columns : {1, 2}) {
        report->SetColumns(columns);
        DialogOf<TppCustomGroupDialog> d;
        d->SetReport(report);
        ModalDriver driver([&](QWidget* w) {
            for (const char* name : {"cbxNewColumn", "edtNewColumnThreshold", "cbxReprintOnColumn"})
                EXPECT_EQ(Child(w, name)->isVisible(), columns > 1) << name;
            Click(w, "btnCancel");
        });
        d->ShowModal();
    }
}

// The bounds are taken from the "GroupDialog" section when the dialog opens and written back when
// it closes, even by Cancel.
TEST_F(GroupDialog, OpensWhereItWasLeftAndKeepsItsBoundsOnClosing) {
    ThreeGroups();
    dialog->SetReport(report);
    {
        TppIniStorage* storage = TppIniStoragePlugIn::CreateInstance();
        storage->WriteInteger(QStringLiteral("GroupDialog"), QStringLiteral("FormLeft"), 40);
        storage->WriteInteger(QStringLiteral("GroupDialog"), QStringLiteral("FormTop"), 30);
        storage->WriteInteger(QStringLiteral("GroupDialog"), QStringLiteral("FormWidth"), 700);
        storage->WriteInteger(QStringLiteral("GroupDialog"), QStringLiteral("FormHeight"), 600);
        storage->Free();
    }
    auto* f = dynamic_cast<TForm*>(dialog->FormComponent());
    ModalDriver driver([&](QWidget* w) {
        EXPECT_EQ(w->width(), 700);
        EXPECT_EQ(w->height(), 600);
        // Differs from the stored 700, so the value read afterwards can only be 650 if closing
        // wrote it.
        f->SetClientWidth(650);
        Click(w, "btnCancel");
    });
    dialog->ShowModal();
    TppIniStorage* storage = TppIniStoragePlugIn::CreateInstance();
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("GroupDialog"), QStringLiteral("FormWidth"), 0),
              650);
    // Compared with the form's own position instead of 40, so the test also holds where the window
    // system puts the window elsewhere.
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("GroupDialog"), QStringLiteral("FormLeft"), 0),
              f->Left());
    storage->Free();
}

// These descriptions name no field, so only the handler can say which pipeline and break name
// belong to the chosen one.
TEST_F(GroupDialog, TheCallersFieldListKeepsItsOrderAndItsHandlerGivesTheBreakNames) {
    TStringList fields;
    // Not in alphabetical order: a sorted combo box would offer "Area code" first.
    for (const char* description : {"Zone of the customer", "Area code"})
        fields.Add(QLatin1String(description));
    dialog->SetGroups(&fields);
    dialog->OnGetGroupField = TppGetGroupFieldEvent::FromFunction(
        [this](TObject*, const QString& description, TComponent*& from, QString& breakName) {
            from = pipeline;
            breakName = description.startsWith(QLatin1Char('Z')) ? QStringLiteral("Country")
                                                                 : QStringLiteral("City");
        });
    dialog->SetReport(report);
    QStringList offered;
    ModalDriver driver([&](QWidget* w) {
        auto* combo = Child<QComboBox>(w, "cbxBreakDescriptions");
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        // Nothing is chosen in the combo box, so Add takes the entry shown at first, "Zone of the
        // customer", which the handler turns into Country.
        Click(w, "btnAdd");
        Click(w, "btnOK");
    });
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(offered, QStringList({"Zone of the customer", "Area code"}));
    ASSERT_EQ(report->GroupCount(), 1);
    EXPECT_EQ(report->Groups(0)->BreakName(), "Country");
    EXPECT_EQ(report->Groups(0)->DataPipeline(), pipeline);
}

} // namespace
