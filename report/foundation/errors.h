/*
 * Declares a tree of exception types under one root, ETessalyError, so a single handler for the
 * root catches them all. Background printing and text search each add a further level below it.
 */
#pragma once
// The exceptions the report library raises. They carry only their message.

#include "platform/core/exceptions.h"

RL_DECLARE_EXCEPTION(ETessalyError, Exception);
RL_DECLARE_EXCEPTION(EPrintError, ETessalyError);
RL_DECLARE_EXCEPTION(EDataError, ETessalyError);
RL_DECLARE_EXCEPTION(EDesignError, ETessalyError);
RL_DECLARE_EXCEPTION(ECodeError, ETessalyError);
RL_DECLARE_EXCEPTION(EInvalidPropertyError, ETessalyError);
RL_DECLARE_EXCEPTION(ETemplateLoadError, ETessalyError);
RL_DECLARE_EXCEPTION(ETemplateSaveError, ETessalyError);
RL_DECLARE_EXCEPTION(EInvalidTemplateError, ETessalyError);
RL_DECLARE_EXCEPTION(EOutlineError, ETessalyError);
RL_DECLARE_EXCEPTION(EBackgroundPrintError, ETessalyError);
// A handler for EBackgroundPrintError catches this too, so code treating timeouts differently must
// list the timeout handler first.
RL_DECLARE_EXCEPTION(EBackgroundPrintTimeoutError, EBackgroundPrintError);
RL_DECLARE_EXCEPTION(EParameterError, ETessalyError);

// Text search.
RL_DECLARE_EXCEPTION(ESearchError, ETessalyError);
RL_DECLARE_EXCEPTION(ESearchPreviewError, ESearchError);
RL_DECLARE_EXCEPTION(ESearchEngineError, ESearchError);
RL_DECLARE_EXCEPTION(ESearchHighlightError, ESearchError);
RL_DECLARE_EXCEPTION(ERichTextHighlightError, ESearchError);
