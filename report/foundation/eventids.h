#pragma once
// The numbers that cross the library, by name: notify operations, design-state flags,
// numbered event ids (0 to 255, sent to subscribers whose mask holds them) and designer
// messages (1124 to 1156, which are also window messages: the first user message plus
// 100 to 132). Code says these names, never the bare numbers.

#include <cstdint>

// Notify operations (second argument of TppCommunicator::Notify).
constexpr int ppopRemove = 0;
constexpr int ppopDataChange = 2;
constexpr int ppopUserNameChange = 3;
constexpr int ppopClear = 4;
constexpr int ppopLanguageChange = 5;

// Design-state flags.
using TppDesignState = std::uint16_t;
constexpr TppDesignState pppcDesigning = 1;
constexpr TppDesignState pppcPreviewing = 2;
constexpr TppDesignState pppcPrinting = 4;
constexpr TppDesignState pppcShowData = 8;
constexpr TppDesignState pppcWriting = 16;
constexpr TppDesignState pppcPasting = 32;
constexpr TppDesignState pppcBuildingControls = 64;
constexpr TppDesignState pppcTemplateLoading = 128;
constexpr TppDesignState pppcTemplateSaving = 256;
constexpr TppDesignState pppcUpdating = 512;
constexpr TppDesignState pppcCreatingByClick = 1024;

// Event ids, by sender. Those named after an event property are also sent when that
// event fires.

// Report as producer.
constexpr int ppevAfterPrint = 0;  // printing ended; only after ppevBeforePrint
constexpr int ppevBeforePrint = 1; // printing started, once per job
constexpr int ppevCancel = 2;
constexpr int ppevCancelDialogCreate = 3;
constexpr int ppevCancelDialogClose = 4;
constexpr int ppevPreviewFormCreate = 5;
constexpr int ppevPreviewFormClose = 6;
constexpr int ppevPrintDialogCreate = 7;
constexpr int ppevPrintDialogClose = 8;
constexpr int ppevSaveText = 9;
constexpr int ppevProducer70 = 70;       // also sent to child reports
constexpr int ppevProducer71 = 71;       // on engine reset and when the report is freed
constexpr int ppevPrintJobFinished = 89; // clean-up after a job: devices released
constexpr int ppevAssignPreviewFormSettings = 105;
constexpr int ppevPageRequest = 140;

// Report.
constexpr int ppevAfterAutoSearchDialogCreate = 10;
constexpr int ppevAutoSearchDialogClose = 11;
constexpr int ppevGetAutoSearchValues = 12;
constexpr int ppevEndColumn = 15;
constexpr int ppevEndFirstPass = 16;
constexpr int ppevEndPage = 17;
constexpr int ppevEndSecondPass = 18;
constexpr int ppevStartColumn = 19;
constexpr int ppevStartFirstPass = 20;
constexpr int ppevStartPage = 21;
constexpr int ppevStartSecondPass = 22;
constexpr int ppevAutoSearchFieldCreate = 66;
constexpr int ppevBeforeAutoSearchDialogCreate = 72;
constexpr int ppevReport73 = 73; // in the masks of reports; nobody sends it
constexpr int ppevNoData = 87;
constexpr int ppevOutlineNodeCreate = 88;
constexpr int ppevGenerationStart = 91; // the engine begins generating
constexpr int ppevBandAdded = 123;      // the band is the sender argument
constexpr int ppevBandRemoved = 124;    // the band is the sender argument
constexpr int ppevBeforeOpenDataPipelines = 134;
constexpr int ppevAfterOpenDataPipelines = 135;
constexpr int ppevInitializeParameters = 136;

// Engine and band engines.
constexpr int ppevReportStart = 13; // generation of absolute page 1 begins
constexpr int ppevReportEnd = 14;   // all data traversed, the last band generated
constexpr int ppevTraversal = 35;   // a traversal step done, after ppevPipelineTraversal
constexpr int ppevEngine47 = 47;    // in the engine's mask; nobody sends it
constexpr int ppevAfterSendPage = 90;
constexpr int ppevBandPrintedNothing = 139; // out of space: undo the last traversal

// Bands.
constexpr int ppevBandAfterPrint = 23;
constexpr int ppevBandBeforePrint = 24;
constexpr int ppevAfterGenerate = 25;
constexpr int ppevBeforeGenerate = 26;
constexpr int ppevValidateBandHeight = 119; // "NewHeight", "IsValid"
constexpr int ppevBandHeightChange = 120;   // "OldHeight"
constexpr int ppevGetBandTop = 121;         // "Value", filled by the subscriber
constexpr int ppevBandTopChange = 122;      // "Value"
constexpr int ppevBandReset = 125;
constexpr int ppevComponentAdded = 126;   // the component is the sender argument
constexpr int ppevComponentRemoved = 127; // the component is the sender argument
constexpr int ppevBandCaptionChange = 128;

