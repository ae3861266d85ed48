/*
 * Checks the two readers of what a user hands the host: session scripts and the command line.
 * Accepted input is compared field by field with the parsed result. Refused input is kept in
 * tables that pair it with a piece of the expected message, and each row must end in a ScriptError
 * or a UsageError. Where a parser accepts a row it should refuse, FAIL leaves the test at once, so
 * the rows after it are not tried.
 */
#include <gtest/gtest.h>

#include "Host/cli/CommandLine.h"
#include "Host/session/SessionScript.h"
#include "support/TempFolder.h"

namespace morvane::host {
namespace {

TEST(SessionScript, ReadsEveryKindOfEventWithItsLineNumber) {
    auto lines = ParseScript(
        "{\"do\": \"start\"}\n"
        "{\"do\": \"move\", \"x\": 0.1, \"y\": 0.2}\n"
        "\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.1, \"y\": 0.2}\n"
        "{\"do\": \"click\", \"button\": 1, \"x\": 0.1, \"y\": 0.2, \"pick\": \"W1\"}\n"
        "{\"do\": \"click\", \"button\": 2, \"x\": 0, \"y\": 0, \"pick\": null}\n"
        "{\"do\": \"bar\", \"gap\": false}\n"
        "{\"do\": \"bar\", \"size\": \"Manual\"}\n"
        "{\"do\": \"bar\", \"heal\": true}\n"
        "{\"do\": \"select\", \"ids\": [\"W1\", \"L1\"]}\n"
        "{\"do\": \"zoom\", \"factor\": 0.5}\n"
        "{\"do\": \"terminate\"}",
        "s.jsonl");

    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[2].number, 4) << "a blank line still counts";
    // std::get throws when the variant holds another type, so these reads check the kind of event
    // as well as its values.
    EXPECT_EQ(std::get<event::Move>(lines[1].event).y, 0.2);
    // pick has three states: absent leaves the optional empty, a string names an object, and null
    // gives an empty string. Merging the first and the last would lose the difference between
    // giving no pick and picking nothing.
    EXPECT_FALSE(std::get<event::Click>(lines[2].event).pick.has_value());
    EXPECT_EQ(std::get<event::Click>(lines[3].event).pick, "W1");
    EXPECT_EQ(std::get<event::Click>(lines[4].event).pick, "") << "null names no object";
    EXPECT_EQ(std::get<event::Click>(lines[4].event).button, 2);
    // The three bar lines share one \"do\" value; the second key, gap, size or heal, decides which
    // event type results.
    EXPECT_FALSE(std::get<event::BarGap>(lines[5].event).on);
    EXPECT_EQ(std::get<event::BarSize>(lines[6].event).entry, "Manual");
    EXPECT_TRUE(std::holds_alternative<event::BarHeal>(lines[7].event));
    EXPECT_EQ(std::get<event::Select>(lines[8].event).ids, (std::vector<std::string>{"W1", "L1"}));
    EXPECT_EQ(std::get<event::Zoom>(lines[9].event).factor, 0.5);
    EXPECT_EQ(lines[10].action, "terminate");
}

TEST(SessionScript, RefusesALineThatCannotBeReadWithItsNumber) {
    // Each row pairs one bad line with text its message must contain. Rows that expect just a
    // quoted key leave the rest of the wording free to change.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"do\": \"move\", \"x\": 0.1", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {"{\"x\": 1}", "\"do\" is missing"},
        {"{\"do\": \"jump\"}", "unknown \"do\": \"jump\""},
        {"{\"do\": \"move\", \"x\": 0.1}", "\"y\" is missing"},
        {"{\"do\": \"move\", \"x\": \"0.1\", \"y\": 0}", "\"x\" must be a finite number"},
        {"{\"do\": \"click\", \"button\": 3, \"x\": 0, \"y\": 0}", "\"button\""},
        // Each of these is 1 or 2 once cut to 32 bits or rounded.
        {"{\"do\": \"click\", \"button\": 4294967297, \"x\": 0, \"y\": 0}", "\"button\""},
        {"{\"do\": \"click\", \"button\": 4294967298, \"x\": 0, \"y\": 0}", "\"button\""},
        {"{\"do\": \"click\", \"button\": -4294967295, \"x\": 0, \"y\": 0}", "\"button\""},
        {"{\"do\": \"click\", \"button\": 1.5, \"x\": 0, \"y\": 0}", "\"button\""},
        {"{\"do\": \"click\", \"button\": 1, \"x\": 0, \"y\": 0, \"pick\": 7}", "\"pick\""},
        {"{\"do\": \"bar\", \"gap\": true, \"heal\": true}", "one of"},
        {"{\"do\": \"bar\", \"heal\": false}", "\"heal\" must be true"},
        {"{\"do\": \"select\", \"ids\": [\"W1\", 2]}", "\"ids\""},
        {"{\"do\": \"zoom\", \"factor\": 0}", "greater than 0"},
    };
    for (const auto& [line, says] : cases) {
        SCOPED_TRACE(line);
        try {
            // A good line and a blank one go in front, so the bad line is the third. The expected
            // prefix \"s.jsonl:3: \" thus also shows that the blank line was counted.
            ParseScript(std::string("{\"do\": \"start\"}\n\n") + line + "\n", "s.jsonl");
            FAIL() << "accepted";
        } catch (const ScriptError& error) {
            std::string message = error.what();
            EXPECT_TRUE(message.starts_with("s.jsonl:3: ")) << message;
            EXPECT_NE(message.find(says), std::string::npos) << message;
        }
    }
}

