#pragma once
// Start-up and shutdown of the designer's core: its streamable classes, the undo
// operations, the designer's language module and the clipboard format of copied
// components. Runs after the report layers' start-up and before their shutdown.

void ppDesignerCoreStartup();
void ppDesignerCoreShutdown();
