#pragma once
// The library's modules as the program starts them: every layer's start-up in layer order
// when the application object is initialised, their shutdowns in reverse order after the
// main window went.

// Registers the modules once; a second call does nothing.
void RegisterReceiptModules();
