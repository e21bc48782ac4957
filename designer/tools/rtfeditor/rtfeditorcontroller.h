#pragma once
// Opens the rich text editor on a rich text component, as its popup menu's Edit command
// does: the text goes into the editor, and back into the component only when the editor
// closes with OK; the mail-merge setting comes back however it closes.

class TComponent;

class TppRTFEditorController {
public:
    TppRTFEditorController() = delete;

    // True when the component's text was replaced. Does nothing (false) for a component
    // that is not rich text, or when no editor form is registered.
    static bool Edit(TComponent* component);
};
