// Runs the built tavrin-cli as a process of its own: its exit status, its standard error on a
// file and on a terminal, and paths relative to the folder that it runs in.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __APPLE__
#include <util.h>
#else
#include <pty.h>
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "tavrin/engine_error.h"
#include "tests/support/test_files.h"

namespace tavrin::cli {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

struct Finished {
  int status = -1;
  std::string out, err;
};

// The arguments as execv takes them, the program's path first; valid while `arguments` lives.
std::vector<char*> argv_of(std::vector<std::string>& arguments) {
  std::vector<char*> argv = {const_cast<char*>(TAVRIN_CLI_EXECUTABLE)};
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  return argv;
}

int exit_status_of(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Where the program's standard output goes.
enum class Output {
  file,           // a file, read back afterwards
  full_device,    // /dev/full, where every write fails
  closed,         // nowhere: the descriptor is closed
  full_at_bytes,  // a file on a disk full after a few bytes (a file size limit)
};

// Sets up the standard output of the child process; false when it cannot be.
bool direct_output(Output output, const std::string& out_file) {
  switch (output) {
    case Output::closed:
      return ::close(STDOUT_FILENO) == 0;
    case Output::full_device:
      return ::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO) >= 0;
    case Output::full_at_bytes: {
      std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails, as on a full disk
      const rlimit limit{100, 100};   // more than the failure told on standard error
      ::setrlimit(RLIMIT_FSIZE, &limit);
      break;
    }
    case Output::file:
      break;
  }
  return ::dup2(::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO) >= 0;
}

// Runs the program in `folder`; its standard output and error go to files in `capture`.
Finished run_program(std::vector<std::string> arguments, const fs::path& folder,
                     const fs::path& capture, Output output = Output::file) {
  const std::vector<char*> argv = argv_of(arguments);
  const std::string out_file = (capture / "out").string(), err_file = (capture / "err").string();
  test::write_file(out_file, "");
  const pid_t child = ::fork();
  if (child == 0) {
    const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (::chdir(folder.c_str()) == 0 && ::dup2(err, STDERR_FILENO) >= 0 &&
        direct_output(output, out_file)) {
      ::execv(argv[0], argv.data());
    }
    ::_exit(127);
  }
  const int status = exit_status_of(child);
  return {status, read_file(out_file), read_file(err_file)};
}

// Runs the program in `folder` with a terminal for its standard error, and returns what the
// terminal received; standard output is discarded.
std::string terminal_of_program(std::vector<std::string> arguments, const fs::path& folder) {
  const std::vector<char*> argv = argv_of(arguments);
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    const int nowhere = ::open("/dev/null", O_WRONLY);
    if (::chdir(folder.c_str()) == 0 && ::dup2(nowhere, STDOUT_FILENO) >= 0) {
      ::execv(argv[0], argv.data());
    }
    ::_exit(127);
  }
  std::string received;
  char buffer[512];
  for (;;) {  // ends when the program has closed the terminal (EIO on Linux, 0 elsewhere)
    const ssize_t count = ::read(terminal, buffer, sizeof buffer);
    if (count > 0) {
      received.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      break;
    }
  }
  EXPECT_EQ(exit_status_of(child), 1);
  ::close(terminal);
  return received;
}

const std::string kPilot =
    "1 INT. KITCHEN - DAY 1\nThe kettle boils.\n\n2 EXT. GARDEN - DAY 2\nRain falls.\n";

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { write_file(folder_ / "Pilot.txt", kPilot); }

  Finished run(std::vector<std::string> arguments, Output output = Output::file) const {
    return run_program(std::move(arguments), folder_, capture_.path(), output);
  }

  test::TemporaryFolder temporary_{"tavrin-cli-process"}, capture_{"tavrin-cli-capture"};
  const fs::path folder_ = temporary_.path();
};

struct StatusCase {
  const char* name;
  std::vector<std::string> arguments;  // run in the folder that holds Pilot.txt
  int status;
  std::string err_start;
};

class ExitStatusTest : public ProgramTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ExitStatusTest, TellsHowTheRunEnded) {
  const Finished finished = run(GetParam().arguments);
  EXPECT_EQ(finished.status, GetParam().status);
  EXPECT_EQ(finished.err.substr(0, GetParam().err_start.size()), GetParam().err_start);
  EXPECT_EQ(finished.err.empty(), GetParam().err_start.empty()) << finished.err;
}

