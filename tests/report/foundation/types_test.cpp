/*
 * Pins down values of the shared types that other code and stored data can depend on: enumeration
 * names and counts, the bit masks of sets, the event numbers for calculation moments and the
 * exception hierarchy. Each test stands alone and needs no fixture.
 */
#include "report/foundation/compressiontypes.h"
#include "report/foundation/errors.h"
#include "report/foundation/types.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedTypes, EnumerationsKeepTheirStoredNamesAndOrder) {
    const TTypeInfo* dataType = TypeInfoOf<TppDataType>();
    ASSERT_EQ(dataType->EnumNames.size(), 19);
    EXPECT_EQ(dataType->EnumName(dtNotKnown), QStringLiteral("dtNotKnown"));
    EXPECT_EQ(dataType->EnumName(dtGUID), QStringLiteral("dtGUID"));
    // Looking a value up by name ignores case.
    EXPECT_EQ(TypeInfoOf<TppUnitType>()->EnumValue(QStringLiteral("utinches")), utInches);
    EXPECT_EQ(TypeInfoOf<TppLanguageType>()->EnumName(lgCustom), QStringLiteral("lgCustom"));
    // A scoped enumeration does not convert to int by itself, hence the cast.
    EXPECT_EQ(TypeInfoOf<TppCompressionLevel>()->EnumName(
                  static_cast<int>(TppCompressionLevel::clDefault)),
              QStringLiteral("clDefault"));
    EXPECT_EQ(TypeInfoOf<TppShowComponent>()->EnumNames.size(), 20);
    EXPECT_EQ(TypeInfoOf<TppShowComponents>()->Name, QStringLiteral("TppShowComponents"));
}

TEST(SharedTypes, SetDefaultsAreTheirBitMasks) {
    // Each member sets the bit of its ordinal: 0 and 1 give 1 + 2 = 3, and ordinal 2 gives 4.
    EXPECT_EQ((TppAnchors{atLeft, atTop}).Bits(), 3u);
    EXPECT_EQ((TppNoDataBehaviors{ndBlankPage}).Bits(), 4u);
    TppShowComponents all;
    for (int i = scLabel; i <= scVariable; ++i)
        all.Include(static_cast<TppShowComponent>(i));
    // Twenty members fill bits 0 to 19, so the mask is 2^20 - 1 = 1048575. Adding a member changes
    // this and the count of 20 above.
    EXPECT_EQ(all.Bits(), 1048575u);
}

TEST(SharedTypes, CalculationMomentsMapToEventIds) {
    EXPECT_EQ(ppVarEventTypeToEventID(veTraversal), 35);
    EXPECT_EQ(ppVarEventTypeToEventID(vePageEnd), 17);
    EXPECT_EQ(ppVarEventTypeToEventID(veGroupBeforeFooter), 30);
    // The raw value 12 gives the same event as veTraversal.
    EXPECT_EQ(ppVarEventTypeToEventID(static_cast<TppVarEventType>(12)), 35);
}

TEST(SharedTypes, LibraryExceptionsShareOneBase) {
    try {
        throw EBackgroundPrintTimeoutError(QStringLiteral("late"));
    } catch (const ETessalyError& e) {
        // Catching by reference keeps the thrown class, so the derived name is reported.
        EXPECT_STREQ(e.ClassName(), "EBackgroundPrintTimeoutError");
        EXPECT_EQ(e.Message(), QStringLiteral("late"));
    }
    EXPECT_THROW(throw ERichTextHighlightError(), ESearchError);
    EXPECT_THROW(throw EParameterError(), Exception);
}

} // namespace
