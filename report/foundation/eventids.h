#pragma once
// Numbered event ids (0 to 255) that report objects send to their subscribers, by name.
// A subscriber's event mask holds the ids it wants; the comment names the sender.

// Producer and report.
constexpr int ppePrintingEnded = 0;   // only when ppePrintingStarted was sent for the job
constexpr int ppePrintingStarted = 1; // once per job
constexpr int ppeCancel = 2;
constexpr int ppeCancelDialogCreate = 3;
constexpr int ppeCancelDialogClose = 4;
constexpr int ppePreviewFormCreate = 5;
constexpr int ppePreviewFormClose = 6;
constexpr int ppePrintDialogCreate = 7;
constexpr int ppePrintDialogClose = 8;
constexpr int ppeSaveText = 9;
constexpr int ppeAfterAutoSearchDialogCreate = 10;
constexpr int ppeAutoSearchDialogClose = 11;
constexpr int ppeGetAutoSearchValues = 12;

// Engine: report start and end.
constexpr int ppeReportStart = 13;
constexpr int ppeReportEnd = 14;

// Report: columns, passes, pages.
constexpr int ppeEndColumn = 15;
constexpr int ppeEndFirstPass = 16;
constexpr int ppeEndPage = 17;
constexpr int ppeEndSecondPass = 18;
constexpr int ppeStartColumn = 19;
constexpr int ppeStartFirstPass = 20;
constexpr int ppeStartPage = 21;
constexpr int ppeStartSecondPass = 22;

// Bands.
constexpr int ppeAfterPrint = 23;
constexpr int ppeBeforePrint = 24;
constexpr int ppeAfterGenerate = 25;
constexpr int ppeBeforeGenerate = 26;

// Groups.
constexpr int ppeAfterGroupBreak = 27;
constexpr int ppeBeforeGroupBreak = 28;
constexpr int ppeBeforeHeader = 29;
constexpr int ppeBeforeFooter = 30;
constexpr int ppeGetBreakValue = 31;

// Printables and calculations.
constexpr int ppePrint = 32;
constexpr int ppeCalc = 33;
constexpr int ppeReset = 34;

// Engine: a traversal step done (after the traversed pipelines sent ppeDataPipelineTraversal).
constexpr int ppeTraversal = 35;

// Data pipelines.
constexpr int ppeRecordPositionChange = 37;
constexpr int ppeMasterRecordPositionChange = 38;
constexpr int ppeDataPipelineTraversal = 39;
constexpr int ppeGotoBookmark = 40;
constexpr int ppeDataChange = 41;
constexpr int ppeFirst = 42;
constexpr int ppeNext = 43;
constexpr int ppePrior = 44;
constexpr int ppeLast = 45;

// Page-state cache: a record write failed (switch to files), and failed again.
constexpr int ppeCacheWriteFailed = 48;
constexpr int ppeCacheWriteFailedAgain = 49;

constexpr int ppeGetText = 53;
constexpr int ppeAutoSearchFieldCreate = 66;
constexpr int ppeLookAheadValue = 67;
constexpr int ppeGroupBreakOrReset = 68;
constexpr int ppeGetPicture = 69;
constexpr int ppeProducerEvent70 = 70;
constexpr int ppeProducerEvent71 = 71;
constexpr int ppeBeforeAutoSearchDialogCreate = 72;
constexpr int ppeListViewChange = 75;
constexpr int ppeDrawCommandCreate = 84;
constexpr int ppeDrawCommandClick = 85;
constexpr int ppeGetMemo = 86;
constexpr int ppeNoData = 87;
constexpr int ppeOutlineNodeCreate = 88;
constexpr int ppePrintJobCleanUp = 89;
constexpr int ppePageSent = 90;
constexpr int ppeGenerateStart = 91;

// Devices, viewer, publisher, preview and search.
constexpr int ppeBeforeDrawPage = 92;
constexpr int ppeAfterDrawPage = 93;
constexpr int ppePageChange = 94;
constexpr int ppePrintStateChange = 95;
constexpr int ppeStatusChange = 96;
constexpr int ppeViewerNotification = 97;
constexpr int ppePageReceived = 98;
constexpr int ppePagePublished = 99;
constexpr int ppePagesPending = 100;
constexpr int ppeOutlineViewerVisibility = 101;
constexpr int ppeSearchPaneToggle = 102;
constexpr int ppeSearchFinished = 103;
constexpr int ppeSearchPageFound = 104;
constexpr int ppeAssignPreviewFormSettings = 105;
constexpr int ppePublisherReset = 109;

// Design time.
constexpr int ppeNameChange = 111;
constexpr int ppeBoundsChange = 113;
constexpr int ppeRepaint = 114;
constexpr int ppeBringForward = 115;
constexpr int ppeSendToBack = 116;
constexpr int ppeParentWidthChange = 117;
constexpr int ppeParentHeightChange = 118;
constexpr int ppeValidateHeight = 119;
constexpr int ppeHeightChange = 120;
constexpr int ppeGetBandTop = 121;
constexpr int ppeSetBandTop = 122;
constexpr int ppeBandAdded = 123;
constexpr int ppeBandRemoved = 124;
constexpr int ppeBandReset = 125;
constexpr int ppeComponentAdded = 126;
constexpr int ppeComponentRemoved = 127;
constexpr int ppeCaptionChange = 128;
constexpr int ppeViewerMouseDown = 129;

// Data pipelines: opening and closing.
constexpr int ppeBeforeOpen = 130;
constexpr int ppeAfterOpen = 131;
constexpr int ppeBeforeClose = 132;
constexpr int ppeAfterClose = 133;

// Report and engine around opening the data pipelines.
constexpr int ppeBeforeOpenDataPipelines = 134;
constexpr int ppeAfterOpenDataPipelines = 135;
constexpr int ppeInitializeParameters = 136;

// Band engine: a band of dynamic height ran out of space and printed nothing.
constexpr int ppeBandNoSpace = 139;
constexpr int ppePageRequest = 140;

// In the masks of reports, for their data pipeline; nobody sends it.
constexpr int ppeReport73 = 73;

// Designer messages (first argument of TppCommunicator::NotifyDesigner), always with the
// code ppDesignerMessageCode.
constexpr int ppdmNameChange = 1124; // no object: a template's file name changed
constexpr int ppdmReportFree = 1126;
constexpr int ppdmBandsChange = 1127;
constexpr int ppdmUnitsChange = 1129;
constexpr int ppdmLanguageChange = 1134;
constexpr int ppdmPrintJob = 1141; // object 1 at the start, none at the end
constexpr int ppdmDesignerAttach = 1142;
constexpr int ppdmDesignerDetach = 1143;
constexpr int ppdmReportTreeChange = 1145;
constexpr int ppdmTemplateLoadBegin = 1146;
constexpr int ppdmTemplateLoadEnd = 1147;
constexpr int ppdmBeginUpdate = 1148;
constexpr int ppdmEndUpdate = 1149;
constexpr int ppdmComponentOrderChange = 1153;
