/*
 * Checks that a clone made through a base reference keeps the dynamic type and message and can be
 * rethrown as that type, and that Abort throws EAbort.
 */
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>
#include <memory>

TEST(Exceptions, CloneKeepsDynamicTypeAndMessage) {
    const EReadError original(QStringLiteral("Stream read error"));
    std::unique_ptr<Exception> copy(static_cast<const Exception&>(original).Clone());
    EXPECT_STREQ(copy->ClassName(), "EReadError");
    EXPECT_EQ(copy->Message(), QStringLiteral("Stream read error"));
    EXPECT_THROW(copy->Rethrow(), EFilerError);
}

TEST(Exceptions, AbortIsSilentException) {
    EXPECT_THROW(Abort(), EAbort);
}
