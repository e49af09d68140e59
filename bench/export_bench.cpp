// The export of a shooting script through its session, beside an anchor that writes the same
// files by the simplest means that gives the same result:
// - on a RAM file system (/dev/shm), plain writes: open, write and close each file;
// - on the work disk (a folder beside this program), the same steps that make the files durable
//   and atomic: write each to a temporary file, one syncfs, rename each, one syncfs.
// On the RAM file system a second anchor, the floor, replaces each file safely by the fewest
// calls: a look at the target, then a new file beside it created, written, closed and renamed
// over it through its open folder. What the export takes beyond the floor is its own work.
// Cold runs start without an output folder; warm runs replace the files of the run before. Export
// and anchor run by turns in each iteration, so that both meet the same load of the machine; the
// figures are medians of the iterations: the export's time, the anchor's, and their ratio.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "bench/median.h"
#include "bench/script_generator.h"
#include "tavrin/script_session.h"
#include "tests/support/test_files.h"

namespace tavrin::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A new folder inside `base`, removed with all it holds at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const fs::path& base) {
    std::string name = (base / "tavrin-export-bench-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
      throw std::runtime_error("cannot create a folder in " + base.string());
    }
    path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct SceneFile {
  fs::path path;  // relative to the output folder
  std::string content;
};

// The files that an export wrote, relative to its output folder, in the order of writing.
std::vector<SceneFile> written_files(const ExportSummary& summary) {
  std::vector<SceneFile> files;
  for (const CreatedFile& created : summary.created_files) {
    files.push_back(
        {created.path.lexically_relative(summary.output_folder), test::read_file(created.path)});
  }
  return files;
}

// The file of that name in the open folder, or with AT_FDCWD at that path.
void write_bytes(int folder_fd, const fs::path& name, const std::string& content, int flags) {
  const int fd = ::openat(folder_fd, name.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0 ||
      ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()) ||
      ::close(fd) != 0) {
    throw std::runtime_error("cannot write " + name.string());
  }
}

void make_folders(const fs::path& folder, const std::vector<SceneFile>& files) {
  std::set<fs::path> made;
  for (const SceneFile& file : files) {
    if (made.insert(file.path.parent_path()).second) {
      fs::create_directories(folder / file.path.parent_path());
    }
  }
}

void plain_writes(const fs::path& folder, const std::vector<SceneFile>& files) {
  make_folders(folder, files);
  for (const SceneFile& file : files) {
    write_bytes(AT_FDCWD, folder / file.path, file.content, O_CREAT | O_TRUNC);
  }
}