// On Linux a folder can be opened for reading and the failure comes with the first read, which is
// easily taken for an empty file.
TEST(SessionScript, AFolderIsRefusedNamingItInsteadOfPlayingAsAnEmptyScript) {
    test::TempFolder folder;
    try {
        ReadScript(folder.Path());
        FAIL() << "accepted";
    } catch (const ScriptError& error) {
        // The whole message is compared: it starts with the path and has no line number, since no
        // line was read.
        EXPECT_EQ(std::string(error.what()),
                  folder.Path().string() + ": is a folder, not a session script");
    }
}

TEST(CommandLine, ReadsARunWithEveryOptionInAnyOrder) {
    // Mixes the two ways of giving a value, \"--svg o.svg\" and \"--db=...\", and puts the drawing
    // between options, so position must not matter to the parser.
    CommandLine line = ParseCommandLine(
        {"run", "--svg", "o.svg", "d.json", "--db=postgresql://h/db", "--script", "s.jsonl",
         "--preview", "--trace=t.jsonl", "--library", "lib.so", "--registry=r"});
    // An empty printed means there is a run to carry out; help and version fill it instead.
    EXPECT_FALSE(line.printed.has_value());
    EXPECT_EQ(line.verb, Verb::Run);
    EXPECT_EQ(line.run.drawing, "d.json");
    EXPECT_EQ(line.run.script, "s.jsonl");
    EXPECT_EQ(line.run.trace, "t.jsonl");
    EXPECT_EQ(line.run.svg, "o.svg");
    EXPECT_EQ(line.run.database, "postgresql://h/db");
    EXPECT_EQ(line.run.library, "lib.so");
    EXPECT_EQ(line.run.registry, "r");
    EXPECT_TRUE(line.run.preview);
    // Options that were not given stay unset rather than receiving a default path.
    const RunOptions plain = ParseCommandLine({"run", "d.json", "--script", "s"}).run;
    EXPECT_FALSE(plain.trace.has_value());
    EXPECT_FALSE(plain.preview);
    EXPECT_EQ(ParseCommandLine({"run", "d.json", "--script", "s", "--trace", "-"}).run.trace, "-")
        << "standard output";
    // After \"--\" a leading dash no longer marks an option, so a drawing may be called
    // \"-d.json\".
    EXPECT_EQ(ParseCommandLine({"run", "--script", "s", "--", "-d.json"}).run.drawing, "-d.json");
}

// Help wins over the checks for a complete run: \"run d.json -h\" has no --script, yet it is
// answered with text and not refused.
TEST(CommandLine, HelpAndVersionArePrintedInsteadOfRunning) {
    // The version is matched up to \"1.\", so a new minor number does not break the row.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--help"}, "run"},
        {{"-h"}, "run"},
        {{"--version"}, "morvane-host 1."},
        {{"run", "--help"}, "--script S.jsonl"},
        {{"run", "d.json", "-h"}, "--registry PATH"},
        {{"run", "--help"}, "{\"do\": \"bar\", \"heal\": true}"},
        {{"run", "--help"}, "records"},
    };
    for (const auto& [arguments, says] : cases) {
        SCOPED_TRACE(arguments.front() + " ... " + says);
        const CommandLine line = ParseCommandLine(arguments);
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(line.printed.has_value());
        EXPECT_NE(line.printed->find(says), std::string::npos) << *line.printed;
    }
}

TEST(CommandLine, RefusesArgumentsThatMakeNoRun) {
    // The rows cover a missing or unknown command, missing required parts, --script without a
    // value, with an empty one and given twice, a second drawing, an unknown option, and options
    // that clash. \"--svg - --trace -\" is refused because both would write to standard output.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "no command"},
        {{"play", "d.json"}, "unknown command \"play\""},
        {{"run", "--script", "s"}, "DRAWING is required"},
        {{"run", "d.json"}, "--script is required"},
        {{"run", "d.json", "--script"}, "--script"},
        {{"run", "d.json", "--script="}, "--script"},
        {{"run", "d.json", "--script", "s", "--script", "t"}, "--script"},
        {{"run", "d.json", "e.json", "--script", "s"}, "e.json"},
        {{"run", "d.json", "--script", "s", "--colour", "red"}, "--colour"},
        {{"run", "d.json", "--script", "s", "--preview"}, "--preview requires --svg"},
        {{"run", "d.json", "--script", "s", "--svg", "o", "--preview=no"}, "preview"},
        {{"run", "d.json", "--script", "s", "--svg", "-", "--trace", "-"}, "standard output"},
        {{"run", "d.json", "--script", "s", "--db", ":memory:"},
         "\":memory:\" is a database that keeps nothing"},
        {{"run", "d.json", "--script", "s", "--db", ""}, "\"\" is a database that keeps nothing"},
    };
    for (const auto& [arguments, says] : cases) {
        // Labelled by the expected text, since the first row has no arguments to show.
        SCOPED_TRACE(says);
        try {
            ParseCommandLine(arguments);
            FAIL() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << error.what();
            // The empty row must be ruled out before front() is called. The hint is checked for
            // rows that start with \"run\", as it points to that command's help.
            if (!arguments.empty() && arguments.front() == "run") {
                EXPECT_EQ(error.Hint(), "Try 'morvane-host run --help' for more information.");
            }
        }
    }
}

}  // namespace
}  // namespace morvane::host
