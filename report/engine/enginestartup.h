#pragma once
// Start-up and shutdown of the report engine: installs the engine and band engine classes
// that reports and detail bands make. Runs after the components' start-up and before their
// shutdown.

void ppEngineStartup();
void ppEngineShutdown();
