/*
 * Exercises the designer component from its defaults through the making, showing and freeing of
 * its window to its script, help and data settings and its loading from a stream. The fixture
 * makes a form that owns both a report and a designer but does not connect them; a test that needs
 * the report calls SetReport itself. GetDesignerWindow or ShowModal then brings the window into
 * being, owned by the designer. Freeing the form at the end therefore clears away whatever a test
 * has left.
 */
#include "designer/core/datasettings.h"
#include "designer/core/designer.h"
#include "designer/core/designerwindow.h"
#include "designer_fixtures.h"
#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/storage/inifiles.h"
#include "platform/streaming/componentstream.h"
#include "platform/streaming/textform.h"
#include "platform/ui/tabs.h"
#include "report/foundation/errors.h"
#include "report/foundation/registries.h"
#include "report/foundation/reglist.h"
#include "tests/platform/storage/storage_fixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class DesignerTest : public ConfigDirTest {
protected:
    void SetUp() override {
        // The storage fixture is set up first, so that the designer is created with the test's
        // configuration in place.
        ConfigDirTest::SetUp();
        form = NewObject<TComponent>(nullptr);
        report = NewObject<TdsReport>(form);
        report->SetName(QStringLiteral("rptReceipt"));
        designer = NewObject<TppDesigner>(form);
        designer->SetName(QStringLiteral("ppDesigner1"));
    }
    void TearDown() override {
        // The form goes before the configuration directory, so designer and window are destroyed
        // while the storage they were created with still stands.
        form->Free();
        ConfigDirTest::TearDown();
    }

    TComponent* form = nullptr;
    TdsReport* report = nullptr;
    TppDesigner* designer = nullptr;
};

TEST_F(DesignerTest, CreatedWithTheDefaultsOfTheCurrentStorage) {
    EXPECT_EQ(designer->Caption(), QStringLiteral("Tessaly"));
    EXPECT_EQ(designer->IniStorageType(), QStringLiteral("IniFile"));
    EXPECT_EQ(designer->IniStorageName(), QStringLiteral("($WINSYS)\\Quorvex.ini"));
    EXPECT_EQ(designer->Position(), poScreenCenter);
    EXPECT_EQ(designer->WindowWidth(), 600);
    // 1048575 is 2^20 - 1, the twenty lowest bits set; 63 below is 2^6 - 1, the six lowest. Both
    // sets start full.
    EXPECT_EQ(designer->ShowComponents().Bits(), 1048575u);
    EXPECT_EQ(designer->ScriptOptions().Bits(), 63u);
    EXPECT_EQ(designer->DataSettings()->DatabaseType(), dtParadox);
    // Window only reports an existing window, whereas GetDesignerWindow makes one when there is
    // none.
    EXPECT_EQ(designer->Window(), nullptr);
    // A storage kind nobody registered is refused.
    designer->SetIniStorageType(QStringLiteral("Cloud"));
    EXPECT_EQ(designer->IniStorageType(), QStringLiteral("IniFile"));
}

TEST_F(DesignerTest, TheWindowIsMadeOnceConfiguredAndBound) {
    // Report, caption, tab visibility and handler are set while no window exists, so the checks
    // below show that they are handed over when it is made.
    designer->SetReport(report);
    designer->SetCaption(QStringLiteral("Receipt Layout"));
    designer->SetTabsVisible(false);
    int tabChanges = 0;
    designer->SetOnTabChanged(
        TNotifyEvent::FromFunction([&tabChanges](TObject*) { ++tabChanges; }));

    TppDesignerWindow* window = designer->GetDesignerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(designer->GetDesignerWindow(), window);
    // The inner catch checks the message and throws again, so that the outer macro still sees the
    // exception and can check its type.
    EXPECT_THROW(
        {
            try {
                designer->CreateDesignerWindow();
            } catch (const EDesignError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("TppDesigner.CreateDesignerWindow: "
                                                      "DesignerWindow already exists."));
                throw;
            }
        },
        EDesignError);
    EXPECT_EQ(window->Owner(), designer);
    EXPECT_EQ(window->MainReport(), report);
    EXPECT_EQ(window->Caption(), QStringLiteral("Receipt Layout"));
    EXPECT_FALSE(window->TabsVisible());
    // Checks only that the handler has reached the window; the counter itself is not compared.
    EXPECT_TRUE(static_cast<bool>(window->OnTabChanged));
    // While the window exists its values are the window's.
    window->SetWidth(640);
    EXPECT_EQ(designer->WindowWidth(), 640);
    designer->SetCaption(QStringLiteral("Layout"));
    EXPECT_EQ(window->Caption(), QStringLiteral("Layout"));

    // A new report: the window lets the old one go first.
    auto* other = NewObject<TdsReport>(form);
    other->SetName(QStringLiteral("rptOther"));
    // The swap is checked from both sides: the window shows the new report, and the old one no
    // longer points to a designer.
    designer->SetReport(other);
    EXPECT_EQ(window->MainReport(), other);
    EXPECT_EQ(report->ReportDesigner(), nullptr);
    // The report goes: the designer forgets it.
    other->Free();
    EXPECT_EQ(designer->Report(), nullptr);
    EXPECT_EQ(window->MainReport(), nullptr);
    // The window goes: the designer forgets it.
    window->Free();
    EXPECT_EQ(designer->Window(), nullptr);
}

