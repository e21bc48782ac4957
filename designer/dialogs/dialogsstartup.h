#pragma once
// Start-up and shutdown of the designer's value dialogs and the blank-report wizard: each
// form is registered for the abstract class through which the designer and its popup
// menus ask for it, and the blank-report wizard for File > New Report. Runs after the
// designer core's start-up and before its shutdown.

void ppDesignerDialogsStartup();
void ppDesignerDialogsShutdown();
