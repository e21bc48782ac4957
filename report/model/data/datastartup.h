#pragma once
// Start-up and shutdown of the data pipeline unit: the streamable field and link classes and
// the by-name classes of pipelines and fields.

void ppDataStartup();
void ppDataShutdown();
