#pragma once
// Start-up and shutdown of the template store: reports make TppReportTemplate from then
// on, the by-name classes of the templates are registered, and the module template is
// known to the stream. Runs after the model's start-up and before its shutdown.

void ppTemplatesStartup();
void ppTemplatesShutdown();
