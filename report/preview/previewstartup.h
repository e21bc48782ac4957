#pragma once
// Start-up and shutdown of the preview layer: registers the viewer and its controls for
// streaming, and the cancel and no-data dialogs for their abstract classes. Runs after the
// template dialogs' start-up and before the designer's.

void ppPreviewStartup();
void ppPreviewShutdown();
