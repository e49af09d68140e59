// One screenplay written as plain text and in each other script format: every format gives the
// text form's scene list, and its export writes the same files with the same words in the same
// order, without any page furniture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tavrin/script_session.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"
#include "tests/support/words.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

struct FormatCase {
  const char* name;
  const char* file_name;
  std::function<std::string(const samples::Screenplay&)> write;
  bool numbered;
};

class ScriptFormatsTest : public testing::TestWithParam<FormatCase> {
 protected:
  void SetUp() override {
    const samples::Screenplay screenplay =
        GetParam().numbered ? samples::sample_feature(150) : samples::sample_unnumbered(60);
    fs::create_directory(folder_.path() / "text");
    fs::create_directory(folder_.path() / "other");
    test::write_file(text_script_, samples::screenplay_as_text(screenplay));
    test::write_file(script_, GetParam().write(screenplay));
  }

  test::TemporaryFolder folder_{"tavrin-formats"};
  const fs::path text_script_ = folder_.path() / "text" / "Feature.txt";
  const fs::path script_ = folder_.path() / "other" / GetParam().file_name;
};

// Each written file by its path within the output folder, with its scene numbers and words.
std::vector<std::pair<std::string, std::vector<std::string>>> exported_words(
    const ExportSummary& summary) {
  std::vector<std::pair<std::string, std::vector<std::string>>> files;
  for (const CreatedFile& file : summary.created_files) {
    std::vector<std::string> content = file.scene_numbers;
    content.push_back("|");
    for (std::string& word : test::words_of(test::read_file(file.path))) {
      content.push_back(std::move(word));
    }
    files.emplace_back(file.path.lexically_relative(summary.output_folder).string(),
                       std::move(content));
  }
  return files;
}

TEST_P(ScriptFormatsTest, GivesTheScenesOfTheTextForm) {
  const ScriptSession text(text_script_);
  const ScriptSession other(script_);
  EXPECT_EQ(text.has_explicit_numbers(), GetParam().numbered);
  EXPECT_GT(text.rows().size(), 50u);
  EXPECT_EQ(other.has_explicit_numbers(), text.has_explicit_numbers());
  EXPECT_EQ(other.rows(), text.rows());
}

TEST_P(ScriptFormatsTest, ExportsTheWordsOfTheTextFormWithoutFurniture) {
  ExportOptions all_on, all_off;
  all_off.ignore_omitted = all_off.bundle_multipart = all_off.bundle_lettered =
      all_off.group_folders = false;
  for (const ExportOptions& options : {all_on, all_off}) {
    const ExportSummary text = ScriptSession(text_script_).export_scenes(options);
    const ExportSummary other = ScriptSession(script_).export_scenes(options);
    EXPECT_EQ(other.part_count, text.part_count);
    const auto words = exported_words(other);
    EXPECT_EQ(words, exported_words(text));
    for (const auto& [path, content] : words) {
      for (const char* furniture :
           {"(MORE)", "(CONTINUED)", "CONTINUED:", "(CONT'D)", "Rev.", "*"}) {
        EXPECT_EQ(std::count(content.begin(), content.end(), furniture), 0) << path;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ScriptFormatsTest,
    testing::Values(
        FormatCase{"NumberedPdf", "Feature.pdf",
                   [](const samples::Screenplay& s) { return samples::screenplay_as_pdf(s); },
                   true},
        FormatCase{"UnnumberedPdf", "Feature.pdf",
                   [](const samples::Screenplay& s) { return samples::screenplay_as_pdf(s); },
                   false},
        FormatCase{"NumberedFinalDraft", "Feature.fdx", samples::screenplay_as_final_draft, true},
        FormatCase{"UnnumberedFinalDraft", "Feature.fdx", samples::screenplay_as_final_draft,
                   false},
        FormatCase{"NumberedFountain", "Feature.fountain", samples::screenplay_as_fountain, true},
        FormatCase{"UnnumberedFountain", "Feature.fountain", samples::screenplay_as_fountain,
                   false}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// A shooting script whose headings take the forms of real scripts, as Final Draft saves it, and
// as a text or printed two ways (numbers as most programs print them, and with a dot as Final
// Draft 11 does): each lists the scenes that the Final Draft file gives, and its scene files hold
// the same words.
struct ShootingForm {
  const char* name;
  const char* file_name;
  std::function<std::string(const samples::Screenplay&)> write;
};

class ShootingScriptFormsTest : public testing::TestWithParam<ShootingForm> {};

// The scene numbers of the scene files and their words, each without a dot at its end, sorted.
std::vector<std::string> exported_words_without_dots(const ScriptSession& session) {
  ExportOptions every_part;
  every_part.ignore_omitted = every_part.bundle_multipart = every_part.bundle_lettered =
      every_part.group_folders = false;
  std::vector<std::string> words;
  for (const auto& [path, content] : exported_words(session.export_scenes(every_part))) {
    for (const std::string& word : content) {
      words.push_back(word.ends_with('.') ? word.substr(0, word.size() - 1) : word);
    }
  }
  std::sort(words.begin(), words.end());
  return words;
}

TEST_P(ShootingScriptFormsTest, ListsAndExportsWhatTheFinalDraftFileGives) {
  const samples::Screenplay screenplay = samples::sample_shooting_script();
  const test::TemporaryFolder folder("tavrin-shooting-forms");
  test::write_file(folder.path() / "Shooting.fdx", samples::screenplay_as_final_draft(screenplay));
  test::write_file(folder.path() / GetParam().file_name, GetParam().write(screenplay));
  const ScriptSession final_draft(folder.path() / "Shooting.fdx");
  const ScriptSession other(folder.path() / GetParam().file_name);
  EXPECT_EQ(final_draft.rows().size(), 13u);
  EXPECT_EQ(other.rows(), final_draft.rows());
  EXPECT_TRUE(other.analysis().warnings.empty());
  EXPECT_EQ(exported_words_without_dots(other), exported_words_without_dots(final_draft));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ShootingScriptFormsTest,
    testing::Values(ShootingForm{"Text", "Other.txt", samples::screenplay_as_text},
                    ShootingForm{
                        "Pdf", "Other.pdf",
                        [](const samples::Screenplay& s) { return samples::screenplay_as_pdf(s); }},
                    ShootingForm{"DottedNumbersPdf", "Other.pdf",
                                 [](const samples::Screenplay& s) {
                                   samples::PageFurniture dotted;
                                   dotted.dotted_scene_numbers = true;
                                   return samples::screenplay_as_pdf(s, dotted);
                                 }}),
    [](const testing::TestParamInfo<ShootingForm>& info) { return info.param.name; });

}  // namespace
}  // namespace tavrin
