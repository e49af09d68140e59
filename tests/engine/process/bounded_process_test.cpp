/*
 * Runs short shell scripts through run_bounded and checks how each run ended, with what status and
 * output. A table covers exits, a signal and the bounds on time and output; two tests of their own
 * cover a caller that stops the run and a program that cannot be started.
 */
#include "engine/process/bounded_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;
using End = ProcessOutcome::End;

struct ProcessCase {
  const char* name;
  std::string script;  // for /bin/sh -c
  std::string input;
  // Empty braces keep the default bounds; otherwise the time comes first, then the bytes of
  // output.
  ProcessBounds bounds;
  End end;
  // The exit code after exited, the signal's number after signalled, and 0 for the other ends.
  int status;
  std::string output;
};

class BoundedProcessTest : public testing::TestWithParam<ProcessCase> {};

TEST_P(BoundedProcessTest, EndsAsItShould) {
  const ProcessCase& c = GetParam();
  const ProcessOutcome outcome = run_bounded("/bin/sh", {"-c", c.script}, c.input, c.bounds);
  EXPECT_EQ(outcome.end, c.end);
  EXPECT_EQ(outcome.status, c.status);
  // How much a killed process wrote depends on timing, so only a finished one's output is
  // compared.
  if (c.end == End::exited) {
    EXPECT_EQ(outcome.output, c.output);
  }
}

const std::string kMegabyte(1 << 20, 'x');

INSTANTIATE_TEST_SUITE_P(
    Processes, BoundedProcessTest,
    testing::Values(
        // Input and output at once, each larger than a pipe holds.
        ProcessCase{"EchoesItsInput", "cat", kMegabyte, {}, End::exited, 0, kMegabyte},
        ProcessCase{"ReadsNoInput", "echo done; exit 3", kMegabyte, {}, End::exited, 3, "done\n"},
        ProcessCase{"NoInput", "printf x", "", {}, End::exited, 0, "x"},
        ProcessCase{"Signalled", "kill -KILL $$", "", {}, End::signalled, 9, ""},
        ProcessCase{"RunsTooLong", "sleep 30", "", {300ms}, End::out_of_time, 0, ""},
        ProcessCase{
            "ClosesItsOutputAndRunsOn", "exec >&-; sleep 30", "", {300ms}, End::out_of_time, 0, ""},
        ProcessCase{"WritesTooMuch",
                    "while :; do echo xxxxxxxx; done",
                    "",
                    {20s, 1000},
                    End::too_much_output,
                    0,
                    ""}),
    [](const testing::TestParamInfo<ProcessCase>& info) { return info.param.name; });

// The caller is asked while the process runs, whether it still writes or has closed its output,
// and a process it stops is killed long before its time would run out.
TEST(BoundedProcess, StopsWhenItsCallerAsks) {
  for (const char* script : {"sleep 30", "exec >&-; sleep 30"}) {
    SCOPED_TRACE(script);
    int asked = 0;
    // Answers no three times and yes from the fourth on, so the run must ask repeatedly.
    const ProcessOutcome outcome =
        run_bounded("/bin/sh", {"-c", script}, "", {}, [&asked] { return ++asked > 3; });
    EXPECT_EQ(outcome.end, End::stopped);
    EXPECT_GT(asked, 3);
  }
}

TEST(BoundedProcess, MissingProgramIsAFailureNamingIt) {
  try {
    run_bounded("/nonexistent/tavrin-program", {}, "", {});
    ADD_FAILURE() << "a missing program ran";
  } catch (const EngineError& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent/tavrin-program"), std::string::npos);
  }
}

}  // namespace
}  // namespace tavrin
