/*
 * Stores each message both as QString and as UTF-8, keeping what() and Message() in step.
 */
#include "platform/core/exceptions.h"

Exception::Exception(const QString& message) : message_(message), utf8_(message.toUtf8()) {}

Exception::~Exception() = default;

void Exception::SetMessage(const QString& message) {
    message_ = message;
    utf8_ = message.toUtf8();
}

void Abort() {
    throw EAbort(QStringLiteral("Operation aborted"));
}
