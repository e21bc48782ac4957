#pragma once
// TppCustomDesignPage: what the library knows of a page of the designer window. The
// pages themselves come with the designer.

#include "platform/ui/forms.h"

class TppCustomDesignPage : public TForm {
    RL_CLASS(TppCustomDesignPage, TForm)
public:
    explicit TppCustomDesignPage(TComponent* owner);

    // Set as the designer window enters or leaves the page.
    bool PageFlag() const { return pageFlag_; }

    // Brings the page up to date with its state.
    virtual void Refresh() = 0;

protected:
    ~TppCustomDesignPage() override;

private:
    friend void ppSetDesignPageFlag(TppCustomDesignPage* page, bool value);
    bool pageFlag_ = false;
};

// Sets the page's state, then refreshes it; nothing for nullptr.
void ppSetDesignPageFlag(TppCustomDesignPage* page, bool value);
