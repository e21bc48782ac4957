#pragma once
// Start-up and shutdown of the designer's tool layer: the classes the stream makes by
// name, and the shared image list, hint timers and hint window.

void ppDesignerToolsStartup();
void ppDesignerToolsShutdown();