TEST_F(DesignerTest, SavedBoundsWinOverTheComponentsWindowValues) {
    {
        // The scope frees the ini object before the designer reads the same file through its own
        // storage.
        TOwned<TIniFile> ini(NewObject<TIniFile>(PathOf(QStringLiteral("Quorvex.ini"))));
        ini->WriteInteger(QStringLiteral("Designer Position"), QStringLiteral("Left"), 12);
        ini->WriteInteger(QStringLiteral("Designer Position"), QStringLiteral("Width"), 700);
    }
    designer->SetWindowLeft(300);
    designer->SetWindowWidth(500);
    TppDesignerWindow* window = designer->GetDesignerWindow();
    // The file's Left 12 and Width 700 replace the 300 and 500 set on the component. No Top is
    // stored yet, and the position stays poScreenCenter.
    EXPECT_EQ(window->Left(), 12);
    EXPECT_EQ(window->Width(), 700);
    // Only a width stored: the window is still centred when shown.
    EXPECT_EQ(window->Position(), poScreenCenter);
    // The stored bounds are taken when a window is made, so this one has to go before the added
    // Top can be seen. The designer forgets it and makes another on the next request.
    window->Free();
    {
        TOwned<TIniFile> ini(NewObject<TIniFile>(PathOf(QStringLiteral("Quorvex.ini"))));
        ini->WriteInteger(QStringLiteral("Designer Position"), QStringLiteral("Top"), 34);
    }
    // A stored place is where the window shows, not the screen's centre.
    window = designer->GetDesignerWindow();
    EXPECT_EQ(window->Position(), poDesigned);
    // The place is read after Show, since centring would only move the window when it is shown.
    window->Show();
    EXPECT_EQ((std::vector<int>{window->Left(), window->Top()}), (std::vector<int>{12, 34}));
    window->Hide();
}

TEST_F(DesignerTest, ShowModalReusesTheWindowAndEndsTheModalStateAlsoOnAnError) {
    designer->SetReport(report);
    std::vector<bool> shownModal;
    bool fail = false;
    // The handler runs inside ShowModal and has to set a modal result, or the call would wait for
    // a user. It captures fail by reference, so setting the flag later changes what the same
    // handler does.
    designer->OnShow = TNotifyEvent::FromFunction([&](TObject* sender) {
        auto* window = dynamic_cast<TppDesignerWindow*>(sender);
        ASSERT_NE(window, nullptr);
        shownModal.push_back(window->InState(dsShownModal));
        if (fail) throw EDesignError(QStringLiteral("no show"));
        window->SetModalResult(mrOk); // the user closes it at once
    });
    designer->ShowModal();
    TppDesignerWindow* window = designer->Window();
    designer->ShowModal();
    // The second ShowModal used the window of the first, and the modal state was set in both runs
    // and gone afterwards.
    EXPECT_EQ(designer->Window(), window);
    EXPECT_EQ(shownModal, (std::vector<bool>{true, true}));
    EXPECT_FALSE(window->InState(dsShownModal));
    EXPECT_FALSE(window->Visible());
    fail = true;
    EXPECT_THROW(designer->ShowModal(), EDesignError);
    // The throw left the handler before it set a modal result, so the state must have been cleared
    // on the error path.
    EXPECT_FALSE(window->InState(dsShownModal));
}

TEST_F(DesignerTest, EscapeLeavesTheModalDesignerOpen) {
    designer->SetReport(report);
    // Starts at -1, which is not mrNone, so the final check also proves that the handler ran.
    TModalResult afterEscape = -1;
    designer->OnShow = TNotifyEvent::FromFunction([&](TObject* sender) {
        auto* window = dynamic_cast<TppDesignerWindow*>(sender);
        ASSERT_NE(window, nullptr);
        window->WindowEscape(); // what the window does with an Escape no control took
        afterEscape = window->ModalResult();
        // Set after the Escape result has been read, and only to let ShowModal return.
        window->SetModalResult(mrOk);
    });
    designer->ShowModal();
    EXPECT_EQ(afterEscape, mrNone);
}

