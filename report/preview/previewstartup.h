#pragma once
// Start-up and shutdown of the preview layer: registers the viewer and its controls for
// streaming, the cancel and no-data dialogs and the print preview window for their abstract
// classes, and the preview controller with the preview plug-in. Runs after the
// template dialogs' start-up and before the designer's.

void ppPreviewStartup();
void ppPreviewShutdown();
