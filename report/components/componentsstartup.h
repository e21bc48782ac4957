#pragma once
// Start-up and shutdown of the report components: registers their streamable classes.
// Runs after the report model's start-up and before its shutdown.

void ppComponentsStartup();
void ppComponentsShutdown();
