/*
 * Checks the parser's error codes, the error object that carries one, and the list that collects
 * them. An error looks up its description by code when it is built, and keeps a keyword and a
 * fatal flag beside it. The list takes ownership of errors in order of arrival and can be walked
 * in two ways: with First and Next, which share one cursor inside the list, or with All, which
 * leaves that cursor alone.
 */
#include "PPDX/PPDXErrors.h"

#include "PPDX/PPDXErrorText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A gap in the numbering of the parser's codes.
constexpr short kCodeNoParseRaises = 2;

TEST(PPDXErrorText, EveryCodeTheParserRaisesHasADescription) {
    const PPDXErrorCode codes[] = {
        kPPDXErrNoCollections,    kPPDXErrPropPageName,   kPPDXErrGroupLine,
        kPPDXErrJobNoteKeyword,   kPPDXErrRangeLine,      kPPDXErrOpenUIKeyword,
        kPPDXErrBooleanOption,    kPPDXErrOpenUIKZOEnd,   kPPDXErrChoiceBlock,
        kPPDXErrGroupName,        kPPDXErrParentMissing,  kPPDXErrParentLine,
        kPPDXErrFlagsLine,        kPPDXErrFileUnreadable, kPPDXErrShortcut,
        kPPDXErrOrphanNotParsed,  kPPDXErrDuplicate,      kPPDXErrNoPropertyPage,
        kPPDXErrNoGroup,          kPPDXErrNoControl,      kPPDXErrHeader,
        kPPDXErrOutsideRollDown,  kPPDXErrOpenUIType,     kPPDXErrNoDefault,
        kPPDXErrOpenUIKZOSkipped, kPPDXErrRangeTemplate,  kPPDXErrConstraintKey};
    for (short code : codes) {
        const char* text = PPDXErrorText(code);
        // This has to be an ASSERT, because the length call below would read through a null
        // pointer.
        ASSERT_NE(text, nullptr) << code;
        EXPECT_GT(std::char_traits<char>::length(text), 10u) << code;
    }
    // Codes without a text answer null and no general message, whether they lie in a gap, are zero
    // or are negative.
    EXPECT_EQ(PPDXErrorText(kCodeNoParseRaises), nullptr);
    EXPECT_EQ(PPDXErrorText(0), nullptr);
    EXPECT_EQ(PPDXErrorText(-8900), nullptr);
}

TEST(PPDXErrorObj, TakesItsDescriptionFromTheCode) {
    PPDXErrorObj error(kPPDXErrNoDefault, "*KZDuplex", false);
    EXPECT_EQ(error.Code(), kPPDXErrNoDefault);
    EXPECT_STREQ(error.Description(), PPDXErrorText(kPPDXErrNoDefault));
    EXPECT_STREQ(error.Keyword(), "*KZDuplex");
    EXPECT_FALSE(error.IsFatal());

    // The constructor without a keyword takes the fatal flag as its second argument.
    PPDXErrorObj unknown(kCodeNoParseRaises, true);
    EXPECT_EQ(unknown.Description(), nullptr) << "a code without a text keeps no description";
    EXPECT_EQ(unknown.Keyword(), nullptr);
    EXPECT_TRUE(unknown.IsFatal());

    EXPECT_EQ(PPDXErrorObj(kPPDXErrGroupName, "", false).Keyword(), nullptr)
        << "an empty keyword reads as none";
}

TEST(PPDXErrorObj, CopyKeepsEveryPart) {
    PPDXErrorObj original(kPPDXErrDuplicate, "Finishing", false);
    PPDXErrorObj copy(original);
    // The target starts with another code, no keyword and the opposite fatal flag, so a part that
    // assignment skipped would show in the loop below.
    PPDXErrorObj assigned(kPPDXErrHeader, true);
    assigned = original;
    for (const PPDXErrorObj* error : {&copy, &assigned}) {
        EXPECT_EQ(error->Code(), kPPDXErrDuplicate);
        EXPECT_STREQ(error->Description(), original.Description());
        EXPECT_STREQ(error->Keyword(), "Finishing");
        EXPECT_FALSE(error->IsFatal());
    }
}

TEST(PPDXErrors, WalksTheErrorsInTheOrderTheyCame) {
    PPDXErrors errors;
    EXPECT_TRUE(errors.Empty());
    EXPECT_EQ(errors.First(), nullptr);
    // Next is valid before First and on an empty list, and answers null.
    EXPECT_EQ(errors.Next(), nullptr);

    errors.Add(std::make_unique<PPDXErrorObj>(kPPDXErrNoDefault, "*A", false));
    // A null error is dropped without taking a place, which is why four calls to Add give a count
    // of 3 and *B follows *A directly.
    errors.Add(nullptr);
    errors.Add(std::make_unique<PPDXErrorObj>(kPPDXErrOutsideRollDown, "*B", false));
    errors.Add(std::make_unique<PPDXErrorObj>(kPPDXErrChoiceBlock, "*C", true));
    EXPECT_EQ(errors.Count(), 3);

    // There is one slot more than there are errors, so a walk that yields too many ends at n = 4
    // and fails the check on n, without writing past the array.
    const char* seen[4] = {};
    int n = 0;
    for (PPDXErrorObj* error = errors.First(); error && n < 4; error = errors.Next()) {
        seen[n++] = error->Keyword();
    }
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(seen[0], "*A");
    EXPECT_STREQ(seen[1], "*B");
    EXPECT_STREQ(seen[2], "*C");
    EXPECT_EQ(errors.Next(), nullptr) << "stays at the end";
    EXPECT_STREQ(errors.First()->Keyword(), "*A") << "First starts a new walk";
    // Positions count from zero, so with three errors 2 is the last and 3 answers null.
    EXPECT_STREQ(errors.At(2)->Keyword(), "*C");
    EXPECT_EQ(errors.At(3), nullptr);

    // The walk without the cursor.
    ASSERT_STREQ(errors.First()->Keyword(), "*A");
    std::vector<std::string> walked;
    for (const PPDXErrorObj* error : errors.All())
        walked.emplace_back(error->Keyword());
    EXPECT_EQ(walked, (std::vector<std::string>{"*A", "*B", "*C"}));
    // First left the cursor on *A; getting *B now proves that the loop over All did not move it.
    EXPECT_STREQ(errors.Next()->Keyword(), "*B");
}

} // namespace
