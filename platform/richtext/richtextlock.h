#pragma once
// The process-wide lock held around every formatting of rich text, so that reports
// printed on background threads format one call at a time. Re-entrant; made on first use
// (a function-local static, so two threads cannot race to make it).

#include "platform/core/threads.h"

TCriticalSection& RichTextLock();
