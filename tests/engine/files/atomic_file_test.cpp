#include "engine/files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tavrin/engine_error.h"
#include "tests/support/engine_failures.h"
#include "tests/support/sync_recorder.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class AtomicFileTest : public ::testing::Test {
 protected:
  test::TemporaryFolder temporary_{"tavrin-atomic"};
  const fs::path folder_ = temporary_.path();
};

// The failure's description, or nothing when the write succeeds.
std::string write_failure(const fs::path& target, const ReplaceOptions& options = {}) {
  try {
    write_file_atomically(target, "new", options);
    return "";
  } catch (const EngineError& error) {
    return error.what();
  }
}

TEST_F(AtomicFileTest, WritesExactBytesWithDefaultPermissions) {
  const fs::path target = folder_ / "Pilot SC1.txt";
  {
    const test::ScopedUmask umask(027);
    for (const std::string& bytes : {"\n\n\n\n1 INT. A\r\n\0x"s, ""s}) {
      write_file_atomically(target, bytes);
      EXPECT_EQ(test::read_file(target), bytes);
    }
  }
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(test::names_in(folder_), std::vector<std::string>{"Pilot SC1.txt"});
}

TEST_F(AtomicFileTest, FailureNamesTargetAndLeavesNoTemporaryFile) {
  fs::create_directory(folder_ / "a folder");
  for (const fs::path& target : {folder_ / "a folder", folder_ / "missing" / "file.txt"}) {
    SCOPED_TRACE(target);
    test::expect_failure_naming(target, [&] { write_file_atomically(target, "text"); });
    EXPECT_EQ(test::names_in(folder_), std::vector<std::string>{"a folder"});
    EXPECT_TRUE(fs::is_empty(folder_ / "a folder"));
  }
}

TEST_F(AtomicFileTest, FailedWriteKeepsEarlierFile) {
  const fs::path target = folder_ / "Pilot SC1.txt";
  write_file_atomically(target, "earlier");

  {
    // The write itself fails (EFBIG) after the temporary file exists.
    const test::FileSizeLimit limit(16);
    EXPECT_THROW(write_file_atomically(target, std::string(1000, 'x')), EngineError);
  }

  EXPECT_EQ(test::read_file(target), "earlier");
  EXPECT_EQ(test::names_in(folder_), std::vector<std::string>{"Pilot SC1.txt"});
}

// A file whose owner may not write it is protected, from the superuser too: it keeps its content,
// its bits and its hard links.
TEST_F(AtomicFileTest, ReadOnlyTargetIsNotReplaced) {
  const fs::path target = folder_ / "Pilot SC1.txt", hard_link = folder_ / "elsewhere.txt";
  for (const mode_t mode : {0444, 0400, 0000, 0464, 0077}) {
    SCOPED_TRACE(mode);
    fs::remove(target);
    fs::remove(hard_link);
    test::write_file(target, "protected");
    fs::create_hard_link(target, hard_link);
    ::chmod(target.c_str(), mode);

    EXPECT_EQ(write_failure(target),
              "\"" + target.string() + "\" could not be written: the file is read-only");
    EXPECT_EQ(test::permission_bits(target), mode);
    EXPECT_EQ(fs::hard_link_count(target), 2u);
    EXPECT_EQ(test::names_in(folder_),
              (std::vector<std::string>{"Pilot SC1.txt", "elsewhere.txt"}));
    ::chmod(target.c_str(), 0600);
    EXPECT_EQ(test::read_file(target), "protected");
  }
}

// What is written is text: setuid, setgid and sticky bits go, the permission bits stay.
TEST_F(AtomicFileTest, ReplacedFileKeepsItsPermissionBits) {
  const test::ScopedUmask umask(022);
  const fs::path target = folder_ / "preferences.json";
  const struct {
    mode_t mode, kept;
  } cases[] = {{0600, 0600},  {0640, 0640},  {0606, 0606},  {0666, 0666}, {0755, 0755},
               {04755, 0755}, {02664, 0664}, {01666, 0666}, {07777, 0777}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    test::write_file(target, "earlier");
    ::chmod(target.c_str(), c.mode);
    write_file_atomically(target, "new");
    EXPECT_EQ(test::read_file(target), "new");
    EXPECT_EQ(test::permission_bits(target), c.kept);
  }
}

TEST_F(AtomicFileTest, ReplacedFileKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only the superuser may give a file away";
  }
  const fs::path target = folder_ / "Pilot SC1.txt";
  test::write_file(target, "earlier");
  ASSERT_EQ(::chown(target.c_str(), 1234, 5678), 0);
  write_file_atomically(target, "new");
  struct stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 1234u);
  EXPECT_EQ(status.st_gid, 5678u);
}

