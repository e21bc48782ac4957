#pragma once
// A report on a form with header, detail and footer bands, an in-memory pipeline, helpers
// to add components, groups and regions, and the built-in receipt layout read from the
// program's stored form.

#include "tests/support/no_printers.h"
#include "tests/support/test_pipeline.h"

#include "platform/core/component.h"
#include "report/model/report/report.h"

#include <QStringList>
#include <gtest/gtest.h>

class TppBand;
class TppComponent;
class TppGroup;
class TppLabel;
class TppRegion;
class TTreeNode;
class TTreeView;

// The root of stored forms read in tests; streams its objects without parents.
class TTreesForm : public TComponent {
    RL_CLASS(TTreesForm, TComponent)
public:
    explicit TTreesForm(TComponent* owner) : TComponent(owner) {}
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
};

// The program's main window form as stored, read into a TTreesForm; unknown classes skipped.
TOwned<TTreesForm> ReadReceiptForm();
// A TTreesForm read from the text form of the component stream, the same way.
TOwned<TTreesForm> ReadTreesForm(const QByteArray& text);

class TreesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TppLabel* AddLabel(TppBand* band, const char* name);
    TppRegion* AddRegion(TppBand* band, const char* name);
    TppGroup* AddGroup(const char* name);
    TppBand* AddBand(TClass cls, const char* name);

    TNoPrinters noPrinters;
    TOwned<TComponent> form;
    TppReport* report = nullptr;
    TppTestPipeline* pipeline = nullptr;
};

// Every node's text in depth-first order, indented by two blanks per level.
QStringList Outline(TTreeView* view);
