#pragma once
// TppValueDialog: the small value dialogs' common ground. Controls are placed at their
// stored pixels and named for tests; the edits' typed values follow TppTypedValues (taken
// when left and on Enter, refused OK keeps the dialog open); every rejection (Cancel, Escape,
// the close box) puts the values back as they were when the dialog was filled.

#include "platform/core/object.h"
#include "report/ui/ppform.h"
#include "report/ui/typedvalues.h"

#include <QString>
#include <functional>
#include <vector>

class TButton;
class TCheckBox;
class TCustomEdit;
class TEdit;
class TLabel;
class TppUpDown;

// Steps of the arrows by the report's units: screen pixels 1, inches 0.1, millimetres 1,
// printer pixels 50, thousandths of a millimetre 1000.
float ppUnitStep(int units);
// A number as the dialogs show it: general format, 7 significant digits.
QString ppValueText(double value);
// False for text that is no number (or out of the single-precision range).
bool ppParseValue(const QString& text, float& value);
bool ppParseInteger(const QString& text, int& value);
// The longest length a page takes, in the units (printer pixels of the printer given).
float ppLongestLength(int units, TObject* printer);
// The range obj's property declares for it; lowest..highest where there is none (no object,
// or a property without a range of its own).
TValueRange ppDeclaredRange(const TObject* obj, const char* property, double lowest,
                            double highest);

// One row of a value dialog: its label, its edit and the arrows inside the edit.
struct TppValueRow {
    TLabel* Label = nullptr;
    TEdit* Edit = nullptr;
    TppUpDown* UpDown = nullptr;
    void SetEnabled(bool value);
    void SetVisible(bool value);
    // Places the edit's top (the label 4 pixels lower, the arrows inside the edit).
    void SetTop(int editTop);
};

class TppValueDialog : public TppForm {
    RL_CLASS(TppValueDialog, TppForm)
public:
    explicit TppValueDialog(TComponent* owner);

    TButton* OkButton() const { return ok_; }
    TButton* CancelButton() const { return cancel_; }

protected:
    ~TppValueDialog() override;

    TLabel* AddLabel(const QString& name, const QString& caption, int left, int top);
    TEdit* AddEdit(const QString& name, int left, int top, int width, int tabOrder);
    TCheckBox* AddCheckBox(const QString& name, const QString& caption, int left, int top,
                           int width, int tabOrder);
    TButton* AddButton(const QString& name, const QString& caption, int left, int top, int tabOrder,
                       std::function<void()> click);
    // The OK and Cancel buttons; OK runs accept once the focused edit's value is taken. OK is
    // the default button (Return presses it) unless the form's design says otherwise.
    void AddOkCancel(int okLeft, int okTop, int cancelLeft, int cancelTop, int okTab, int cancelTab,
                     std::function<void()> accept = {}, bool okDefault = true);
    // The edit's value goes through commit when it is left and on Enter; commit answers
    // false for text it refused (and has said so).
    void WatchEdit(TEdit* edit, std::function<bool()> commit);
    // An editable combo box's text, likewise (once its widget exists).
    void WatchBox(QWidget* box, std::function<bool()> commit);
    // Arrows inside the edit's right edge; step gets +1 (up) or -1 (down), once the edit's
    // text is taken (a refused text steps nothing).
    TppUpDown* AddUpDown(TEdit* edit, std::function<void(int direction)> step);
    // Takes the focused edit's value; false while any edit holds text that was refused
    // (the focus goes back to it).
    bool TakeFocusedValue();
    // A row named lbl/edt/udn + name: a click on the label focuses the edit, the arrows
    // step the value, and the edit's value goes through commit.
    TppValueRow AddValueRow(const QString& name, const QString& caption, int labelLeft,
                            int editLeft, int editTop, int editWidth, int tabOrder,
                            std::function<void(int direction)> step, std::function<bool()> commit);
    // Refuses with library text 377 "Invalid Value", keeping the dialog open.
    void InvalidValue();
    // False, said with library text 1251 naming the value by its label, for a value the range
    // does not hold.
    bool HoldsWithin(const TppValueRow& row, double value, const TValueRange& range);
    bool HoldsWithin(TLabel* label, double value, const TValueRange& range);

    // The dialog keeps the values it was filled with; a rejection restores them.
    virtual void SaveValues() {}
    virtual void RestoreValues() {}
    void ModalRejected() override;
    void WindowCreated() override;

private:
    void OkClick(const std::function<void()>& accept);

    TButton* ok_ = nullptr;
    TButton* cancel_ = nullptr;
    // Edits made before the window, watched once their widgets exist.
    std::vector<std::pair<TEdit*, std::function<bool()>>> pending_;
    TppTypedValues values_{this};
};