// Written through, a link stays and the file it names is replaced; otherwise the link itself is
// replaced and the file it names stays as it was.
TEST_F(AtomicFileTest, LinkAtTargetIsReplacedOrWrittenThrough) {
  const fs::path link = folder_ / "preferences.json", named = folder_ / "dotfiles" / "tavrin.json";
  fs::create_directory(named.parent_path());
  for (const bool through : {true, false}) {
    SCOPED_TRACE(through);
    fs::remove(link);
    test::write_file(named, "earlier");
    fs::create_symlink("dotfiles/tavrin.json", link);

    write_file_atomically(link, "new", {.write_through_links = through});
    EXPECT_EQ(fs::is_symlink(link), through);
    EXPECT_EQ(test::read_file(link), "new");
    EXPECT_EQ(test::read_file(named), through ? "new" : "earlier");
    EXPECT_EQ(test::names_in(named.parent_path()), std::vector<std::string>{"tavrin.json"});
  }
}

// Written through links, only a regular file is replaced: a device, FIFO, socket or folder at the
// end of the chain stays as it is, and so does the link.
TEST_F(AtomicFileTest, WrittenThroughLinksOnlyARegularFileIsReplaced) {
  const fs::path special = folder_ / "special", link = folder_ / "link.pdf";
  for (const test::SpecialFile kind :
       {test::SpecialFile::fifo, test::SpecialFile::socket, test::SpecialFile::device}) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(std::string(test::name_of(kind)) + (linked ? " behind a link" : ""));
      fs::remove(special);
      fs::remove(link);
      if (!test::make_special_file(kind, special)) {
        continue;  // a device, made only by the superuser
      }
      fs::create_symlink("special", link);
      const fs::path target = linked ? link : special;
      EXPECT_EQ(write_failure(target, {.write_through_links = true}),
                quoted(target) + " could not be written: it is not a regular file");
      EXPECT_EQ(fs::symlink_status(special).type(), test::type_of(kind));
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_EQ(test::names_in(folder_), (std::vector<std::string>{"link.pdf", "special"}));
    }
  }
}

TEST_F(AtomicFileTest, LinkThatLeadsNowhereWritableFails) {
  const fs::path link = folder_ / "preferences.json", loop = folder_ / "loop.json";
  fs::create_symlink("loop.json", link);
  fs::create_symlink("preferences.json", loop);
  EXPECT_NE(write_failure(link, {.write_through_links = true}).find("symbolic links"),
            std::string::npos);

  fs::remove(loop);
  fs::create_symlink("missing/tavrin.json", loop);
  EXPECT_NE(write_failure(link, {.write_through_links = true}).find(link.string()),
            std::string::npos);
  EXPECT_EQ(test::names_in(folder_), (std::vector<std::string>{"loop.json", "preferences.json"}));
}

// A failed rename leaves the files before it in place and the targets after it untouched.
TEST_F(AtomicFileTest, CommitStopsAtTheFirstFailedRename) {
  const fs::path first = folder_ / "a.txt", blocked = folder_ / "b.txt", last = folder_ / "c.txt";
  test::write_file(last, "earlier");
  const std::vector<StagedFile> staged = {stage_file(first, "A"), stage_file(blocked, "B"),
                                          stage_file(last, "C")};
  fs::create_directory(blocked);

  test::expect_failure_naming(blocked, [&] { commit_staged_files(staged); });
  EXPECT_EQ(test::read_file(first), "A");
  EXPECT_TRUE(fs::is_empty(blocked));
  EXPECT_EQ(test::read_file(last), "earlier");
  EXPECT_EQ(test::names_in(folder_), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(AtomicFileTest, CommittedFilesAreOnDiskWhenCommitReturns) {
  fs::create_directory(folder_ / "1-10");
  test::write_file(folder_ / "1-10" / "Pilot SC2.txt", "earlier");
  const test::SyncRecorder recorder(folder_);

  write_file_atomically(folder_ / "Pilot SC1.txt", "one");
  commit_staged_files({stage_file(folder_ / "1-10" / "Pilot SC2.txt", "two"),
                       stage_file(folder_ / "1-10" / "Pilot SC3.txt", "three"),
                       stage_file(folder_ / "Pilot SC4.txt", "four")});
  EXPECT_EQ(recorder.rename_count(), 4u);
  EXPECT_TRUE(test::renames_reached_the_disk(recorder));
}

#if defined(__linux__)
// A staging folder reads its names once. What comes to stand at a target after that is looked at
// when the file is committed, as staging would have looked at it: a read-only file or a folder is
// not replaced, a file keeps its bits, a link is replaced and not followed.
TEST_F(AtomicFileTest, WhatAppearsAtATargetAfterTheFolderWasReadIsStillChecked) {
  const test::ScopedUmask umask(022);
  const fs::path out = folder_ / "out", target = out / "Pilot SC1.txt";
  const fs::path elsewhere = folder_ / "elsewhere.txt";
  const struct {
    const char* name;
    std::function<void()> put;
    std::string failure;  // "" when the new file replaces what was put there
    mode_t mode;          // of the target afterwards
  } cases[] = {
      {"read-only file",
       [&] {
         test::write_file(target, "earlier");
         ::chmod(target.c_str(), 0444);
       },
       "the file is read-only", 0444},
      {"private file",
       [&] {
         test::write_file(target, "earlier");
         ::chmod(target.c_str(), 0600);
       },
       "", 0600},
      {"link", [&] { fs::create_symlink(elsewhere, target); }, "", 0644},
      {"folder", [&] { fs::create_directory(target); }, std::strerror(EISDIR), 0755},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out);
    fs::create_directory(out);
    test::write_file(elsewhere, "elsewhere");
    StagingFolder staging(::open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), out,
                          StagingFolder::Contents::existing);
    const StagedFile staged = staging.stage("Pilot SC1.txt", "new");
    c.put();

    const std::string failure = test::failure_of([&] { commit_staged_files({staged}); });
    if (c.failure.empty()) {
      EXPECT_EQ(failure, "no failure");
      EXPECT_EQ(test::read_file(target), "new");
      EXPECT_FALSE(fs::is_symlink(target));
    } else {
      EXPECT_EQ(failure, quoted(target) + " could not be written: " + c.failure);
    }
    EXPECT_EQ(test::permission_bits(target), c.mode);
    EXPECT_EQ(test::read_file(elsewhere), "elsewhere");
    EXPECT_EQ(test::names_in(out), std::vector<std::string>{"Pilot SC1.txt"});
  }
}
#endif

