/*
 * Checks the script parser from text to steps and back. Good lines go through ParseLine and are
 * compared by what Describe prints for them. Whole scripts go through Parse, which gives either
 * steps and an empty error, or no steps and a message that names the line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/ScriptParser.h"
#include "player/StepRunner.h"

namespace vxc::player {
namespace {

// Where the two texts of a pair differ, the parser has filled in or set aside something. A drag
// without a duration gets 1 and a wait for a screen gets 10. The 3 after a press is its timeout,
// which Describe does not print. Leading blanks and tabs between words are dropped.
TEST(ScriptParserTest, ReadsEveryStepAsItIsWritten) {
    // Each line read back through Describe: the parser kept every word it was given.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"press Canvas/Login/Ok", "press Canvas/Login/Ok"},
        {"  press\tCanvas/Ok 3", "press Canvas/Ok"},
        // A quote and a backslash are written escaped, so that the line reads back as it was.
        {R"(type Canvas/Email "a b\"c\\d")", R"(type Canvas/Email "a b\"c\\d")"},
        {"choose Canvas/Region 2", "choose Canvas/Region 2"},
        {"drag Canvas/List 0 -120.5 4", "drag Canvas/List 0 -120.5 4"},
        {"drag Canvas/List 10 0", "drag Canvas/List 10 0 1"},
        {"scroll Canvas/List 0 -1", "scroll Canvas/List 0 -1"},
        {"wait screen Canvas/Main", "wait screen Canvas/Main 10"},
        {R"(wait text "You won" 90)", R"(wait text "You won" 90)"},
        {"try press Canvas/Close", "try press Canvas/Close"},
        {"dump", "dump"},
        {"tap", "tap"},
        {"wait gone Canvas/Popup 30", "wait gone Canvas/Popup 30"},
        {"wait 0.5", "wait 0.5"},
    };
    for (const auto& [line, described] : cases) {
        Step step;
        std::string error;
        ASSERT_TRUE(ScriptParser::ParseLine(line, step, error)) << line << ": " << error;
        EXPECT_EQ(Describe(step), described) << line;
    }
}

// Zero is refused where it would make a step pointless: a wait of 0, a drag lasting 0, a repeat of
// 0 rounds. A repeat that is never closed is reported at its own line, 2 in the example, and not
// at the end of the script.
TEST(ScriptParserTest, RefusesMalformedLinesNamingThem) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"jump Canvas/Ok", "line 1: unknown step \"jump\""},
        {"press", "line 1: malformed \"press\" step"},
        {"type Canvas/Email", "line 1: malformed \"type\" step"},
        {"type Canvas/Email \"open", "line 1: unclosed quote"},
        {"choose Canvas/Region two", "line 1: malformed \"choose\" step"},
        {"choose Canvas/Region -1", "line 1: malformed \"choose\" step"},
        {"wait screen Canvas/Main 0", "line 1: malformed \"wait\" step"},
        {"wait text", "line 1: malformed \"wait\" step"},
        {"wait sound x", "line 1: malformed \"wait\" step"},
        {"wait -1", "line 1: malformed \"wait\" step"},
        {"drag Canvas/List 1 2 0", "line 1: malformed \"drag\" step"},
        {"dump now", "line 1: malformed \"dump\" step"},
        {"tap Canvas/Send", "line 1: malformed \"tap\" step"},
        {"try", "line 1: a step is missing"},
        {"# fine\n\nend", "line 3: \"end\" without \"repeat\""},
        {"dump\nrepeat 3 until text \"x\"\ndump", "line 2: \"repeat\" without \"end\""},
        {"repeat 0 until text \"x\"\nend", "line 1: malformed \"repeat\" step"},
        {"repeat 3 when text \"x\"\nend", "line 1: malformed \"repeat\" step"},
    };
    for (const auto& [script, message] : cases) {
        std::string error;
        // One bad line voids the whole script: the good "dump" before an unclosed repeat is not
        // returned either.
        EXPECT_TRUE(ScriptParser::Parse(script, error).empty()) << script;
        EXPECT_EQ(error, message) << script;
    }
}

TEST(ScriptParserTest, NestsRepeatBlocksAndKeepsLineNumbers) {
    std::string error;
    // The first two lines end in \r\n and the rest in \n, so the parser has to take both without
    // keeping the \r in a word.
    auto steps = ScriptParser::Parse(
        "# a fight\r\n"
        "wait screen Canvas/Combat 30\r\n"
        "repeat 40 until text \"Victory\"\n"
        "  try press Canvas/Combat/Attack 2\n"
        "  repeat 2 until screen Canvas/Popup\n"
        "    dump\n"
        "  end\n"
        "end\n"
        "press Canvas/Popup/Close\n",
        error);
    ASSERT_EQ(error, "");
    // Three steps at the top: the wait, the outer repeat and the press. Each "end" closes the
    // innermost open block, so the dump belongs to the inner repeat.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].line, 2);
    const Step& fight = steps[1];
    EXPECT_EQ(Describe(fight), "repeat 40 until text \"Victory\"");
    ASSERT_EQ(fight.body.size(), 2u);
    EXPECT_TRUE(fight.body[0].optional);
    // The trailing 2 of the attack line is its timeout, and "try" is what made the step optional.
    EXPECT_EQ(fight.body[0].timeoutSeconds, 2);
    EXPECT_EQ(Describe(fight.body[1]), "repeat 2 until screen Canvas/Popup");
    EXPECT_EQ(fight.body[1].body.size(), 1u);
    EXPECT_EQ(steps[2].line, 9);
}

TEST(ScriptParserTest, ATypedLineIsOneStep) {
    Step step;
    std::string error;
    EXPECT_FALSE(ScriptParser::ParseLine("repeat 2 until text \"x\"", step, error));
    EXPECT_EQ(error, "a repeat block needs a script file");
}

}  // namespace
}  // namespace vxc::player
