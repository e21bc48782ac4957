#pragma once
// Shared set-up of the data pipeline and field tests.

#include "report/foundation/relative.h"
#include "report/model/data/dataview.h"
#include "tests/support/test_pipeline.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// A window-like root that owns pipelines and reports and streams them as its children.
class TPipelineForm : public TComponent {
    RL_CLASS(TPipelineForm, TComponent)
public:
    explicit TPipelineForm(TComponent* owner) : TComponent(owner) {}
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    // A handler that stored layouts name.
    void PipelineOpened(TObject*) { opened << QStringLiteral("opened"); }
    void PipelineClosed(TObject*) { opened << QStringLiteral("closed"); }
    QStringList opened;
};

// A data view over the pipelines it holds (its children); answers "SQL" by name.
class TTestDataView : public TdaDataView {
    RL_CLASS(TTestDataView, TdaDataView)
public:
    explicit TTestDataView(TComponent* owner) : TdaDataView(owner) {}
    int GetDataPipelineCount() const override;
    TppDataPipeline* GetDataPipeline(int index) const override;
    TComponent* SQL() const { return sql; }
    TComponent* sql = nullptr;
};

// Hears every numbered event of the objects it subscribes to.
class TEventLog : public TppCommunicator {
    RL_CLASS(TEventLog, TppCommunicator)
public:
    explicit TEventLog(TComponent* owner);
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    // Entries: Event(id) for events, Operation(op) for notify operations other than removal,
    // and the handler names that Watch sets.
    QStringList entries;
    static QString Event(int eventID) { return QStringLiteral("#%1").arg(eventID); }
    static QString Operation(int operation) { return QStringLiteral("op %1").arg(operation); }
    // Subscribes to the pipeline and sets each of its handlers to log its name.
    void Watch(TppDataPipeline* pipeline);
};

struct FieldSpec {
    const char* name;
    TppDataType type = dtString;
};

class DataTest : public ::testing::Test {
protected:
    // A pipeline owned by the form, with fields and records, opened unless asked not to.
    TppTestPipeline* Make(const char* name, std::vector<FieldSpec> fields,
                          std::vector<TppTestPipeline::Row> rows, bool open = true);

    TOwned<TPipelineForm> form{NewObject<TPipelineForm>(nullptr)};
};

// The form in the text form of the component stream, and read back into a new form.
QByteArray ToText(TComponent* root);
TOwned<TPipelineForm> ReadForm(const QByteArray& text);
// The stored main window read into a new form: its own class is the form's, and every read
// error (the window's classes and properties) is collected and passed over.
TOwned<TPipelineForm> ReadStoredMainWindow(QStringList& skipped);

// The values of a field for each record a full traversal visits (First, then Next until
// the end), as text; stops after 100 records so that a traversal that never ends fails.
QStringList Walk(TppDataPipeline* pipeline, const QString& field);
