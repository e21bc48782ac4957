#pragma once
// Start-up and shutdown of the designer's value dialogs and the blank-report and label wizards:
// each form is registered for the abstract class through which the designer and its popup menus ask
// for it, the blank-report wizard for File > New Report, and the label wizard for the New dialog.
// Runs after the designer core's start-up and before its shutdown.

void ppDesignerDialogsStartup();
void ppDesignerDialogsShutdown();
