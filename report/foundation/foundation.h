#pragma once
// Start-up and shutdown of the report foundation: registers the by-name classes of the
// object model and the foundation's own classes, and undoes that in reverse.

void ppFoundationStartup();
void ppFoundationShutdown();
