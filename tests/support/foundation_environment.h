#pragma once
// Layers above the foundation add their start-up and shutdown to the shared test
// environment, which runs them after the foundation's start-up and, in reverse, before
// its shutdown. Call it during static initialisation:
//   [[maybe_unused]] const bool started = rlAddLayerStartup(&ppModelStartup, &ppModelShutdown);

bool rlAddLayerStartup(void (*startup)(), void (*shutdown)());