TEST_F(DesignerTest, ScriptInterfaceAndOptionsKeepTheirRules) {
    using I = TppScriptInterfaceOptions;
    using O = TppScriptOptions;
    const O all{roViewVariables, roEditVariables, roViewEvents,
                roEditEvents,    roViewGlobals,   roEditGlobals};
    struct Case {
        I Interface;
        O Value;
        O Expected;
    };
    // In the first case the notebook tab permits events and globals, and each edit option brings
    // its view option with it: roEditEvents adds roViewEvents, roEditGlobals adds roViewGlobals.
    // With the dialog alone both are dropped, leaving roViewVariables, which is present in all
    // three results.
    const Case cases[] = {
        {{riDialog, riNotebookTab},
         {roEditEvents, roEditGlobals},
         {roViewVariables, roViewEvents, roEditEvents, roViewGlobals, roEditGlobals}},
        {{riDialog}, {roEditEvents, roEditGlobals}, {roViewVariables}},
        {{riDialog}, {roEditVariables}, {roViewVariables, roEditVariables}},
    };
    for (const Case& c : cases) {
        // The interface goes first because it decides which options SetScriptOptions accepts, and
        // changing it can itself alter the options.
        designer->SetScriptInterface(c.Interface);
        designer->SetScriptOptions(c.Value);
        EXPECT_EQ(designer->ScriptOptions(), c.Expected) << c.Interface.Bits();
    }
    // Adding the notebook tab opens every option; taking the dialog away keeps them.
    designer->SetScriptInterface({riDialog});
    designer->SetScriptInterface({riDialog, riNotebookTab});
    EXPECT_EQ(designer->ScriptOptions(), all);
    // Narrowed to one option first; with the full set still in place, keeping the options and
    // reopening them would look the same.
    designer->SetScriptOptions({roViewVariables});
    designer->SetScriptInterface({riNotebookTab});
    EXPECT_EQ(designer->ScriptOptions(), O{roViewVariables});
    designer->SetScriptInterface({});
    EXPECT_TRUE(designer->ScriptOptions().Empty());
    designer->SetScriptOptions(all); // no interface: ignored
    EXPECT_TRUE(designer->ScriptOptions().Empty());
}

TEST_F(DesignerTest, HiddenKindsLeaveTheShownComponentList) {
    TppRegList* registry = ppComponentRegistry();
    // The registry is shared by the whole program, so its size is noted here and the test's
    // additions are taken off again at the end.
    const int before = registry->Count();
    registry->Add(QStringLiteral("TppLabel"));
    registry->Add(QStringLiteral("TppMemo"));
    TppShowComponents kinds = designer->ShowComponents();
    kinds.Exclude(scLabel);
    kinds.Exclude(scTeeChart); // a kind whose class is not registered changes nothing
    designer->SetShowComponents(kinds);
    QStringList shown = designer->ShownComponentList()->ToStringList();
    EXPECT_FALSE(shown.contains(QStringLiteral("TppLabel")));
    EXPECT_TRUE(shown.contains(QStringLiteral("TppMemo")));
    // Exactly one entry is missing, TppLabel. Had the registry been empty before, two would be
    // registered and one shown.
    EXPECT_EQ(shown.size(), registry->Count() - 1);
    // Deletes from the end until the old count is reached, which leaves the earlier entries and
    // their indexes alone.
    while (registry->Count() > before)
        registry->Delete(registry->Count() - 1);
}

TEST_F(DesignerTest, HelpTakesTheComponentsSettingsThenTheApplicationsHandler) {
    struct Case {
        bool Enable;
        const char* File;
        bool Handler;
        const char* ExpectedFile;
        bool ExpectedCall;
    };
    // In the second case the component's Receipts.hlp replaces the incoming Quorvex.hlp even
    // though help is disabled; only the call flag turns false. In the third the handler runs after
    // that replacement, so its Override.hlp is the name that remains.
    const Case cases[] = {
        {true, "", false, "Quorvex.hlp", true},
        {false, "Receipts.hlp", false, "Receipts.hlp", false},
        {true, "Receipts.hlp", true, "Override.hlp", true},
    };
    for (const Case& c : cases) {
        designer->SetEnableHelp(c.Enable);
        designer->SetHelpFile(QLatin1String(c.File));
        // Cleared on each round, so a handler from one case cannot answer for the next.
        designer->OnHelp = {};
        if (c.Handler)
            designer->OnHelp =
                TppHelpEvent::FromFunction([](TObject*, QString& file, QString&, bool&) {
                    file = QStringLiteral("Override.hlp");
                });
        QString file = QStringLiteral("Quorvex.hlp"), key;
        bool call = true;
        designer->DoHelp(nullptr, file, key, call);
        EXPECT_EQ(file, QLatin1String(c.ExpectedFile)) << c.File;
        EXPECT_EQ(call, c.ExpectedCall) << c.File;
    }
}

