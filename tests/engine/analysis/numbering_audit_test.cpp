// The warnings of a locked script's numbering, as the analysis tells them: scripts written for
// each fault, in plain text, with printed pages and as Final Draft and Fountain files, and the
// revised drafts of one screenplay.
#include "engine/analysis/numbering_audit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analysis/script_analysis.h"
#include "engine/reading/final_draft_script.h"
#include "engine/reading/fountain_script.h"
#include "tavrin/script_session.h"
#include "tests/support/revised_drafts.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

using Warnings = std::vector<std::string>;

// Goes through the whole heading analysis rather than the audit alone, so an expected list must
// hold whatever warnings the analysis gives for that script.
Warnings warnings_of(const ScriptText& script) {
  return analyze_headings(script).analysis.warnings;
}

Warnings warnings_of(std::string text) {
  return warnings_of(ScriptText{std::move(text), {}});
}

struct AuditCase {
  const char* name;
  std::string text;
  Warnings warnings;
};

// Each case becomes a test of its own, named by the case's name, which must therefore be unique in
// the suite and hold only characters that GoogleTest accepts in a test name.
class NumberingAuditTest : public testing::TestWithParam<AuditCase> {};

TEST_P(NumberingAuditTest, WarnsOfEachFaultOfTheNumbering) {
  // Compares the complete lists, so a surplus warning or a changed order fails too, and an empty
  // list asserts silence.
  EXPECT_EQ(warnings_of(GetParam().text), GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(
    PlainText, NumberingAuditTest,
    testing::Values(
        AuditCase{"NumbersInOrder",
                  "1 INT. A 1\n2 INT. B 2\n2A INT. C 2A\n3 OMITTED 3\nA4 EXT. D A4\n4 EXT. E 4\n",
                  {}},
        AuditCase{"AGap",
                  "1 INT. A 1\n3 INT. C 3\n",
                  {"a scene number is missing without an OMITTED heading for it: 2"}},
        AuditCase{"GapsWithAnOmittedOneBetween",
                  "1 INT. A 1\n4 OMITTED 4\n7 INT. C 7\n7A INT. D 7A\n9 INT. E 9\n",
                  {"scene numbers are missing without an OMITTED heading for them: 2-3, 5-6, 8"}},
        AuditCase{"ARangeOmittedAsOneHoldsItsNumbers",
                  "5 INT. A 5\n6-8 OMITTED 6-8\n9 INT. B 9\n11 INT. C 11\n",
                  {"a scene number is missing without an OMITTED heading for it: 10"}},
        AuditCase{"RightNumberApartDiffers",
                  "12 INT. KITCHEN - DAY    13\n13 INT. HALL - DAY   12   *\n",
                  {"headings' left and right scene numbers differ: 12 and 13 (line 1), 13 and "
                   "12 (line 2)"}},
        AuditCase{"ANumberInTheLocationIsNoRightNumber", "12 INT. ROOM 101\n13 INT. HALL 13\n", {}},
        AuditCase{"LettersOutOfOrder",
                  "12 INT. A 12\n12B INT. B 12B\n12A INT. C 12A\n13 INT. D 13\n"
                  "13pt2/2 INT. E 13pt2/2\n13pt1/2 INT. F 13pt1/2\n",
                  {"lettered scenes stand out of order: 12B before 12A (line 3), 13pt2/2 before "
                   "13pt1/2 (line 6)"}},
        AuditCase{
            "ANumberBeforeItsOwnIsNoFault", "11 INT. A 11\nA12 INT. B A12\n12 INT. C 12\n", {}}),
    [](const testing::TestParamInfo<AuditCase>& info) { return info.param.name; });

// Printed page labels in the order of the pages, "" where a page prints none.
ScriptText printed(const std::vector<std::string>& labels) {
  // The two scenes are numbered in order, so a warning can only come from the page labels.
  ScriptText script{"1 INT. A 1\n2 INT. B 2\n", {}};
  for (const std::string& label : labels) {
    // One entry a page, blank labels included, since the position in the list decides the PDF page
    // that a warning names.
    script.page_facts.push_back({label});
  }
  return script;
}

// Blank labels before the first printed one are no skip, and 4 may follow 3B. In the second list 5
// is the fifth entry and comes after 3A, so 4 is skipped on the PDF's page 5; 5B lacks 5A before
// it, and 7A comes straight after 5B.
TEST(NumberingAudit, PrintedPageNumbersThatSkip) {
  EXPECT_EQ(warnings_of(printed({"", "", "2", "3", "3A", "3B", "4", "5"})), Warnings{});
  EXPECT_EQ(warnings_of(printed({"", "2", "3", "3A", "5", "5B", "7A"})),
            Warnings{"the printed page numbers skip: 5 follows 3A (the PDF's page 5), 5B follows 5 "
                     "(the PDF's page 6), 7A follows 5B (the PDF's page 7)"});
}

// Both arguments go into the XML unescaped, so they must hold no markup characters or quotes.
std::string final_draft_heading(const std::string& number, const std::string& text) {
  return "<Paragraph Number=\"" + number + "\" Type=\"Scene Heading\"><Text>" + text +
         "</Text></Paragraph>\n";
}

// The number that the file gives beside the one that a writer typed into the heading.
TEST(NumberingAudit, ANumberUnlikeTheOneWrittenInTheHeading) {
  // Only the first heading disagrees, 12 against a typed 13. The second repeats its own number,
  // and the third has none typed in front: the 101 of its location is not taken for one.
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FinalDraft Version=\"5\"><Content>\n" +
      final_draft_heading("12", "13 INT. KITCHEN - DAY") +
      final_draft_heading("13", "13 INT. HALL - DAY") + final_draft_heading("14", "INT. ROOM 101") +
      "</Content></FinalDraft>\n";
  // The line counts in the script text taken from the file, not in the XML, where this heading
  // stands on the third line.
  EXPECT_EQ(warnings_of(final_draft_script_text(document, "Pilot.fdx")),
            Warnings{"a heading's scene number differs from the one written in it: 12, written 13 "
                     "(line 1)"});
  // In Fountain the leading dot forces a heading and the number between the # signs is the
  // scene's, so 12 is set against the typed 12A.
  EXPECT_EQ(warnings_of(fountain_script_text(".12A EXT. PIER - NIGHT #12#\n\nWaves.\n\n"
                                             "INT. HALL - DAY #13#\n")),
            Warnings{"a heading's scene number differs from the one written in it: 12, written "
                     "12A (line 1)"});
}

// The Pink draft takes scene 7 out without OMITTED, whatever form it comes in; the white and the
// Blue ones number every scene.
TEST(NumberingAudit, TheRevisedDraftsOfOneScreenplay) {
  // Declared outside the loops so that the folder lasts while each session works on a file in it.
  const test::TemporaryFolder folder;
  for (const samples::DraftForm form :
       {samples::DraftForm::final_draft, samples::DraftForm::pdf_current_round,
        samples::DraftForm::pdf_every_round}) {
    // Rounds count from zero, so 2 is the Pink draft, the only one expected to warn.
    for (std::size_t round = 0; round < 3; ++round) {
      const samples::DraftFile file = samples::draft_file(round, form);
      test::write_file(folder.path() / file.name, file.bytes);
      const ScriptSession session(folder.path() / file.name);
      // The file name in the message tells which of the nine combinations of form and round
      // failed, as the loops go on after a failure.
      EXPECT_EQ(session.warnings(),
                round == 2 ? Warnings{"a scene number is missing without an OMITTED heading for "
                                      "it: 7"}
                           : Warnings{})
          << file.name;
    }
  }
}

}  // namespace
}  // namespace tavrin
