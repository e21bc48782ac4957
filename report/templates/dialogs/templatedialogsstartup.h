#pragma once
// Start-up and shutdown of the template dialogs: the file, database and read-error forms
// are registered for the abstract classes through which the template store asks for them.
// Runs after the template store's start-up and before its shutdown.

void ppTemplateDialogsStartup();
void ppTemplateDialogsShutdown();
