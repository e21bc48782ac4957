#pragma once
// Where the component stream of a stored template starts, and in which form it is. A file
// or record may hold bytes of its own program before the stream: the template's Offset
// says how many, or the first four bytes hold the stream's position.

#include "report/foundation/types.h"

class TStream;

// Looks for "object" (text) or "TPF0" (binary) at offset, then at the start, then at the
// position the first four bytes give (little-endian), and stores the start found in
// offset (left as it was when none is found). Text is tried first. Raises
// EInvalidTemplateError "Invalid Template Format" when no stream starts there. The
// stream's position is kept.
TppFormatType ppDetectTemplateFormat(TStream& stream, int& offset);
