#pragma once
// A report on a form with the in-memory pipeline, fields made to measure, and the wizard's
// build run over them; geometry is read in screen pixels as the build sets it.

#include "designer/wizards/wizardbuild.h"
#include "tests/support/no_printers.h"
#include "tests/support/test_pipeline.h"

#include "report/model/bands/detailband.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>
#include <vector>

class TppBand;
class TppComponent;

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A field of the pipeline; the alias is the name.
    TppField* AddField(const QString& name, TppDataType type = dtString, int displayWidth = 10,
                       TAlignment alignment = taLeftJustify);
    // n string fields "F000", "F001", ... of the display width given.
    std::vector<TppField*> AddFields(int n, int displayWidth = 10);
    // Builds report (the main report unless given) with the choices; the orders come from
    // the lists.
    void Build(TppReportLayoutType layout, const std::vector<TppField*>& fields,
               const std::vector<TppField*>& groups = {}, TppReportStyleType style = rsCorporate,
               bool adjust = true, TppCustomReport* target = nullptr);

    // The band's components of class cls (any class when none), in z-order.
    static std::vector<TppComponent*> Components(const TppBand* band, TClass cls = nullptr);
    // The data component bound to the field, and the label of that caption, anywhere.
    TppComponent* DataComponent(const QString& field, TppCustomReport* target = nullptr) const;
    TppComponent* LabelOf(const QString& caption, TppCustomReport* target = nullptr) const;

    TNoPrinters noPrinters;
    TOwned<TComponent> form;
    TppReport* report = nullptr;
    TppTestPipeline* pipeline = nullptr;
    TppWizardChoices choices;
};

int Bottom(const TppComponent* c);
int Right(const TppComponent* c);