// Another user of a shared folder may rename a FIFO over a staged file before it is committed: the
// commit neither waits on it nor puts it in the target's place.
TEST_F(AtomicFileTest, SomethingPutInPlaceOfAStagedFileIsNotCommitted) {
  const fs::path fifo = folder_ / "fifo";
  for (const bool into_existing : {false, true}) {
    SCOPED_TRACE(into_existing);
    fs::remove(folder_ / "Pilot SC1.txt");
    if (into_existing) {
      test::write_file(folder_ / "Pilot SC1.txt", "earlier");
    }
    StagingFolder staging(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder_,
                          StagingFolder::Contents::existing);
    const StagedFile staged = staging.stage("Pilot SC1.txt", "new");
    ASSERT_TRUE(test::make_special_file(test::SpecialFile::fifo, fifo));
    // A reader, so that a writer opening the FIFO would go on rather than wait for ever.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    fs::rename(fifo, folder_ / staged.temporary);

    EXPECT_EQ(test::failure_of([&] { commit_staged_files({staged}); }),
              quoted(folder_ / "Pilot SC1.txt") +
                  " could not be written: something else came to stand in place of its "
                  "temporary file");
    ::close(reader);
    EXPECT_EQ(fs::exists(folder_ / "Pilot SC1.txt"), into_existing);
    if (into_existing) {
      EXPECT_EQ(test::read_file(folder_ / "Pilot SC1.txt"), "earlier");
    }
  }
}

// Only regular files named as this writer names its temporary files, and only those of processes
// that have ended.
TEST_F(AtomicFileTest, RemovesOnlyTemporaryFilesOfEndedWriters) {
  const std::string ended = std::to_string(test::ended_process_id());
  const std::string own = std::to_string(::getpid()), running = std::to_string(::getppid());
  const std::map<std::string, bool> files = {
      {".tavrin-" + ended + "-1.tmp", true},
      {".tavrin-" + ended + "-18446744073709551616.tmp", true},
      {".tavrin-" + own + "-1.tmp", false},
      {".tavrin-" + running + "-1.tmp", false},
      {".tavrin-0-1.tmp", false},
      {".tavrin-99999999999999999999-1.tmp", false},
      {".tavrin-" + ended + "-1.tmp.txt", false},
      {".tavrin-" + ended + "-.tmp", false},
      {".tavrin-" + ended + ".tmp", false},
      {".tavrin-" + ended + "-1a.tmp", false},
      {".tavrin-" + ended + "-1-2.tmp", false},
      {".tavrin-+" + ended + "-1.tmp", false},
      {".Tavrin-" + ended + "-1.tmp", false},
      {"tavrin-" + ended + "-1.tmp", false},
      {"Pilot SC1.txt", false},
  };
  const std::string folder_name = ".tavrin-" + ended + "-2.tmp";
  const std::string link_name = ".tavrin-" + ended + "-3.tmp";
  std::vector<std::string> kept = {folder_name, link_name};
  for (const auto& [name, removed] : files) {
    test::write_file(folder_ / name, "x");
    if (!removed) {
      kept.push_back(name);
    }
  }
  fs::create_directory(folder_ / folder_name);
  test::write_file(folder_ / folder_name / "inside.txt", "x");
  fs::create_symlink("Pilot SC1.txt", folder_ / link_name);

  remove_stale_temporary_files(folder_);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(test::names_in(folder_), kept);
  EXPECT_TRUE(fs::exists(folder_ / folder_name / "inside.txt"));
}

}  // namespace
}  // namespace tavrin
