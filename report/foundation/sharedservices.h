#pragma once
// Start-up and shutdown of the shared services: the font class, the palette and
// enumerated-type registries and the display formatter.

void ppRegisterSharedServices();
void ppUnRegisterSharedServices();
