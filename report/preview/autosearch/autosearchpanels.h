#pragma once
// The search panels of the auto-search dialog: one per criterion, a sentence of labels
// ("Show all data where the" + field + operator), value controls that suit the operator,
// a show-all check box and error marks. The controls are named for tests: chkShowAll,
// lblLeadIn, lblField, lblOperator, lblError, edtValue (simple), edtFirst and edtSecond
// (between), edtItem, btnAdd, btnRemove and lbxValues (in list).

#include "report/foundation/types.h"

#include <QColor>
#include <QFrame>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TppAutoSearchField;

// A small filled circle (the error and mandatory marks).
class TppBullet : public QWidget {
public:
    TppBullet(QWidget* parent, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

class TppAutoSearchPanel : public QFrame {
public:
    explicit TppAutoSearchPanel(QWidget* parent);

    TppAutoSearchField* Criterion() const { return criterion_; }
    void SetCriterion(TppAutoSearchField* criterion) { criterion_ = criterion; }
    // The panel lies on a tab sheet; last: no line along its bottom.
    void SetOnTab(bool onTab, bool last);

    virtual void CreateControls();
    virtual int GetPanelWidth() const = 0;
    virtual int GetPanelHeight() const { return 73; }
    // Checks the values and, when they pass, writes them into the criterion.
    virtual bool ValidatePanel() = 0;
    virtual void FocusPanel() {}
    void SetTabOrders();
    void UpdateEnabling();
    void ShowAllClick();
    // The message of a value that does not pass for the type; empty when it passes.
    static QString ValidateValue(const QString& text, TppDataType dataType);

    QCheckBox* ShowAll() const { return showAll_; }
    QLabel* ErrorLabel() const { return errorLabel_; }
    TppBullet* ErrorBullet() const { return errorBullet_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Whether a point lies on the value controls, borders included.
    virtual bool HitTest(const QPoint& point) const = 0;
    virtual QList<QWidget*> CriteriaControls() const;
    virtual QList<QWidget*> ValueControls() const = 0;
    void ShowError(QWidget* beside, const QString& message, int labelLeft, int labelTop);
    void HideError();
    bool ShowAllChecked() const;
    // The edit's value as it is stored: numbers without thousands separators.
    QString StoredValue(const QString& text) const;
    QLineEdit* NewEdit(const char* name, int left, int top, int width);
    TppBullet* NewMandatoryBullet(QWidget* beside);

    TppAutoSearchField* criterion_ = nullptr;
    QCheckBox* showAll_ = nullptr;
    QLabel* leadIn_ = nullptr;
    QLabel* field_ = nullptr;
    QLabel* operator_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    TppBullet* errorBullet_ = nullptr;
    QList<TppBullet*> mandatoryBullets_;
    bool onTab_ = false;
    bool last_ = true;
};

class TppSimpleSearchPanel : public TppAutoSearchPanel {
public:
    explicit TppSimpleSearchPanel(QWidget* parent);

    void CreateControls() override;
    int GetPanelWidth() const override;
    bool ValidatePanel() override;
    void FocusPanel() override;
    QLineEdit* Edit() const { return edit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool HitTest(const QPoint& point) const override;
    QList<QWidget*> ValueControls() const override;
    // Mandatory and empty fails; else the type's check. Shows or hides the error.
    bool ValidateEdit(QLineEdit* edit);

    QLineEdit* edit_ = nullptr;
};

class TppBetweenSearchPanel : public TppSimpleSearchPanel {
public:
    explicit TppBetweenSearchPanel(QWidget* parent);

    void CreateControls() override;
    int GetPanelWidth() const override;
    bool ValidatePanel() override;
    QLineEdit* SecondEdit() const { return second_; }

protected:
    bool HitTest(const QPoint& point) const override;
    QList<QWidget*> CriteriaControls() const override;
    QList<QWidget*> ValueControls() const override;

private:
    QLabel* and_ = nullptr;
    QLineEdit* second_ = nullptr;
};

class TppInListSearchPanel : public TppSimpleSearchPanel {
public:
    explicit TppInListSearchPanel(QWidget* parent);

    void CreateControls() override;
    int GetPanelWidth() const override;
    int GetPanelHeight() const override { return 183; }
    bool ValidatePanel() override;
    QListWidget* List() const { return list_; }
    void AddClick();
    void RemoveClick();

protected:
    bool HitTest(const QPoint& point) const override;
    QList<QWidget*> CriteriaControls() const override;
    QList<QWidget*> ValueControls() const override;

private:
    bool ValidateList();

    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QListWidget* list_ = nullptr;
};