const std::string kMissingFailure =
    "tavrin-cli: Missing.txt: could not be read: No such file or directory\n";

INSTANTIATE_TEST_SUITE_P(
    SuccessFailureAndUsage, ExitStatusTest,
    ::testing::Values(
        StatusCase{"List", {"list", "Pilot.txt"}, 0, ""},
        StatusCase{"Breakdown", {"breakdown", "--csv", "Pilot.txt", "Pilot.txt"}, 0, ""},
        StatusCase{
            "BreakdownWithMissing", {"breakdown", "Missing.txt", "Pilot.txt"}, 1, kMissingFailure},
        StatusCase{"Export", {"export", "Pilot.txt", "Pilot.txt"}, 0, ""},
        StatusCase{"Version", {"--version"}, 0, ""},
        StatusCase{"ListOfMissing", {"list", "Missing.txt"}, 1, kMissingFailure},
        StatusCase{"ExportWithMissing", {"export", "Missing.txt", "Pilot.txt"}, 1, kMissingFailure},
        StatusCase{"NoSceneChosen",
                   {"export", "--scenes", "9-20", "Pilot.txt"},
                   1,
                   "tavrin-cli: Pilot.txt: no scenes selected by --scenes\n"},
        StatusCase{"SceneMissing",
                   {"export", "--scenes", "2,9", "Pilot.txt"},
                   1,
                   "tavrin-cli: Pilot.txt: has no scene 9\n"},
        StatusCase{"NoCommand", {}, 2, "tavrin-cli: "},
        StatusCase{"BadScenes", {"export", "--scenes", "2-1", "Pilot.txt"}, 2, "tavrin-cli: "}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

TEST_F(ProgramTest, ABareScriptNameExportsIntoTheCurrentFolder) {
  const Finished exported = run({"export", "Pilot.txt"});
  EXPECT_EQ(exported.status, 0);
  EXPECT_TRUE(exported.out.ends_with("\nFiles saved in:\n./Pilot (Tavrin)\n")) << exported.out;
  EXPECT_EQ(read_file(folder_ / "Pilot (Tavrin)/1-10/Pilot SC2.txt"),
            "\n\n\n\n2 EXT. GARDEN - DAY 2\nRain falls.\n");
  EXPECT_NE(run({"export", "--json", "Pilot.txt"}).out.find(R"("path":"./Pilot (Tavrin)/1-10/)"),
            std::string::npos);
}

// JSON holds text: a script name that is not UTF-8 (here Latin-1) shows U+FFFD for the byte
// there, while the text report keeps the bytes; the export succeeds either way.
TEST_F(ProgramTest, NamesThatAreNotUtf8ShowTheReplacementCharacterInJson) {
  write_file(folder_ / "Caf\xE9.txt", read_file(folder_ / "Pilot.txt"));
  const Finished json = run({"export", "--json", "Caf\xE9.txt"});
  EXPECT_EQ(json.status, 0) << json.err;
  const std::string replaced = "Caf\xEF\xBF\xBD";
  EXPECT_NE(json.out.find("\"script\":\"" + replaced + ".txt\",\"output_folder\":\"./" + replaced +
                          " (Tavrin)\""),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"path\":\"./" + replaced + " (Tavrin)/1-10/" + replaced + " SC1.txt\""),
            std::string::npos)
      << json.out;
  const Finished text = run({"export", "Caf\xE9.txt"});
  EXPECT_EQ(text.status, 0);
  EXPECT_TRUE(text.out.ends_with("./Caf\xE9 (Tavrin)\n")) << text.out;
}

// Output that could not be written is a failure of the command, told on standard error: a list
// lost, or cut off in the middle of its JSON, is no success.
TEST_F(ProgramTest, OutputThatCouldNotBeWrittenFailsTheCommand) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    Output output;
    std::string reason;
  } cases[] = {
      {"list onto /dev/full",
       {"list", "Pilot.txt"},
       Output::full_device,
       "No space left on device"},
      {"list --json, closed",
       {"list", "--json", "Pilot.txt"},
       Output::closed,
       "Bad file descriptor"},
      {"list --json onto a full disk",
       {"list", "--json", "Pilot.txt"},
       Output::full_at_bytes,
       "File too large"},
      {"export --json onto /dev/full",
       {"export", "--json", "Pilot.txt"},
       Output::full_device,
       "No space left on device"},
      {"export, closed", {"export", "Pilot.txt"}, Output::closed, "Bad file descriptor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.output == Output::full_device && !fs::exists("/dev/full")) {
      continue;  // Linux has it
    }
    const Finished finished = run(c.arguments, c.output);
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err, "tavrin-cli: standard output could not be written: " + c.reason + "\n");
  }
  EXPECT_EQ(read_file(folder_ / "Pilot (Tavrin)/1-10/Pilot SC1.txt"),
            "\n\n\n\n1 INT. KITCHEN - DAY 1\nThe kettle boils.\n")
      << "the report was lost, not the files";
}

