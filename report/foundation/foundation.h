#pragma once
// Start-up and shutdown of the report foundation: registers the streamable and by-name
// classes of the object model and parameters; shutdown undoes that in reverse and frees
// the global resource manager.

void ppFoundationStartup();
void ppFoundationShutdown();
