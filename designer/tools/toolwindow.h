#pragma once
// The designer's tool windows: stay-on-top forms that dock into the vertical docks beside
// the workspace or float, and keep their place in the settings storage. The report tree,
// data tree and inspector windows derive from TppToolWindow; a torn-off drop-down panel
// floats in a TppToolPaletteWindow.

#include "platform/ui/forms.h"

#include <QPointer>
#include <QString>

class TppIniStorage;

// sender, help file, call help, keyphrase: passed on unchanged.
using TppHelpRequestEvent =
    TEvent<void(TObject* Sender, QString& HelpFile, bool& CallHelp, QString& Keyphrase)>;

class TppCustomToolWindow : public TForm {
    RL_CLASS(TppCustomToolWindow, TForm)
public:
    explicit TppCustomToolWindow(TComponent* owner);

    // The least size at which a floating tool window shows its caption, close button and a
    // few rows of what it holds.
    static constexpr TSizeConstraints LeastSize{120, 100, 0, 0};

    int LanguageIndex() const { return languageIndex_; }

    TppHelpRequestEvent OnHelpRequest;
    TNotifyEvent OnVisibleChanged;

    // Around a change of the site the window sits in (also when the change fails).
    virtual void ParentChanged() {}
    virtual void ParentChanging() {}
    virtual void DoHelpRequest(QString& helpFile, bool& callHelp, QString& keyphrase);
    // The window was shown or hidden while it floats.
    virtual void VisibleChanged();
    virtual void SetLanguage(int index) { languageIndex_ = index; }
    // "Top", "Left", "UnDockWidth" and "UnDockHeight" in the section of the window's
    // name, held on the screen and to the least size; nothing without storage.
    virtual void LoadSettings(TppIniStorage* storage);
    virtual void SaveSettings(TppIniStorage* storage);

    // A drag of the window that ends gives the focus back to the owner form.
    TDragDockObject* CreateDockObject(const TPoint& grab) override;
    void BeforeDestruction() override;

protected:
    ~TppCustomToolWindow() override;
    void DockHostChanging() override { ParentChanging(); }
    void DockHostChanged() override { ParentChanged(); }
    void WindowCreated() override;

private:
    friend class TppToolWindowWatcher;
    friend class TppToolWindowDrag;
    void WindowVisibilityChanged();
    void DragEnded();

    int languageIndex_ = 0;
    bool destroying_ = false;
    QPointer<QObject> watcher_;
};

class TppToolWindow : public TppCustomToolWindow {
    RL_CLASS(TppToolWindow, TppCustomToolWindow)
public:
    explicit TppToolWindow(TComponent* owner);

protected:
    ~TppToolWindow() override;
    // Docked it has no frame; floating, a sizeable tool window frame.
    void DockHostChanged() override;
};

class TppToolPaletteWindow : public TppCustomToolWindow {
    RL_CLASS(TppToolPaletteWindow, TppCustomToolWindow)
public:
    explicit TppToolPaletteWindow(TComponent* owner);

protected:
    ~TppToolPaletteWindow() override;
};
