#pragma once
// TppFormatDialog (registered for TppCustomFormatDialog): edits a component's display
// format. The list offers ready formats; each item is a display text and a format joined by
// the character with code 1, drawn as two columns, and a click puts its format into the edit.
// Without a list the form shrinks to the edit alone. Controls: bvlBorder, lblDisplayFormat,
// edtDisplayFormat, lbxDisplayFormats, btnOK, btnCancel.

#include "designer/dialogs/common/valuedialog.h"
#include "platform/graphics/types.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/designerdialogs.h"

class TBevel;
class TEdit;
class TLabel;
class TListBox;

class TppFormatDialog : public TppValueDialog, public TppCustomFormatDialog {
    RL_CLASS(TppFormatDialog, TppValueDialog)
public:
    explicit TppFormatDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppFormatDialog() override;

    QString GetDisplayFormat() override;
    TStrings* GetDisplayFormats() override;
    void SetDisplayFormat(const QString& format) override;
    void SetDisplayFormats(TStrings* formats) override;
    void LanguageChanged() override;

    // An item's two parts; an item without the separator is all format.
    static QString DisplayPart(const QString& item);
    static QString FormatPart(const QString& item);
    // Where the format column begins.
    static constexpr int FormatColumn = 110;

protected:
    void InitialiseOnFirstShow() override;

private:
    void DrawFormat(TWinControl* control, int index, TRect rect, TOwnerDrawState state);
    void FormatClicked();

    TBevel* border_;
    TLabel* label_;
    TEdit* edit_;
    TListBox* list_;
    bool listHidden_ = false;
};
