/*
 * Drives ScriptRunner in-process, with string streams in place of files and small lambdas as its
 * commands and targets. Commands record what they receive, so the tests can see how a line was
 * parsed and whether it ran at all.
 */
#include "engine/app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <sstream>

using eng::ScriptRunner;

TEST(ScriptRunner, ComparesNumbersAsNumbersAndTextAsText) {
    struct Case {
        const char* actual;
        const char* op;
        const char* expected;
        bool result;
    };
    // Both sides must be numbers to compare as numbers: 9 < 10 holds, but 10x is not a number, so
    // "9" < "10x" compares text and fails because '9' sorts after '1'.
    const Case cases[] = {
        {"110", "==", "110.0", true}, {"9", "<", "10", true},
        {"9", "<", "10x", false},     {"0.2", "==", "0.2", true},
        {"abc", "!=", "abd", true},   {"true", "==", "true", true},
        {"-1", ">=", "-1", true},     {"1e-05", "==", "0.00001", true},
        {"a b", "==", "a b", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptRunner::compare(c.actual, c.op, c.expected), c.result)
            << c.actual << ' ' << c.op << ' ' << c.expected;
    }
}

TEST(ScriptRunner, CommentsQuotesAndTailsOfLines) {
    std::ostringstream out, err;
    ScriptRunner s(out, err);
    std::vector<std::string> seen;
    s.addCommand("say", [&](const ScriptRunner::Call& c) { seen.push_back(c.tail(0)); });
    std::istringstream in(
        "# a comment line\n"
        "say hello   world # trailing comment\n"
        "say \"quoted # not a comment \"\n"
        "   \n"
        "say last\n");
    // Comment and blank lines call nothing, so five lines give three calls. Inner spaces survive,
    // and quotes protect both the # and the trailing space.
    EXPECT_EQ(s.run(in), 0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "hello   world");
    EXPECT_EQ(seen[1], "quoted # not a comment ");
    EXPECT_EQ(seen[2], "last");
}

TEST(ScriptRunner, ErrorsNameTheLineAndStopTheRun) {
    std::ostringstream out, err;
    ScriptRunner s(out, err);
    int calls = 0;
    s.addCommand("tick", [&](const ScriptRunner::Call&) { ++calls; });
    s.addTargets([](std::string_view t) -> std::optional<std::string> {
        if (t == "answer") return "42";
        return std::nullopt;
    });
    // The fourth line fails, so the second tick never runs and calls stays at 1, while output
    // printed earlier is kept.
    std::istringstream in("tick\nget answer\nexpect answer == 42\nget \"unbalanced\ntick\n");
    EXPECT_EQ(s.run(in), 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(out.str(), "answer=42\n");
    EXPECT_EQ(err.str(), "script:4: unbalanced quotes\n");
}
