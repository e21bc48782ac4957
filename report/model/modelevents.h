#pragma once
// Numbered events that the report model sends to its event subscribers (ids 0 to 255 of
// the communicator's event table), by name.

constexpr int ppevPrintingEnded = 0;
constexpr int ppevPrintingStarted = 1;
constexpr int ppevCancel = 2;
constexpr int ppevCancelDialogCreate = 3;
constexpr int ppevCancelDialogClose = 4;
constexpr int ppevPreviewFormCreate = 5;
constexpr int ppevPreviewFormClose = 6;
constexpr int ppevPrintDialogCreate = 7;
constexpr int ppevPrintDialogClose = 8;
constexpr int ppevSaveText = 9;
// A cache record could not be written: the manager falls back to temporary files.
constexpr int ppevCacheWriteFailed = 48;
// Writing failed again after the fall-back: the manager raises its error.
constexpr int ppevCacheError = 49;
constexpr int ppevLookAheadValue = 67;
constexpr int ppevProducer70 = 70;
constexpr int ppevProducer71 = 71;
constexpr int ppevPrintJobFinished = 89;
constexpr int ppevAfterSendPage = 90;
constexpr int ppevPageReceived = 98;
constexpr int ppevPagePublished = 99;
constexpr int ppevPagesRequested = 100;
constexpr int ppevAssignPreviewFormSettings = 105;
constexpr int ppevPublisherReset = 109;
constexpr int ppevPageRequest = 140;
