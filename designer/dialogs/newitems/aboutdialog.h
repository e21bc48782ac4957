#pragma once
// TppAboutDialog (registered for TppCustomAboutDialog): the designer's Help > About. A
// picture drawn by this program at the left; the product's name, what it is, its edition and
// version, a rule and a short disclaimer at the right; an OK button. Controls: imgPicture,
// lblProductName, lblNotice, lblCredit, lblEdition, lblVersion, shpRule1, shpRule2,
// lblDisclaimer1, lblDisclaimer2, spbOK.

#include "report/ui/ppform.h"

#include <QImage>

class TLabel;
class TSpeedButton;

class TppAboutDialog : public TppForm, public TppCustomAboutDialog {
    RL_CLASS(TppAboutDialog, TppForm)
public:
    explicit TppAboutDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppAboutDialog() override;

    // The picture at the left: a page of bands, drawn here.
    static QImage Picture(int width, int height);
    static QString VersionText();
    void LanguageChanged() override;

protected:
    void WindowCreated() override;

private:
    TSpeedButton* ok_ = nullptr;
};
