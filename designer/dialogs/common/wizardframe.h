#pragma once
// The frame both wizard dialogs share: a 490 x 363 dialog centred on the screen in the
// designed font, with a button panel 48 high at its bottom under a line.

class TPanel;
class TppForm;

// Sets up form and returns the empty button panel.
TPanel* ppMakeWizardFrame(TppForm* form);
