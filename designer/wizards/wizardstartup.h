#pragma once
// Start-up and shutdown of the wizards: the report wizard's style and layout classes, found
// by name, and the layout factory the wizard and the data tree use.

void ppWizardsStartup();
void ppWizardsShutdown();
