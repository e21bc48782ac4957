#pragma once
// Start-up and shutdown of the report model: registers its streamable classes, by-name
// classes and language module; shutdown undoes that in reverse and frees the device class
// registry. Runs after the foundation's start-up and before its shutdown.

void ppModelStartup();
void ppModelShutdown();
