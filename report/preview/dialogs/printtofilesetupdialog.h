#pragma once
// TppPrintToFileSetupDialog: the form registered for TppCustomPrintToFileSetupDialog. It
// decides what the delimited text file device writes: the file name and type, which text
// components of each band are saved, in which order, and for fixed-length files how many
// characters each takes. One TppSaveSetting per text component holds the choice until OK
// writes it into the report. The controls are named for tests: edtTextFileName, btnFile,
// cbxTextFileType, lbxBands, lbxItemsAvailable, lbxItemsSelected, btnSelectOne,
// btnSelectAll, btnDeselectOne, btnDeselectAll, btnUp, btnDown, edtSaveLength, btnOK,
// btnCancel.

#include "platform/core/component.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/types.h"
#include "report/ui/ppform.h"

#include <QPointer>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class TSaveDialog;
class TppBand;
class TppProducer;
class TppCustomText;

// The save choice for one text component while the dialog is open.
class TppSaveSetting : public TComponent {
    RL_CLASS(TppSaveSetting, TComponent)
public:
    explicit TppSaveSetting(TComponent* owner);

    TppBand* Band = nullptr;
    TppCustomText* Component = nullptr;
    QString UserName;
    bool Save = false;
    // -1 when not saved.
    int SaveOrder = -1;
    int SaveLength = 0;

    // "%8d" of the order when saved, "99999999" otherwise: saved ones first, in order.
    QString Key() const;

protected:
    ~TppSaveSetting() override;
};

class TppPrintToFileSetupDialog : public TppForm, public TppCustomPrintToFileSetupDialog {
    RL_CLASS(TppPrintToFileSetupDialog, TppForm)
public:
    explicit TppPrintToFileSetupDialog(TComponent* owner);

    void LanguageChanged() override;
    void ReportAssigned() override;
    void LoadFromReport() override;

    QString TextFileName() const { return fileName_; }
    // Completes a name without a point with ".txt" and one ending in a point with "txt".
    void SetTextFileName(const QString& name);
    TppFileType TextFileType() const { return fileType_; }
    void SetTextFileType(TppFileType value);
    TSaveDialog* SaveDialog() const { return saveDialog_; }
    // The settings of a band in key order.
    const std::vector<TppSaveSetting*>& BandSettings(int band) const;

    void FileClick();
    void OkClick();
    // The selected entries of the selected list go to the entry at row (a drop).
    void DropOnSelected(int row);

    ~TppPrintToFileSetupDialog() override;

protected:
    void DoShow() override;
    void BeforeDestruction() override;
    void DoClose(TCloseAction& action) override;

private:
    void Build();
    void FreeSettings();
    void ShowBand(int band);
    void StoreBand();
    void EnableButtons();
    // Moves rows of one list to the other.
    void MoveEntries(QListWidget* from, QListWidget* to, bool all);
    void MoveSelected(int step);
    void ShowSaveLength();
    void SaveLengthEdited();
    TppSaveSetting* SettingOf(const QString& userName) const;
    // The report that prints, whose file name and type the dialog shows and writes: the main
    // report, also when the dialog lists a sub-report's bands.
    TppProducer* PrintingReport() const;
    void ShowFileSettings();
    void ApplyLayout();
    void SortBand(std::vector<TppSaveSetting*>& settings);

    QString fileName_;
    TppFileType fileType_ = ftComma;
    TSaveDialog* saveDialog_;
    std::vector<TppBand*> bands_;
    std::vector<std::vector<TppSaveSetting*>> settings_;
    int shownBand_ = -1;
    bool built_ = false;
    bool updating_ = false;

    QPointer<QWidget> panel_;
    QPointer<QLabel> fileNameLabel_;
    QPointer<QLineEdit> fileNameEdit_;
    QPointer<QPushButton> fileButton_;
    QPointer<QLabel> fileTypeLabel_;
    QPointer<QComboBox> fileTypes_;
    QPointer<QLabel> bandsLabel_;
    QPointer<QListWidget> bandList_;
    QPointer<QLabel> availableLabel_;
    QPointer<QListWidget> available_;
    QPointer<QLabel> selectedLabel_;
    QPointer<QListWidget> selected_;
    QPointer<QPushButton> selectOne_;
    QPointer<QPushButton> selectAll_;
    QPointer<QPushButton> deselectOne_;
    QPointer<QPushButton> deselectAll_;
    QPointer<QLabel> orderLabel_;
    QPointer<QPushButton> up_;
    QPointer<QPushButton> down_;
    QPointer<QLabel> saveLengthLabel_;
    QPointer<QLineEdit> saveLength_;
    QPointer<QPushButton> ok_;
    QPointer<QPushButton> cancel_;
};
