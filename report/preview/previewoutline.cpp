/*
 * Keeps one process-wide factory for the outline pane beside the preview's pages and makes the
 * pane through it. While the factory is empty, a plain panel takes the pane's place: it ignores
 * page and language updates, but still tracks its visibility and sends the change event.
 */
#include "report/preview/previewoutline.h"

#include "platform/ui/extctrls.h"
#include "report/foundation/communicator.h"

#include <utility>

namespace {

// Stands in for the outline viewer where none is joined: an empty pane that shows and
// hides like it and announces that, so the preview's layout works the same.
class TppBlankOutline : public TPanel, public IppPreviewOutline {
    RL_CLASS(TppBlankOutline, TPanel)
public:
    explicit TppBlankOutline(TComponent* owner) : TPanel(owner) {
        walkieTalkie_ = NewObject<TppCommunicator>(this);
        SetBevelOuter(bvNone);
    }

    TWinControl* OutlineControl() override { return this; }
    TppCommunicator* WalkieTalkie() override { return walkieTalkie_; }
    void SetViewer(TppViewer*) override {}
    void Clear() override {}
    bool GetShowOutline() const override { return Visible(); }
    void SetShowOutline(bool value) override {
        SetVisible(value);
        walkieTalkie_->SendEventToSubscribers(walkieTalkie_, ppevOutlineVisibleChange, nullptr);
    }
    void UpdateFromPage(TppPage*) override {}
    void ScrollToPage(int) override {}
    void LanguageChanged(TppDrawCommand*) override {}

protected:
    ~TppBlankOutline() override = default;

private:
    TppCommunicator* walkieTalkie_;
};

RL_DEFINE_CLASS(TppBlankOutline) {}

TppPreviewOutlineFactory& Factory() {
    // A function-local static is built on first use, so a factory can be set even while other
    // files' statics are still being initialised.
    static TppPreviewOutlineFactory factory;
    return factory;
}

} // namespace

TppPreviewOutlineFactory ppSetPreviewOutlineFactory(TppPreviewOutlineFactory factory) {
    // The exchange hands back the displaced factory, so a caller can restore it later.
    return std::exchange(Factory(), std::move(factory));
}

IppPreviewOutline* ppCreatePreviewOutline(TComponent* owner, TWinControl* parent) {
    IppPreviewOutline* outline =
        Factory() ? Factory()(owner, parent) : NewObject<TppBlankOutline>(owner);
    // The parent is set here for either kind of outline, so a factory may leave its parent
    // argument unused.
    outline->OutlineControl()->SetParent(parent);
    return outline;
}
