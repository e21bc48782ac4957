#pragma once
// TppPageSetupDialog (registered for TppCustomPageSetupDialog): printer, paper, paper
// source, column layout and margins of the report, edited live with a page preview
// (TppPageImage). Every rejection (Cancel, Escape, the close box) puts back what the
// dialog found. A value is taken when its edit is left (not for Cancel) and on Enter, and
// only when its text is no longer the one shown: a value left as it was changes nothing.
// Text that is no number is refused with "Invalid Value", a number outside the range its
// value declares (margins that meet, a paper narrower than its margins, more columns than
// fit) with that range; OK then keeps the dialog open. Controls are
// named for tests: tabs nbkPageSetup; cbxPrinterNames, edtDocumentName, edtCopies,
// cbxCollate, cbxDuplex; cbxPaperNames, edtPaperWidth, edtPaperHeight, rdbPortrait,
// rdbLandscape; lbxBinNames; edtColumns, edtColumnWidth, edtRowSpacing, grdColPositions,
// cbxColumnTraversal; edtMarginTop, edtMarginBottom, edtMarginLeft, edtMarginRight; the
// arrows udn<Name>Up / udn<Name>Down; imgPreview; btnOK, btnCancel.

#include "designer/dialogs/pagesetup/pagepreview.h"
#include "report/foundation/designerdialogs.h"
#include "report/ui/ppform.h"
#include "report/ui/typedvalues.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class TppCustomReport;
class TppDetailBand;
class TppPrinterSetup;
class TStringList;

// The preview: the page with its margins and a dash per column for each text line.
class TppPageImage : public QWidget {
public:
    explicit TppPageImage(QWidget* parent = nullptr);
    void SetPage(const TppPreviewPage& page);
    void SetColumns(int columns, float rowSpacing);
    const TppPreviewLayout& Layout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Relayout();
    TppPreviewPage page_;
    int columns_ = 1;
    float rowSpacing_ = 0;
    TppPreviewLayout layout_;
};

class TppPageSetupDialog : public TppForm, public TppCustomPageSetupDialog {
    RL_CLASS(TppPageSetupDialog, TppForm)
public:
    explicit TppPageSetupDialog(TComponent* owner);
    ~TppPageSetupDialog() override;

    void ReportAssigned() override;
    void LanguageChanged() override;

    TppPageImage* PageImage() const { return preview_; }

protected:
    void WindowCreated() override;
    void InitialiseOnFirstShow() override;
    void ModalRejected() override;

private:
    // Takes the typed text; false when refused, with the refusal's words when it is no
    // "Invalid Value".
    using TNumberCommit = std::function<bool(const QString& text, QString& refusal)>;

    QLineEdit* AddNumber(QWidget* page, int row, const char* name, int text, TNumberCommit commit,
                         std::function<void(int)> step = {});
    // The edit shows text, which leaving it unchanged does not take again.
    void Show(QLineEdit* edit, const QString& text);
    // Whether obj's property takes value; else refusal says so, naming it name.
    static bool Takes(const TObject* obj, const char* property, double value, const QString& name,
                      QString& refusal);
    // A label's text without its accelerator, as a refusal names the value.
    static QString Caption(int text);
    // Sets a text now and again at every language change.
    void Captioned(std::function<void()> set);
    QLabel* Label(int text);
    // New items for a list, keeping the chosen index.
    static void Refill(QComboBox* box, const QStringList& items);
    // False when the text was refused (and said so).
    bool Commit(QLineEdit* edit);
    void EnableNumber(QLineEdit* edit, bool on);
    void FillPrinterLists();
    void ShowPrinterValues();
    void ShowLayoutValues();
    void RecomputePositions();
    void PositionEdited(int row, int column);
    bool SetMargin(int which, float value, QString& refusal);
    bool SetColumns(int value, QString& refusal);
    void StepEdit(QLineEdit* edit, float step, int direction);
    void Accept();
    void SaveValues();
    float PaperStep() const;
    float MarginStep() const;

    TppCustomReport* report_ = nullptr;
    TppPrinterSetup* setup_ = nullptr;
    TppDetailBand* detail_ = nullptr;
    TppPrinterSetup* savedSetup_;
    TStringList* savedPositions_;
    TStringList* positions_;
    int savedColumns_ = 1;
    int savedColumnWidth_ = 0;
    int savedBottomOffset_ = 0;
    int savedTraversal_ = 0;
    bool saved_ = false;
    bool showing_ = false;
    TppTypedValues values_{this};
    std::vector<std::pair<QLineEdit*, TNumberCommit>> numbers_;
    std::map<QLineEdit*, QString> shown_;

    QPointer<QTabWidget> tabs_;
    QPointer<QComboBox> printers_;
    QPointer<QLineEdit> documentName_;
    QPointer<QLineEdit> copies_;
    QPointer<QCheckBox> collate_;
    QPointer<QComboBox> duplex_;
    QPointer<QComboBox> papers_;
    QPointer<QLineEdit> paperWidth_;
    QPointer<QLineEdit> paperHeight_;
    QPointer<QRadioButton> portrait_;
    QPointer<QRadioButton> landscape_;
    QPointer<QLabel> portraitPicture_;
    QPointer<QLabel> landscapePicture_;
    std::vector<std::function<void()>> captions_;
    QPointer<QListWidget> bins_;
    QPointer<QLineEdit> columns_;
    QPointer<QLineEdit> columnWidth_;
    QPointer<QLineEdit> rowSpacing_;
    QPointer<QTableWidget> grid_;
    QPointer<QLabel> gridLabel_;
    QPointer<QComboBox> traversal_;
    QPointer<QLineEdit> margins_[4]; // top, bottom, left, right
    QPointer<TppPageImage> preview_;
    QPointer<QPushButton> ok_;
    QPointer<QPushButton> cancel_;
};