// Groups.
constexpr int ppevAfterGroupBreak = 27;
constexpr int ppevBeforeGroupBreak = 28;
constexpr int ppevBeforeHeader = 29;
constexpr int ppevBeforeFooter = 30;
constexpr int ppevGetBreakValue = 31;
constexpr int ppevGroupBreak = 68; // broke or was reset

// Components.
constexpr int ppevPrint = 32;
constexpr int ppevCalc = 33;
constexpr int ppevReset = 34;
constexpr int ppevGetText = 53;
constexpr int ppevLookAheadValue = 67; // "aLookAheadKey", "aTraversalCount", "aText"
constexpr int ppevGetPicture = 69;
constexpr int ppevDrawCommandCreate = 84;
constexpr int ppevDrawCommandClick = 85;
constexpr int ppevGetMemo = 86;
constexpr int ppevNameChange = 111; // Name changed outside reading and loading
constexpr int ppevBoundsChange = 113;
constexpr int ppevDesignRepaint = 114;
constexpr int ppevBringToFront = 115;
constexpr int ppevSendToBack = 116;
constexpr int ppevParentWidthChange = 117;
constexpr int ppevParentHeightChange = 118;

// Data pipelines.
constexpr int ppevRecordPositionChange = 37;
constexpr int ppevMasterRecordPositionChange = 38;
constexpr int ppevPipelineTraversal = 39;
constexpr int ppevGotoBookmark = 40;
constexpr int ppevDataChange = 41;
constexpr int ppevFirst = 42;
constexpr int ppevNext = 43;
constexpr int ppevPrior = 44;
constexpr int ppevLast = 45;
constexpr int ppevBeforeOpen = 130;
constexpr int ppevAfterOpen = 131;
constexpr int ppevBeforeClose = 132;
constexpr int ppevAfterClose = 133;

// Page-state cache.
constexpr int ppevCacheWriteFailed = 48;      // switch to file storage
constexpr int ppevCacheWriteFailedAgain = 49; // raise the error

// Devices, publisher and viewer.
constexpr int ppevBeforeScreenPageDraw = 92;
constexpr int ppevAfterScreenPageDraw = 93;
constexpr int ppevPageChange = 94;
constexpr int ppevPrintStateChange = 95;
constexpr int ppevStatusChange = 96;
constexpr int ppevViewerReset = 97;
constexpr int ppevDeviceReceivePage = 98; // "Page"
constexpr int ppevPagePublished = 99;     // "Page"
constexpr int ppevPagesRequested = 100;   // requested pages not yet granted
constexpr int ppevPublisherReset = 109;
constexpr int ppevBackgroundPrint112 = 112; // in the background print adapter's mask only
constexpr int ppevViewerMouseDown = 129;

// Designer tools, outline and text search.
constexpr int ppevListViewChange = 75;
constexpr int ppevOutlineVisibleChange = 101; // "Visible"
constexpr int ppevSearchPaneVisibleChange = 102;
constexpr int ppevSearchDone = 103;
constexpr int ppevSearchPageFound = 104;

// Designer messages (first argument of TppCommunicator::NotifyDesigner), always with this
// code.
constexpr int ppDesignerMessageCode = 5050;
constexpr int ppdmFirst = 1124;
constexpr int ppdmNameChange = 1124; // no object: a template's file name changed
constexpr int ppdmBandControl = 1125;
constexpr int ppdmReportFree = 1126;
constexpr int ppdmBandsChange = 1127;
constexpr int ppdmComponentFree = 1128;
constexpr int ppdmUnitsChange = 1129;
constexpr int ppdmBandPopupMenu = 1130;
constexpr int ppdmPropertyChange = 1131;
constexpr int ppdmDataPipelineChange = 1132;
constexpr int ppdmLanguageChange = 1134;
constexpr int ppdmComponentPopupMenu = 1135;
constexpr int ppdmDesignControl1136 = 1136;
constexpr int ppdmDesignControl1137 = 1137;
constexpr int ppdmComponentRecreate = 1138;
constexpr int ppdmDesignControl1139 = 1139;
constexpr int ppdmBandFree = 1140;
constexpr int ppdmPrintJob = 1141; // object 1 at the start, none at the end
constexpr int ppdmDesignerAttach = 1142;
constexpr int ppdmDesignerDetach = 1143;
constexpr int ppdmDesignControl1144 = 1144;
constexpr int ppdmReportTreeChange = 1145;
constexpr int ppdmTemplateLoadBegin = 1146;
constexpr int ppdmTemplateLoadEnd = 1147;
constexpr int ppdmBeginUpdate = 1148;
constexpr int ppdmEndUpdate = 1149;
constexpr int ppdmComponentAdd = 1151;
constexpr int ppdmComponentRemove = 1152;
constexpr int ppdmComponentOrderChange = 1153;
constexpr int ppdmNewReportBegin = 1154;
constexpr int ppdmNewReportEnd = 1155;
constexpr int ppdmTemplateSaveBegin = 1156;
constexpr int ppdmLast = 1156;
