/*
 * Checks that a CreatedFiles list gives back the files put into it, unchanged and in order. Files
 * go in through push_back, either as a whole CreatedFile or as a folder, file names and scene
 * numbers, and come out through iteration, back and part_count. The name start given at
 * construction must not change what comes out, whether or not a file's name begins with it.
 */
#include "tavrin/created_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

std::vector<CreatedFile> listed(const CreatedFiles& files) {
  return {files.begin(), files.end()};
}

TEST(CreatedFiles, GivesBackEachFileAsItWasGiven) {
  // The entries cover the edges: a repeated file, no scene numbers, an empty number among others,
  // a path without a folder, a PDF in another folder, a number of 300 characters.
  const std::vector<CreatedFile> files = {
      {"/s/Pilot (Tavrin)/1-10/Pilot SC1.txt", 1, {"1"}, {}},
      {"/s/Pilot (Tavrin)/1-10/Pilot SC2.txt",
       2,
       {"2", "2A"},
       "/s/Pilot (Tavrin)/1-10/Pilot SC2.pdf"},
      {"/s/Pilot (Tavrin)/11-20/Pilot SC12 (2).txt", 1, {"12"}, {}},
      {"/s/Pilot (Tavrin)/11-20/Other.txt", 0, {}, "/elsewhere/Other.pdf"},
      {"Pilot SC3.txt", 3, {"3", "", "3\u00C5"}, {}},
      {"/s/Pilot (Tavrin)/1-10/Pilot SC1.txt", 1, {"1"}, {}},
      {"/Pilot SC", 1, {std::string(300, '9')}, {}},
  };
  for (const char* name_start : {"", "Pilot SC", "Pilot SC1.txt"}) {
    SCOPED_TRACE(name_start);
    CreatedFiles created(name_start);
    for (const CreatedFile& file : files) {
      created.push_back(file);
    }
    // A wrong size ends the test here, before back and the indexed loop below rely on it.
    ASSERT_EQ(created.size(), files.size());
    EXPECT_EQ(listed(created), files);
    EXPECT_EQ(created.back(), files.back());
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(created.part_count(i), files[i].part_count);
    }
  }
}

TEST(CreatedFiles, AnExportsFilesAreTheFilesInTheirFolders) {
  CreatedFiles created("Pilot SC");
  const std::vector<std::string_view> numbers = {"4pt1/2", "4pt2/2"};
  // The part count is not passed but follows from the numbers: two give 2, none give 0. An empty
  // PDF name must give an empty path, not the bare folder.
  created.push_back("/s/Pilot (Tavrin)/1-10", "Pilot SC4.txt", "Pilot SC4.pdf", numbers);
  created.push_back("/s/Pilot (Tavrin)/1-10", "Pilot SC5.txt", "", {});
  EXPECT_EQ(listed(created),
            (std::vector<CreatedFile>{{"/s/Pilot (Tavrin)/1-10/Pilot SC4.txt",
                                       2,
                                       {"4pt1/2", "4pt2/2"},
                                       "/s/Pilot (Tavrin)/1-10/Pilot SC4.pdf"},
                                      {"/s/Pilot (Tavrin)/1-10/Pilot SC5.txt", 0, {}, {}}}));
}

// Many files fill many blocks, and a file of many scene numbers fills one of its own.
TEST(CreatedFiles, ManyFilesAndLargeOnesComeBackWhole) {
  CreatedFiles created("Long Harbour SC");
  std::vector<CreatedFile> files;
  for (std::size_t n = 1; n <= 30000; ++n) {
    const std::string number = std::to_string(n);
    std::vector<std::string> numbers = {number};
    // Files 10000, 20000 and 30000 carry 20000 numbers each, so large entries stand between small
    // ones and at the very end.
    if (n % 10000 == 0) {
      numbers.assign(20000, number + "A");
    }
    files.push_back({"/s/" + std::to_string(n / 10) + "/Long Harbour SC" + number + ".txt",
                     numbers.size(),
                     numbers,
                     {}});
    created.push_back(files.back());
  }
  EXPECT_EQ(listed(created), files);
}

}  // namespace
}  // namespace tavrin
