/*
 * Keeps a design page's flag, set through a friend function that refreshes the page even when the
 * value is unchanged.
 */
#include "report/ui/designpage.h"

RL_DEFINE_CLASS(TppCustomDesignPage) {
    b.Abstract();
}

TppCustomDesignPage::TppCustomDesignPage(TComponent* owner) : TForm(owner) {}

TppCustomDesignPage::~TppCustomDesignPage() = default;

void ppSetDesignPageFlag(TppCustomDesignPage* page, bool value) {
    if (!page) return;
    page->pageFlag_ = value;
    page->Refresh();
}