// Each file looked at, written to a new file beside it and renamed over it, in its folder held
// open.
void safe_replacements(const fs::path& folder, const std::vector<SceneFile>& files) {
  make_folders(folder, files);
  fs::path open_folder;
  int folder_fd = -1;
  for (const SceneFile& file : files) {
    if (file.path.parent_path() != open_folder || folder_fd < 0) {
      if (folder_fd >= 0) {
        ::close(folder_fd);
      }
      open_folder = file.path.parent_path();
      folder_fd = ::open((folder / open_folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    const std::string name = file.path.filename().string(), temporary = "." + name + ".tmp";
    struct stat status {};
    std::ignore = ::fstatat(folder_fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW);
    write_bytes(folder_fd, temporary, file.content, O_CREAT | O_EXCL);
    if (::renameat(folder_fd, temporary.c_str(), folder_fd, name.c_str()) != 0) {
      throw std::runtime_error("cannot replace " + file.path.string());
    }
  }
  if (folder_fd >= 0) {
    ::close(folder_fd);
  }
}

void sync_file_system(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0 || ::close(fd) != 0) {
    throw std::runtime_error("cannot flush " + folder.string());
  }
}

void flushed_renames(const fs::path& folder, const std::vector<SceneFile>& files) {
  make_folders(folder, files);
  std::vector<fs::path> temporaries;
  temporaries.reserve(files.size());
  for (const SceneFile& file : files) {
    temporaries.push_back(folder / file.path.parent_path() / ".anchor.tmp");
    temporaries.back() += std::to_string(temporaries.size());
    write_bytes(AT_FDCWD, temporaries.back(), file.content, O_CREAT | O_EXCL);
  }
  sync_file_system(folder);
  for (std::size_t i = 0; i < files.size(); ++i) {
    fs::rename(temporaries[i], folder / files[i].path);
  }
  sync_file_system(folder);
}

using Writes = void (*)(const fs::path&, const std::vector<SceneFile>&);

struct Disk {
  const char* name;
  fs::path base;
  Writes anchor;
  Writes floor;        // none on the disk, whose anchor takes the export's own steps
  int max_iterations;  // a warm export to the disk takes seconds
};

double seconds_of(const std::function<void()>& work) {
  const Clock::time_point start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void bm_export(benchmark::State& state, const Disk& disk, std::size_t script_bytes, bool cold) {
  const ScratchFolder scratch(disk.base);
  const fs::path script = scratch.path() / "Pilot.txt";
  test::write_file(script, shooting_script(script_bytes));
  const ScriptSession session(script);
  const fs::path output = scratch.path() / "Pilot (Tavrin)", anchor = scratch.path() / "anchor",
                 floor = scratch.path() / "floor";
  const std::vector<SceneFile> files = written_files(session.export_scenes({}));
  disk.anchor(anchor, files);
  if (disk.floor != nullptr) {
    disk.floor(floor, files);
  }

  std::vector<double> exports, anchors, floors, ratios, floor_ratios;
  for (auto _ : state) {
    if (cold) {
      fs::remove_all(output);
      fs::remove_all(anchor);
      fs::remove_all(floor);
    }
    ::sync();  // what the run before left dirty is no part of this one
    const double anchor_seconds = seconds_of([&] { disk.anchor(anchor, files); });
    const double floor_seconds =
        disk.floor != nullptr ? seconds_of([&] { disk.floor(floor, files); }) : 0;
    const double export_seconds = seconds_of([&] { session.export_scenes({}); });
    state.SetIterationTime(export_seconds);
    exports.push_back(export_seconds);
    anchors.push_back(anchor_seconds);
    ratios.push_back(export_seconds / anchor_seconds);
    if (disk.floor != nullptr) {
      floors.push_back(floor_seconds);
      floor_ratios.push_back(export_seconds / floor_seconds);
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["export_ms"] = median(exports) * 1e3;
  state.counters["anchor_ms"] = median(anchors) * 1e3;
  state.counters["ratio"] = median(ratios);
  if (disk.floor != nullptr) {
    state.counters["floor_ms"] = median(floors) * 1e3;
    state.counters["ratio_to_floor"] = median(floor_ratios);
  }
}

void register_benchmarks(const std::vector<Disk>& disks) {
  struct Size {
    const char* name;
    std::size_t bytes;
    int iterations;
  };
  // About one scene per 500 bytes: 4,000 and 40,000 scenes.
  const Size sizes[] = {{"2MB", 2 << 20, 21}, {"20MB", 20 << 20, 7}};
  for (const Disk& disk : disks) {
    for (const Size& size : sizes) {
      for (const bool cold : {true, false}) {
        const std::string name =
            std::string("export/") + disk.name + "/" + size.name + (cold ? "/cold" : "/warm");
        benchmark::RegisterBenchmark(name.c_str(), bm_export, std::cref(disk), size.bytes, cold)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(std::min(size.iterations, disk.max_iterations));
      }
    }
  }
}

}  // namespace
}  // namespace tavrin::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  using tavrin::bench::Disk;
  const std::vector<Disk> disks = {
      {"tmpfs", "/dev/shm", tavrin::bench::plain_writes, tavrin::bench::safe_replacements, 21},
      {"disk", std::filesystem::canonical("/proc/self/exe").parent_path(),
       tavrin::bench::flushed_renames, nullptr, 5},
  };
  tavrin::bench::register_benchmarks(disks);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
