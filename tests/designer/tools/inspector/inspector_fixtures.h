#pragma once
// A report with a header band holding a label, a memo, a variable and a data text on a test
// pipeline, and an inspector that shows one of them.

#include "designer/tools/inspector/inspector.h"
#include "designer/tools/inspector/inspectoritem.h"
#include "report/components/data/dbtext.h"
#include "report/components/data/variable.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/model/bands/basicbands.h"
#include "report/model/report/report.h"
#include "tests/support/no_printers.h"

#include <gtest/gtest.h>
#include <memory>

class TTestPipeline;

class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T> T* Add(const char* name) {
        auto* component = NewObject<T>(form);
        component->SetName(QString::fromLatin1(name));
        component->SetBand(header);
        return component;
    }
    TppInspectorItem* Item(const char* path) const {
        return inspector->FindItem(QString::fromLatin1(path));
    }

    std::unique_ptr<TNoPrinters> noPrinters = std::make_unique<TNoPrinters>();
    TComponent* form = nullptr;
    TppReport* report = nullptr;
    TppHeaderBand* header = nullptr;
    TppLabel* label = nullptr;
    TppJvInspector* inspector = nullptr;
};