TEST_F(DesignerTest, ReadFromAFormStreamWithItsReportAndDataSettings) {
    const QByteArray text = "object ppDesigner2: TppDesigner\n"
                            "  Caption = 'Receipts'\n"
                            "  DataSettings.SessionType = 'ADOSession'\n"
                            "  DataSettings.DatabaseType = dtMSSQLServer\n"
                            "  DataSettings.IsCaseSensitive = True\n"
                            "  Report = rptReceipt\n"
                            "  IniStorageType = 'Registry'\n"
                            "  WindowWidth = 640\n"
                            "end\n";
    TMemoryStream textStream;
    textStream.Write(text.constData(), text.size());
    // Writing left the position at the end; the converter reads from the current position, so the
    // stream is rewound. The binary stream needs the same below.
    textStream.Seek(0, soBeginning);
    TMemoryStream binary;
    ObjectTextToBinary(textStream, binary);
    // A zero byte ends a component list in this stream format. The converter writes a single
    // object, so the mark is added by hand for the reader to know where to stop.
    const char listEnd = 0;
    binary.Write(&listEnd, 1);
    binary.Seek(0, soBeginning);
    std::vector<TComponent*> read;
    // The form is the owner, which lets the stored name rptReceipt find the fixture's report and
    // makes TearDown free the loaded designer too.
    ReadComponentsFromStream(binary, form, nullptr, [&read](TComponent* c) { read.push_back(c); });
    ASSERT_EQ(read.size(), 1u);
    auto* loaded = dynamic_cast<TppDesigner*>(read[0]);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Caption(), QStringLiteral("Receipts"));
    EXPECT_EQ(loaded->Report(), report);
    EXPECT_EQ(loaded->IniStorageType(), QStringLiteral("Registry"));
    EXPECT_EQ(loaded->WindowWidth(), 640);
    // No derivation while the component is read: the stored values stand.
    EXPECT_EQ(loaded->DataSettings()->SessionType(), QStringLiteral("ADOSession"));
    // Set on a live component, ADOSession would turn this into sqSQL1, as the next test shows.
    // Here the text names no SQL type and the default stays.
    EXPECT_EQ(loaded->DataSettings()->SQLType(), sqBDELocal);
    EXPECT_TRUE(loaded->DataSettings()->IsCaseSensitive());
    // dtMSSQLServer set live gives ctANSI and no case sensitivity. While loading, the unnamed
    // collation stays ctASCII and the stored True is kept.
    EXPECT_EQ(loaded->DataSettings()->CollationType(), ctASCII);
}

TEST_F(DesignerTest, LiveDataSettingsFollowTheDatabaseAndSessionType) {
    TppDataSettings* settings = designer->DataSettings();
    struct Case {
        TppDatabaseType Type;
        TppCollationType Collation;
        TppGuidCollationType Guid;
        bool CaseSensitive;
    };
    // The designer starts with dtParadox, so beginning with another type makes every step a real
    // change, including the one back to dtParadox.
    const Case cases[] = {
        {dtMSSQLServer, ctANSI, gcMSSQLServer, false},
        {dtParadox, ctASCII, gcString, true},
        {dtMSAccess, ctANSI, gcMSAccess, false},
        {dtInterBase, ctASCII, gcString, false},
    };
    for (const Case& c : cases) {
        settings->SetDatabaseType(c.Type);
        EXPECT_EQ(settings->CollationType(), c.Collation) << c.Type;
        EXPECT_EQ(settings->GuidCollationType(), c.Guid) << c.Type;
        EXPECT_EQ(settings->IsCaseSensitive(), c.CaseSensitive) << c.Type;
    }
    settings->SetDatabaseName(QStringLiteral("Receipts"));
    settings->SetSessionType(QStringLiteral("ADOSession"));
    // Changing the session type clears the database name, and ADOSession also selects sqSQL1.
    EXPECT_TRUE(settings->DatabaseName().isEmpty());
    EXPECT_EQ(settings->SQLType(), sqSQL1);
    // sqSQL2 is neither the default nor what ADOSession chose, so finding it after the switch to
    // Other shows that an unrecognised session type leaves the SQL type alone.
    settings->SetSQLType(sqSQL2);
    settings->SetSessionType(QStringLiteral("Other"));
    EXPECT_EQ(settings->SQLType(), sqSQL2);
}

} // namespace
