#pragma once
// A report with a header band and a label on it, an inspector, and a memo dialog form that
// answers at once.

#include "designer/tools/inspector/inspector.h"
#include "designer/tools/inspector/inspectoritem.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "report/components/data/dbtext.h"
#include "report/components/data/variable.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/foundation/designerdialogs.h"
#include "report/model/bands/basicbands.h"
#include "report/model/report/report.h"
#include "report/ui/ppform.h"
#include "tests/support/no_printers.h"

#include <gtest/gtest.h>
#include <memory>

// The memo dialog: keeps the lines it was given and the font, and answers with its own.
class TTestMemoForm : public TppForm, public TppCustomMemoDialog {
    RL_CLASS(TTestMemoForm, TppForm)
public:
    explicit TTestMemoForm(TComponent* owner) : TppForm(owner), lines_(NewObject<TStringList>()) {}
    void SetLines(TStrings* lines) override { lines_->Assign(lines); }
    TStrings* GetLines() override { return lines_; }
    TModalResult ShowModal() override {
        shownLines = lines_->CommaText();
        shownFontName = Font()->Name();
        shownCentred = Position() == poScreenCenter;
        lines_->SetText(answerLines);
        return answer;
    }

    static inline QString shownLines;
    static inline QString shownFontName;
    static inline bool shownCentred = false;
    static inline QString answerLines;
    static inline TModalResult answer = mrOk;

    // Public, as the class registry's virtual constructor needs.
    ~TTestMemoForm() override { lines_->Free(); }

private:
    TStringList* lines_;
};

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
