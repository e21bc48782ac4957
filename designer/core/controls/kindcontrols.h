#pragma once
// The design control classes for the concrete component kinds.

// Registers the kinds' rows, in the registry's order, for the component classes there are.
void ppRegisterKindControls();
