#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reading/script_reading.h"
#include "tavrin/engine_error.h"
#include "tavrin/script_session.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

void make_fifo(const fs::path& path) {
  if (::mkfifo(path.c_str(), 0600) != 0) {
    throw std::runtime_error("cannot make a FIFO");
  }
}

void make_socket(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);  // the socket's file stays
  if (!bound) {
    throw std::runtime_error("cannot make a socket");
  }
}

// What the read throws, or what went wrong instead. A read that still waits for a FIFO's writer
// when time is up is let go by opening and closing the writing end, so that the test never hangs.
std::string failure_of(const std::function<void()>& read, const fs::path& path) {
  auto reading = std::async(std::launch::async, [&]() -> std::string {
    try {
      read();
      return "no failure";
    } catch (const EngineError& error) {
      // The path kept apart from the reason, for front ends that name the script themselves.
      return error.path() == path && error.what() == quoted(path) + " " + error.reason()
                 ? error.what()
                 : std::string("failure naming another path: ") + error.what();
    } catch (const std::exception& error) {
      return std::string("other failure: ") + error.what();
    }
  });
  if (reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
    return reading.get();
  }
  const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) {
    ::close(writer);
  }
  reading.wait();
  return "still reading after 10 seconds";
}

struct SpecialFile {
  const char* name;
  // Makes the file in the folder, or names a system one, and gives its path.
  std::function<fs::path(const fs::path& folder)> make;
};

void PrintTo(const SpecialFile& file, std::ostream* out) {
  *out << file.name;
}

class SpecialFileTest : public testing::TestWithParam<SpecialFile> {
 protected:
  test::TemporaryFolder temporary_{"tavrin-reading"};
  const fs::path folder_ = temporary_.path();
};

// Neither the analysis nor the export waits for a writer, reads without end or opens a device:
// both refuse at once, naming the path as it was given.
TEST_P(SpecialFileTest, IsRefusedAtOnce) {
  const fs::path path = GetParam().make(folder_);
  const std::vector<std::string> before = test::names_in(folder_);
  const std::string expected = quoted(path) + " is not a regular file";
  EXPECT_EQ(failure_of([&] { ScriptSession{path}; }, path), expected);
  EXPECT_EQ(failure_of([&] { read_script(path); }, path), expected);
  EXPECT_EQ(test::names_in(folder_), before);
}

INSTANTIATE_TEST_SUITE_P(
    Reading, SpecialFileTest,
    testing::Values(SpecialFile{"Fifo",
                                [](const fs::path& folder) {
                                  make_fifo(folder / "script.txt");
                                  return folder / "script.txt";
                                }},
                    SpecialFile{"LinkToFifo",
                                [](const fs::path& folder) {
                                  make_fifo(folder / "fifo");
                                  fs::create_symlink(folder / "fifo", folder / "script.txt");
                                  return folder / "script.txt";
                                }},
                    SpecialFile{"Socket",
                                [](const fs::path& folder) {
                                  make_socket(folder / "script.txt");
                                  return folder / "script.txt";
                                }},
                    SpecialFile{"DevNull", [](const fs::path&) { return fs::path("/dev/null"); }},
                    SpecialFile{"DevZero", [](const fs::path&) { return fs::path("/dev/zero"); }},
                    SpecialFile{"LinkToDevZero",
                                [](const fs::path& folder) {
                                  fs::create_symlink("/dev/zero", folder / "script.txt");
                                  return folder / "script.txt";
                                }}),
    [](const testing::TestParamInfo<SpecialFile>& info) { return info.param.name; });

class RegularFileTest : public testing::Test {
 protected:
  test::TemporaryFolder temporary_{"tavrin-reading"};
  const fs::path folder_ = temporary_.path();
};

TEST_F(RegularFileTest, OverTwoGibibytesIsRefusedBeforeReading) {
  const fs::path path = folder_ / "script.txt";
  test::write_file(path, "1 INT. KITCHEN 1\n");
  // A sparse file: its size costs no disk.
  fs::resize_file(path, (std::uintmax_t{2} << 30) + 1);
  EXPECT_EQ(failure_of([&] { ScriptSession{path}; }, path),
            quoted(path) + " is larger than 2 GiB, too large for a script");
}

// /proc/self/pagemap reports a size of 0 and gives eight bytes for each page of the address space.
TEST_F(RegularFileTest, FileGivingFarMoreThanItsSizeIsRefused) {
  const fs::path path = "/proc/self/pagemap";
  if (::access(path.c_str(), R_OK) != 0) {
    GTEST_SKIP() << path << " cannot be read here";
  }
  EXPECT_EQ(failure_of([&] { read_script(path); }, path),
            quoted(path) + " gives far more bytes than its size of 0 says; it is no script file");
}

std::string utf16_little_endian(std::string_view ascii) {
  std::string bytes = "\xFF\xFE";
  for (const char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// Each format gives valid UTF-8 with LF line ends and no NUL, or a failure that says what the
// file is and what to do.
TEST_F(RegularFileTest, ReadsOrRefusesEachEncoding) {
  const std::string save = "; save the script as UTF-8 text";
  const struct {
    const char* file;
    std::string bytes, text_or_failure;
  } cases[] = {
      {"Utf16.txt", utf16_little_endian("1 INT. A 1\r\nx\r"),
       "\xEF\xBB\xBF"
       "1 INT. A 1\nx\n"},
      {"Utf16.fountain", utf16_little_endian("\nINT. A\n"), "INT. A\n"},
      {"Utf16.fdx",
       utf16_little_endian("<?xml version=\"1.0\" encoding=\"UTF-16\"?><FinalDraft><Content>"
                           "<Paragraph Type=\"Action\"><Text>a&#xD800;</Text></Paragraph>"
                           "</Content></FinalDraft>"),
       "a\uFFFD\n"},
      {"Unpaired.txt", utf16_little_endian("a") + std::string("\x00\xD8", 2),
       " is not valid UTF-16: an unpaired surrogate or an odd byte" + save},
      {"Latin1.txt", "Caf\xE9", " is not valid UTF-8: invalid byte at offset 3" + save},
      {"Nul.txt", std::string("ab\0", 3), " is not a text: NUL byte at offset 2" + save},
      {"Utf16WithoutMark.txt", std::string("1\0 \0", 4),
       " is not a text: NUL byte at offset 1" + save},
      {"Document.pdf", std::string("PK\x03\x04\x14\0\0\0", 8),
       " is not a script format Tavrin reads (PDF, Final Draft, Fountain or text)"},
      {"Old.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1",
       " is not a script format Tavrin reads (PDF, Final Draft, Fountain or text)"},
  };
  for (const auto& c : cases) {
    const fs::path path = folder_ / c.file;
    test::write_file(path, c.bytes);
    const std::string result = failure_of([&] { read_script(path); }, path);
    if (result == "no failure") {
      EXPECT_EQ(read_script(path).script.text, c.text_or_failure) << c.file;
    } else {
      EXPECT_EQ(result, quoted(path) + c.text_or_failure) << c.file;
    }
  }
}

TEST_F(RegularFileTest, LinkToARegularFileIsReadThrough) {
  test::write_file(folder_ / "script.txt", "1 INT. KITCHEN 1\r\n");
  fs::create_symlink(folder_ / "script.txt", folder_ / "link.txt");
  EXPECT_EQ(read_script(folder_ / "link.txt").script.text, "1 INT. KITCHEN 1\n");
}

}  // namespace
}  // namespace tavrin