// Two scripts of one name from two folders into one: the second fails before it writes anything,
// and the files of the first stay.
TEST_F(ProgramTest, ScriptsOfOneNameIntoOneFolderDoNotReplaceEachOthersFiles) {
  fs::create_directories(folder_ / "ep1");
  fs::create_directories(folder_ / "ep2");
  write_file(folder_ / "ep1/Pilot.txt", kPilot);
  write_file(folder_ / "ep2/Pilot.txt", "1 INT. FERRY - NIGHT 1\nFog.\n");
  const Finished both =
      run({"export", "--no-folders", "-o", "Day3", "ep1/Pilot.txt", "ep2/Pilot.txt"});
  EXPECT_EQ(both.status, 1);
  EXPECT_EQ(both.err,
            "tavrin-cli: ep2/Pilot.txt: could not be exported: its file "
            "\"Day3/Pilot SC1.txt\" would replace the file of that name exported from " +
                quoted(folder_ / "ep1/Pilot.txt") + "; export it into another folder\n");
  EXPECT_EQ(read_file(folder_ / "Day3/Pilot SC1.txt"),
            "\n\n\n\n1 INT. KITCHEN - DAY 1\nThe kettle boils.\n");
  EXPECT_EQ(test::names_in(folder_ / "Day3"),
            (std::vector<std::string>{"Pilot SC1.txt", "Pilot SC2.txt"}));

  // A later command warns that the folder holds another script's files.
  const Finished later = run({"export", "--no-folders", "-o", "Day3", "ep2/Pilot.txt"});
  EXPECT_EQ(later.status, 0);
  EXPECT_EQ(later.err,
            "tavrin-cli: ep2/Pilot.txt: Warning: the output folder also holds files "
            "exported from " +
                quoted(folder_ / "ep1/Pilot.txt") +
                "; files of the same name have been replaced\n");
}

// The first export into a folder that holds a file of a scene file's name tells so.
TEST_F(ProgramTest, FirstExportIntoAFolderTellsOfTheFilesItReplaced) {
  write_file(folder_ / "Pilot SC2.txt", "my notes on the garden");
  const Finished first = run({"export", "--no-folders", "-o", ".", "Pilot.txt"});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.err,
            "tavrin-cli: Pilot.txt: Warning: \"Pilot SC2.txt\" stood in the output "
            "folder before Tavrin first wrote into it, and has been replaced\n");
  EXPECT_NE(first.out.find("\nWarning: \"Pilot SC2.txt\" stood"), std::string::npos) << first.out;
  EXPECT_EQ(run({"export", "--no-folders", "-o", ".", "Pilot.txt"}).err, "");
}

TEST_F(ProgramTest, ProgressLinesGoToATerminalForErrors) {
  const std::string terminal = terminal_of_program({"export", "Pilot.txt", "Missing.txt"}, folder_);
  EXPECT_EQ(terminal.rfind("[1/2] Pilot.txt\r\n[2/2] Missing.txt\r\ntavrin-cli: Missing.txt: ", 0),
            0u)
      << terminal;
  EXPECT_EQ(run({"export", "Pilot.txt", "Missing.txt"}).err, kMissingFailure);
}

}  // namespace
}  // namespace tavrin::cli
