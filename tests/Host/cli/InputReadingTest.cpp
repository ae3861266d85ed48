/*
 * Checks how the program takes in its inputs when they are not plain drawing files: pipes, FIFOs
 * and standard input, data that never ends or is too large, and files in formats it does not read.
 * Commands run through bash, whose process substitution and background jobs supply such inputs, so
 * paths are quoted before they go into a command. Outputs from pipes are compared with those from
 * the plain file, and traces only after their timings are cut out. A refusal means status 2, a
 * message naming the input and no output file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Host/convert/FileFormat.h"
#include "HostProgramRun.h"
#include "support/AddressSpace.h"
#include "support/UnreadFiles.h"

namespace morvane::host {
namespace {

using testing::kCrossings;
using testing::Quoted;
using testing::ReadFile;

// Put directly in front of a whole command line, so it has to be shell text that another command
// can follow.
const std::string kAddressSpace = test::BoundedAddressSpace();

// Ends with the button 2 click that lets the connector go, so a run finishes by itself with one
// gap made and recorded.
const std::string kScript =
    "{\"do\": \"start\"}\n"
    "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
    "{\"do\": \"click\", \"button\": 1, \"x\": 0.1, \"y\": 0.1008}\n"
    "{\"do\": \"click\", \"button\": 2, \"x\": 0.1, \"y\": 0.1008}\n";

// A status of -1 stands for a shell that did not exit normally, and no test expects it. Standard
// output is not kept.
struct Outcome {
    int status = -1;
    std::string err;
};

class InputReading : public ::testing::Test {
  protected:
    // Runs `command` in bash, with the program's name in $PROGRAM, its errors caught; a
    // program that waits for more than a minute is stopped.
    Outcome Bash(const std::string& command) {
        const auto err = m_folder / "err.txt";
        // std::system uses sh, which need not know "<(...)", so the command is quoted whole and
        // handed to bash. The redirection stands outside that quoting and so catches the errors of
        // bash and of everything it starts.
        const std::string line =
            "bash -c " + Quoted("export PROGRAM=" + Quoted(MORVANE_HOST_PROGRAM) + "; " + command) +
            " 2>" + Quoted(err.string());
        const int status = std::system(line.c_str());
        Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(err)};
        std::filesystem::remove(err);
        return outcome;
    }

    std::string File(const std::string& name) const { return (m_folder / name).string(); }

    // The trace without the time each event took.
    std::string Timeless(const std::string& name) const {
        // Cuts from "us": up to the next comma or brace and leaves that character:
        // {"n":1,"us":12.5,"x":2} becomes {"n":1,,"x":2}. The result is no longer JSON, but two
        // traces cut alike can be compared as text. The search goes on from the same place, where
        // the rest has moved up.
        std::string trace = ReadFile(m_folder / name);
        for (std::size_t at = trace.find("\"us\":"); at != std::string::npos;
             at = trace.find("\"us\":", at)) {
            const std::size_t end = trace.find_first_of(",}", at);
            trace.erase(at, end - at);
        }
        return trace;
    }

    testing::TempFolder m_folder;
};

// A pipe gives its bytes once: what is sniffed is what is parsed, and the output is the one
// the file itself gives.
TEST_F(InputReading, APipeOrAFifoGivesTheOutputTheFileGives) {
    const std::string d = Quoted(kCrossings);
    test::WriteFile(m_folder / "s.jsonl", kScript);
    const std::string s = Quoted(File("s.jsonl"));
    // Opening a FIFO waits until its other end is opened too. That is why the cases start cat in
    // the background: in the foreground it would wait for a reader that is never started.
    ASSERT_EQ(Bash("mkfifo " + Quoted(File("fifo")) + " " + Quoted(File("script-fifo"))).status, 0);
    // Each run has a database of its own. With a shared one, a later run would find the gaps
    // recorded by an earlier one and show them from its first event, and the traces would differ.
    const struct {
        const char* name;
        std::string command;
        const char* out;
    } cases[] = {
        {"export from the file", "$PROGRAM export " + d + " " + Quoted(File("file.svg")),
         "file.svg"},
        {"export from a process substitution",
         "$PROGRAM export <(cat " + d + ") " + Quoted(File("pipe.svg")) + " --format svg",
         "pipe.svg"},
        {"export from a FIFO",
         "cat " + d + " >" + Quoted(File("fifo")) + " & $PROGRAM export " + Quoted(File("fifo")) +
             " " + Quoted(File("fifo.svg")) + " --format svg",
         "fifo.svg"},
        {"export from standard input",
         "$PROGRAM export /dev/stdin " + Quoted(File("stdin.svg")) + " --format svg <" + d,
         "stdin.svg"},
        {"run from the files",
         "$PROGRAM run " + d + " --script " + s + " --db " + Quoted(File("a.sqlite")) +
             " --trace " + Quoted(File("file.jsonl")),
         "file.jsonl"},
        {"run from pipes",
         "$PROGRAM run <(cat " + d + ") --script <(cat " + s + ") --db " +
             Quoted(File("b.sqlite")) + " --trace " + Quoted(File("pipe.jsonl")),
         "pipe.jsonl"},
        {"run from a FIFO script",
         "cat " + s + " >" + Quoted(File("script-fifo")) + " & $PROGRAM run " + d + " --script " +
             Quoted(File("script-fifo")) + " --db " + Quoted(File("c.sqlite")) + " --trace " +
             Quoted(File("fifo.jsonl")),
         "fifo.jsonl"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Outcome outcome = Bash(each.command);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
    }
    // Guards the comparison below, which would also hold if every picture were empty.
    EXPECT_FALSE(ReadFile(m_folder / "file.svg").empty());
    for (const char* picture : {"pipe.svg", "fifo.svg", "stdin.svg"}) {
        EXPECT_EQ(ReadFile(m_folder / picture), ReadFile(m_folder / "file.svg")) << picture;
    }
    EXPECT_NE(Timeless("file.jsonl").find("\"gaps\""), std::string::npos);
    for (const char* trace : {"pipe.jsonl", "fifo.jsonl"}) {
        EXPECT_EQ(Timeless(trace), Timeless("file.jsonl")) << trace;
    }
}

// Nothing is read past the bound, from a device or a pipe that never ends, nor from a file
// larger than it: each is refused naming it, under an address space that an unbounded read
// would exhaust.
TEST_F(InputReading, AnInputPastTheBoundIsRefusedNamingItAndNothingIsWritten) {
    const std::string out = Quoted(File("out.json"));
    // When the size is known the message gives it, as with 606 bytes against 100. For a device or
    // a pipe it can only say that there is more than the bound. A bound of 1KiB is reported as
    // 1024 bytes.
    const struct {
        const char* name;
        std::string command;
        const char* says;
    } cases[] = {
        {"convert /dev/zero", "$PROGRAM convert /dev/zero " + out,
         "/dev/zero: holds more than 1 GiB, the most an input is read to"},
        {"gap-all /dev/zero", "$PROGRAM gap-all /dev/zero --save " + out + " --max-size 16MiB",
         "/dev/zero: holds more than 16 MiB"},
        {"export /dev/zero",
         "$PROGRAM export /dev/zero " + Quoted(File("out.svg")) + " --max-size 16MiB",
         "/dev/zero: holds more than 16 MiB"},
        {"run on /dev/zero",
         "$PROGRAM run /dev/zero --script /dev/zero --trace " + out + " --max-size 16MiB",
         "/dev/zero: holds more than 16 MiB"},
        {"an endless pipe", "yes | $PROGRAM convert /dev/stdin " + out + " --max-size 64MiB",
         "/dev/stdin: holds more than 64 MiB"},
        {"a file past --max-size",
         "$PROGRAM export " + Quoted(kCrossings) + " " + Quoted(File("out.svg")) +
             " --max-size 100",
         "crossings.json: holds 606 bytes, more than 100 bytes"},
        {"a script past --max-size",
         "$PROGRAM run " + Quoted(kCrossings) + " --script /dev/zero --max-size 1KiB",
         "/dev/zero: holds more than 1024 bytes"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Outcome outcome = Bash(kAddressSpace + each.command);
        // In "yes | $PROGRAM ..." the status is that of the last command, the program, so the way
        // `yes` ends does not matter.
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find(each.says), std::string::npos) << outcome.err;
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.json"));
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.svg"));
    }
}

// Every verb tells what a file of no format it reads seems to be, as convert does, in one
// line, and none passes it to the drawing reader to be refused as JSON.
TEST_F(InputReading, AFileOfNoFormatWeReadGetsTheConvertersMessageFromEveryVerb) {
    // The script is a valid one, which leaves the drawing file as the only thing to complain
    // about.
    const std::string script = File("s.jsonl");
    test::WriteFile(script, kScript);
    const std::string database = File("gaps.sqlite");
    for (const test::UnreadFile& unread : test::UnreadFiles()) {
        const std::string file = File(unread.name);
        test::WriteFile(file, unread.bytes);
        const std::string f = Quoted(file);
        const std::string db = " --db " + Quoted(database);
        // restore asks for a revision that was never recorded, yet the message expected is the one
        // about the file, so the format has to be checked first.
        for (const std::string& verb :
             {"gap-all " + f + db, "tidy " + f + db, "flip " + f + " --at 0 0" + db,
              "export " + f + " " + Quoted(File("out.svg")),
              "convert " + f + " " + Quoted(File("out.json")),
              "run " + f + " --script " + Quoted(script) + db, "history " + f + db,
              "restore " + f + " --connector W1 --revision 1" + db, "watch " + f + db}) {
            SCOPED_TRACE(verb);
            // timeout exits with 124 when it has to stop the program, so a verb that hangs instead
            // of refusing fails the status check and does not block the suite.
            const Outcome outcome = Bash("timeout 60 \"$PROGRAM\" " + verb);
            EXPECT_EQ(outcome.status, 2);
            // The whole of standard error is compared, so a second line or a JSON error added to
            // it would fail.
            EXPECT_EQ(outcome.err, "morvane-host: " + file + ": " + unread.seems + "; " +
                                       kExpectedDrawing + "\n");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(File("out.svg")));
    EXPECT_FALSE(std::filesystem::exists(File("out.json")));
}

}  // namespace
}  // namespace morvane::host
