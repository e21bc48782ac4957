#pragma once
// TppGroupDialog (registered for TppCustomGroupDialog): edits a working copy of the
// report's groups, one TppGroupOptions per list entry, and writes them back only on OK:
// new groups get their header and footer bands, every group moves to its entry's index,
// and the groups whose entries were deleted are freed. The list is filled once, on the
// first show. Thresholds are checked when their edit is left and on OK. Its bounds are kept
// in the settings section "GroupDialog". Controls are named for tests: cbxBreakDescriptions,
// lstGroups, btnAdd, btnInsert, btnDelete, rdbDataField, rdbCustomField, cbxNewPage,
// cbxNewColumn, cbxResetPageNo, edtNewPageThreshold, edtNewColumnThreshold,
// cbxKeepTogether, cbxReprintOnPage, cbxReprintOnColumn, btnOK, btnCancel.

#include "designer/dialogs/group/groupoptions.h"
#include "report/foundation/designerdialogs.h"
#include "report/ui/ppform.h"
#include "report/ui/typedvalues.h"

#include <QPointer>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TStringList;

class TppGroupDialog : public TppForm, public TppCustomGroupDialog {
    RL_CLASS(TppGroupDialog, TppForm)
public:
    explicit TppGroupDialog(TComponent* owner);
    ~TppGroupDialog() override;

    TStrings* GetGroups() override;
    void SetGroups(TStrings* list) override;
    void LanguageChanged() override;

    // The working entries in list order.
    int EntryCount() const;
    TppGroupOptions* Entry(int index) const;
    // Moves the entry as a drop inside the list does.
    void MoveEntry(int from, int to);

protected:
    void WindowCreated() override;
    void InitialiseOnFirstShow() override;
    void DoClose(TCloseAction& action) override;

private:
    void FillFieldLists();
    void FillDescriptions(bool dataFields);
    void EnableOptions(bool on);
    void ShowEntry(int index);
    QString DescriptionOf(const TppGroupOptions& options) const;
    void Renumber();
    void AddEntry(int at);
    void DeleteEntry();
    void DescriptionChosen();
    void BreakKindChosen(bool dataFields);
    void NewPageClicked();
    void NewColumnClicked();
    void KeepTogetherClicked();
    bool CommitThreshold(QLineEdit* edit);
    // Every change the user makes is taken, or refused at once.
    void ThresholdEdited(QLineEdit* edit);
    void Accept();
    void WriteBack();
    bool TakeBreakField(TppGroupOptions& options, int descriptionIndex) const;
    int Selected() const;

    std::vector<std::unique_ptr<TppGroupOptions>> entries_;
    TStringList* dataNames_;
    TStringList* dataDescriptions_;
    TStringList* customNames_;
    TStringList* customDescriptions_;
    TppTypedValues values_{this};
    bool sortedDescriptions_ = true;

    QPointer<QLabel> groupsLabel_;
    QPointer<QComboBox> descriptions_;
    QPointer<QListWidget> list_;
    QPointer<QPushButton> add_;
    QPointer<QPushButton> insert_;
    QPointer<QPushButton> delete_;
    QPointer<QGroupBox> breakOn_;
    QPointer<QRadioButton> dataField_;
    QPointer<QRadioButton> customField_;
    QPointer<QGroupBox> onBreak_;
    QPointer<QCheckBox> newPage_;
    QPointer<QCheckBox> newColumn_;
    QPointer<QCheckBox> resetPageNo_;
    QPointer<QLabel> newPageLabel_;
    QPointer<QLineEdit> newPageThreshold_;
    QPointer<QLabel> newColumnLabel_;
    QPointer<QLineEdit> newColumnThreshold_;
    QPointer<QCheckBox> keepTogether_;
    QPointer<QCheckBox> reprintOnPage_;
    QPointer<QCheckBox> reprintOnColumn_;
    QPointer<QPushButton> ok_;
    QPointer<QPushButton> cancel_;
};
