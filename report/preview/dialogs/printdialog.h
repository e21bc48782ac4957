#pragma once
// TppPrintDialog: the form registered for TppCustomPrintDialog. The user chooses the
// printer, the pages, copies and collation, or a file type and name, and background
// printing; the report reads the choices back from the abstract class. The controls are
// named for tests: cbxPrinters, btnProperties, rbAll, rbCurrentPage, rbPages, edtPageRange,
// edtCopies, udnCopies, chkCollate, imgCollate, cbxPrintWhat, chkBackground,
// pnlPrintToFile, chkPrintToFile, cbxPrintToFileTypes, edtPrintToFileName,
// btnPrintToFileName, btnOK, btnCancel.

#include "report/ui/ppform.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TppUpDown;
class TSaveDialog;
class TStringList;

// The two collation pictures (102 x 53): collated first, not collated second.
QImage ppCollationPicture(bool collated);

// Where a page list stops making sense ("7-x", "-3", "1,,a"): the offending piece, or an
// empty text when every piece is a page or a range of pages.
QString ppInvalidPageListPiece(const QString& text);

class TppPrintDialog : public TppForm, public TppCustomPrintDialog {
    RL_CLASS(TppPrintDialog, TppForm)
public:
    explicit TppPrintDialog(TComponent* owner);

    TppBackgroundPrintSettings* GetBackgroundPrintSettings() override { return background_; }
    // Fills the given request: copies it into the dialog's own first.
    void SetPageRequest(TppPageRequest* request) override;
    void SetBackgroundPrintActive(bool value) override;
    void SetBackgroundPrintSettings(TppBackgroundPrintSettings* settings) override;
    void InitDialog() override {}
    void LanguageChanged() override;

    bool PrinterPropertiesChanged() const { return propertiesChanged_; }
    TSaveDialog* SaveDialog() const { return saveDialog_; }
    // Fills the controls from the data; made on first need.
    void LoadControls();
    // The OK button: validates, and closes with OK when the choices hold.
    void OkClick();
    void PropertiesClick();
    void FileNameButtonClick();

    ~TppPrintDialog() override;

protected:
    void DoShow() override;
    void BeforeDestruction() override;

private:
    void Build();
    void BuildPrinterPanel(QWidget* panel);
    void BuildFilePanel(QWidget* panel);
    void FillPrinters();
    void ShowPrinterInfo();
    void FillPages();
    void FillFileTypes();
    void RefreshFileControls();
    // The device class of the selected file type; none when no type is selected.
    TClass SelectedFileClass() const;
    bool SelectedIsArchive() const;
    void RememberFileName(const QString& name);
    void CollateChanged(bool checked);
    void StepCopies(int direction);
    void PrinterChosen(int index);
    void ApplyLayout();
    void PlacePanels();
    // OK's checks; false keeps the dialog open.
    bool CheckPages();
    bool CheckFile();
    bool CheckPrinter();
    void ApplyChoices();
    // The name completed with the type's extension when it has none.
    QString CompletedFileName(const QString& name) const;

    TppPageRequest* ownRequest_;
    TppPageRequest* givenRequest_ = nullptr;
    TppBackgroundPrintSettings* background_;
    TSaveDialog* saveDialog_;
    // The pages OK parsed, given to the request once every check passed.
    TStringList* pageList_;
    TppUpDown* upDown_ = nullptr; // owned by the form
    bool initialising_ = false;
    bool propertiesChanged_ = false;
    bool built_ = false;
    // Room is kept for the print-to-file panel until it is known to be unused.
    bool fileSpace_ = true;
    int layoutWidthGrowth_ = 0;

    QPointer<QWidget> printerPanel_;
    QPointer<QWidget> filePanel_;
    QPointer<QWidget> buttonPanel_;
    QPointer<QGroupBox> printerFrame_;
    QPointer<QGroupBox> rangeFrame_;
    QPointer<QGroupBox> copiesFrame_;
    QPointer<QLabel> nameLabel_;
    QPointer<QLabel> typeLabel_;
    QPointer<QLabel> whereLabel_;
    QPointer<QLabel> typeValue_;
    QPointer<QLabel> whereValue_;
    QPointer<QLabel> noPrinters_;
    QPointer<QComboBox> printers_;
    QPointer<QPushButton> properties_;
    QPointer<QRadioButton> all_;
    QPointer<QRadioButton> current_;
    QPointer<QRadioButton> pages_;
    QPointer<QLineEdit> pageRange_;
    QPointer<QLabel> description_;
    QPointer<QLabel> copiesLabel_;
    QPointer<QLineEdit> copies_;
    QPointer<QCheckBox> collate_;
    QPointer<QLabel> collateLabel_;
    QPointer<QLabel> collatePicture_;
    QPointer<QLabel> printWhatLabel_;
    QPointer<QComboBox> printWhat_;
    QPointer<QCheckBox> backgroundBox_;
    QPointer<QCheckBox> toFile_;
    QPointer<QLabel> toFileLabel_;
    QPointer<QLabel> fileTypeLabel_;
    QPointer<QLabel> fileWhereLabel_;
    QPointer<QComboBox> fileTypes_;
    QPointer<QLineEdit> fileName_;
    QPointer<QPushButton> fileButton_;
    QPointer<QPushButton> ok_;
    QPointer<QPushButton> cancel_;
};
