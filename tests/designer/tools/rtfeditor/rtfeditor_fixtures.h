#pragma once
// A report with two in-memory pipelines (the report's own plCustomers and plOrders), the
// rich text editor on it, and message boxes and file dialogs answered by the test.

#include "tests/support/no_printers.h"
#include "tests/support/test_pipeline.h"

#include "designer/tools/rtfeditor/rtfeditor.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogs.h"
#include "report/model/report/report.h"

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

class TListItem;

class RtfEditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the editor (not modally) and activates it, as its first showing does.
    void ShowEditor();
    // Selects the pipeline in the mail-merge tree and the field (by caption) in its list.
    TListItem* SelectField(TppDataPipeline* pipeline, const char* caption);
    void Type(const QString& text);
    QString Text() const;
    // The next answers of message boxes (mrYes, mrNo, mrCancel, ...); mrOk once they run out.
    void Answer(std::initializer_list<int> answers) { answers_.assign(answers); }
    // The save dialog's next choice: a path, or empty to cancel.
    void SaveDialogChooses(const QString& path) { saveChoice_ = path; }
    void OpenDialogChooses(const QString& path) { openChoice_ = path; }
    QString TempPath(const QString& name) const { return dir_.filePath(name); }

    TNoPrinters noPrinters;
    TOwned<TComponent> form;
    TppReport* report = nullptr;
    TppTestPipeline* customers = nullptr;
    TppTestPipeline* orders = nullptr;
    TppRTFEditor* editor = nullptr;
    // Every message box's text, in order.
    QStringList messages;
    int saveDialogRuns = 0;
    int openDialogRuns = 0;

private:
    std::deque<int> answers_;
    QString saveChoice_;
    QString openChoice_;
    QTemporaryDir dir_;
    TMessageHandler oldMessages_;
    TOpenDialog::THandler oldFiles_;
};
