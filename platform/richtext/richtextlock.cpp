/*
 * Holds the one lock object that all callers of the accessor share.
 */
#include "platform/richtext/richtextlock.h"

TCriticalSection& RichTextLock() {
    static TCriticalSection lock;
    return lock;
}
