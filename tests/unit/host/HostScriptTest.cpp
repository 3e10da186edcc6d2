// pdehost's script language.

#include "HostScript.h"

#include <gtest/gtest.h>

namespace {

TEST(HostScriptTest, ReadsEveryActionWithItsWordsAndAWhenBlock) {
    std::string error;
    const auto actions = ParseScript("# a comment\n"
                                     "\n"
                                     "click Cntl:2000\n"
                                     "pick ornt:1 Reverse landscape\n"
                                     "  type copi:1 12  \n"
                                     "when One Line\n"
                                     "check bidi:10 on\n"
                                     "key return\n"
                                     "end\n"
                                     "set *KZUserAuthPwd=a=b secret\n"
                                     "sync reinitialize\n"
                                     "read Cntl:2003 Heavy Stock\n"
                                     "print\n",
                                     error);
    ASSERT_TRUE(actions) << error;
    ASSERT_EQ(actions->size(), 8u);
    EXPECT_EQ((*actions)[0].line, 3);
    // rest keeps the text after the verb unsplit, so a value may hold blanks, while words has the
    // arguments split at blanks.
    EXPECT_EQ((*actions)[1].rest, "ornt:1 Reverse landscape");
    EXPECT_EQ((*actions)[2].words, (std::vector<std::string>{"copi:1", "12"}));
    const ScriptAction& when = (*actions)[3];
    EXPECT_EQ(when.rest, "One Line");
    ASSERT_EQ(when.inner.size(), 2u);
    EXPECT_EQ(when.inner[1].verb, "key");
    EXPECT_EQ((*actions)[4].rest, "*KZUserAuthPwd=a=b secret");
    // shown stops at the first =, whereas rest above keeps the value whole, with its second = and
    // its blank.
    EXPECT_EQ((*actions)[4].shown, "set *KZUserAuthPwd") << "a value is never reported";
    EXPECT_EQ((*actions)[6].rest, "Cntl:2003 Heavy Stock");
    EXPECT_EQ((*actions)[7].verb, "print");
}

TEST(HostScriptTest, RefusesALineThatIsNoActionAndNamesIt) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"frobnicate\n", "line 1: 'frobnicate' is not an action"},
        {"print\nclick nope\n", "line 2: 'nope' is not a control id (SIGN:NUMBER)"},
        {"pick ornt:1\n", "line 1: pick needs a control id and a value"},
        {"check Cntl:3000 maybe\n", "line 1: check needs on or off"},
        {"key enter\n", "line 1: key needs one of"},
        {"set KZDuplex=Simplex\n", "line 1: set needs *KEYWORD=VALUE"},
        {"sync now\n", "line 1: sync takes nothing or 'reinitialize'"},
        {"read\n", "line 1: read needs a control id"},
        {"read *KZDuplex\n", "line 1: '*KZDuplex' is not a control id (SIGN:NUMBER)"},
        {"wait 20000\n", "line 1: wait needs 0 to 10000 milliseconds"},
        {"end\n", "line 1: end without when"},
        {"when A\nwhen B\n", "line 2: when inside when"},
        {"\nwhen A\nclick ok:0\n", "line 2: when without end"},
    };
    for (const auto& [script, says] : cases) {
        SCOPED_TRACE(script);
        std::string error;
        EXPECT_FALSE(ParseScript(script, error));
        // Searching from position 0 matches at the start alone, so the message has to begin with
        // says and may go on after it, as with the keys listed after "needs one of".
        EXPECT_EQ(error.rfind(says, 0), 0u) << error;
    }
}

} // namespace
