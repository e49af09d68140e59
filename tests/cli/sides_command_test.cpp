// tavrin-cli sides, and export --pdf, on a PDF script drawn for the tests.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "tavrin/engine_error.h"
#include "tests/support/printed_pdf.h"
#include "tests/support/revised_drafts.h"
#include "tests/support/screenplay.h"
#include "tests/support/tagged_screenplay.h"
#include "tests/support/test_files.h"

namespace tavrin::cli {
namespace {

namespace fs = std::filesystem;
using test::names_in;

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Each test starts with a folder that holds nothing but Pilot.pdf. The page counts expected for it
// rest on the six numbers given here: scenes 1 to 6 on 5 pages, with scene 2 touching 3 of them
// and scene 5 touching 2. A change to the list changes those reports.
class SidesCommandTest : public ::testing::Test {
 protected:
  SidesCommandTest() {
    test::write_file(
        pdf_, samples::screenplay_as_pdf(samples::tagged_screenplay({12, 130, 8, 8, 40, 10})));
  }

  static Outcome run(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int status = run_command_line(arguments, {out, err, false});
    return {status, out.str(), err.str()};
  }

  // The order matters: folder_ is made from temporary_ and pdf_ from folder_, and members are
  // initialised in the order they are declared.
  test::TemporaryFolder temporary_{"tavrin-cli-sides"};
  const fs::path folder_ = temporary_.path();
  const fs::path pdf_ = folder_ / "Pilot.pdf";
};

TEST_F(SidesCommandTest, WritesTheSidesBesideTheScriptReplacingNoFile) {
  const Outcome outcome = run({"sides", "--scenes", "3-4", pdf_.string()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const fs::path sides = folder_ / "Pilot sides 3-4.pdf";
  EXPECT_EQ(outcome.out, sides.string() + "\n2 pages, scenes 3, 4\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(test::seen_pages(test::read_file(sides)).size(), 2U);
  EXPECT_TRUE(test::passes_qpdf_check(sides));

  // Puts other content under the default name; the next run must then choose a name with (2) and
  // leave this text as it is.
  const std::string marked_by_hand = "sides with a note";
  test::write_file(sides, marked_by_hand);
  const fs::path second = folder_ / "Pilot sides 3-4 (2).pdf";
  EXPECT_EQ(run({"sides", "--scenes", "3-4", pdf_.string()}).out,
            second.string() + "\n2 pages, scenes 3, 4\n");
  EXPECT_EQ(test::read_file(sides), marked_by_hand);
  EXPECT_EQ(test::seen_pages(test::read_file(second)).size(), 2U);
}

TEST_F(SidesCommandTest, EveryScenePutTwoUpIntoTheGivenFile) {
  const fs::path sides = folder_ / "day.pdf";
  const Outcome outcome = run({"sides", "--two-up", "-o", sides.string(), pdf_.string()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, sides.string() + "\n5 pages, scenes 1, 2, 3, 4, 5, 6\n");
  const std::vector<test::PageSize> sheets = test::page_sizes(test::read_file(sides));
  // The report counts pages, not sheets: 5 pages at two to a sheet need 3 sheets, and the first is
  // wider than it is high.
  ASSERT_EQ(sheets.size(), 3U);
  EXPECT_GT(sheets.front().width, sheets.front().height);
}

// The scenes of a revised PDF that carry marks of the colour, as its pages print them, among
// those chosen by exact numbers too, in the order given.
TEST_F(SidesCommandTest, RevisedTakesTheScenesThatCarryMarksOfTheColour) {
  const fs::path pink = folder_ / "pink.pdf";
  test::write_file(pink, samples::draft_file(2, samples::DraftForm::pdf_current_round).bytes);
  const Outcome outcome = run({"sides", "--revised", "Pink", pink.string()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // Scene 8 is among them without an option, whereas export leaves it out unless given
  // --keep-omitted. The page count before the text is left open.
  EXPECT_NE(outcome.out.find(" pages, scenes 2, 3, 8, 10A\n"), std::string::npos) << outcome.out;
  // Scene 4 was chosen but carries no Pink, so it drops out; 10A stays ahead of 2 because of
  // --order given.
  const Outcome exact =
      run({"sides", "--revised", "Pink", "--scenes", "10A,4,2", "--order", "given", pink.string()});
  ASSERT_EQ(exact.status, 0) << exact.err;
  EXPECT_NE(exact.out.find(" pages, scenes 10A, 2\n"), std::string::npos) << exact.out;
}

// -o writes a regular file only: a FIFO or a device named, or at the end of a link, is refused
// and stays; a link to a regular file is followed, and stays.
TEST_F(SidesCommandTest, OutputIsARegularFileOrALinkToOne) {
  const fs::path special = folder_ / "special", link = folder_ / "link.pdf";
  for (const test::SpecialFile kind : {test::SpecialFile::fifo, test::SpecialFile::device}) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(std::string(test::name_of(kind)) + (linked ? " behind a link" : ""));
      // Clears what the last round left, or making the file and the link would fail. remove does
      // no harm when there is nothing, and takes away a link itself, not its target.
      fs::remove(special);
      fs::remove(link);
      if (!test::make_special_file(kind, special)) {
        continue;  // a device, made only by the superuser
      }
      // Made in the unlinked rounds too, so that the check on the link below holds for each round.
      fs::create_symlink(special, link);
      const fs::path output = linked ? link : special;
      const Outcome outcome = run({"sides", "-o", output.string(), pdf_.string()});
      EXPECT_EQ(outcome.status, 1);
      // The message names the path that was given, so behind a link it shows the link and not the
      // file it leads to.
      EXPECT_EQ(outcome.err, "tavrin-cli: " + pdf_.string() + ": " + quoted(output) +
                                 " could not be written: it is not a regular file\n");
      // symlink_status does not follow links, and a file written in place of the FIFO or device
      // would show here as a regular one.
      EXPECT_EQ(fs::symlink_status(special).type(), test::type_of(kind));
      EXPECT_TRUE(fs::is_symlink(link));
    }
  }
  fs::remove(special);
  fs::remove(link);  // a user who may make no device skipped the last case before its link
  // Old content that is no PDF, so the check at the end passes only if the sides were written
  // through the link into this file.
  test::write_file(special, "earlier sides");
  fs::create_symlink(special, link);
  ASSERT_EQ(run({"sides", "--scenes", "3", "-o", link.string(), pdf_.string()}).status, 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(test::passes_qpdf_check(special));
}

TEST_F(SidesCommandTest, FailuresWriteNothing) {
  test::write_file(folder_ / "Pilot.txt", "1 INT. KITCHEN - DAY 1\nSteam.\n");
  // A page that uses a chain of 60,000 objects, which qpdf would copy by recursion.
  const fs::path chain = folder_ / "Chain.pdf";
  fs::copy_file(fs::path(TAVRIN_HOSTILE_FIXTURES_DIR) / "chained_objects.pdf", chain);
  const std::string uncopied = "tavrin-cli: " + chain.string() +
                               ": could not be copied: page 1 uses more than 10000 objects; it "
                               "may be damaged\n";
  // A single number that the script lacks and a range that catches nothing fail with different
  // messages: 99 is named as missing, while 30-40 merely selects no scene.
  const struct {
    std::vector<std::string> arguments;
    std::string failure;
  } cases[] = {
      {{"sides", (folder_ / "Pilot.txt").string()},
       "tavrin-cli: " + (folder_ / "Pilot.txt").string() +
           ": is not a PDF: sides are copied from the pages of a PDF script\n"},
      {{"sides", "--scenes", "99", pdf_.string()},
       "tavrin-cli: " + pdf_.string() + ": has no scene 99\n"},
      {{"sides", "--scenes", "30-40", pdf_.string()},
       "tavrin-cli: " + pdf_.string() + ": no scenes selected by --scenes\n"},
      {{"sides", "-o", pdf_.string(), pdf_.string()},
       "tavrin-cli: " + pdf_.string() + ": would replace the script \"" + pdf_.string() +
           "\": Tavrin never writes over the script it reads\n"},
      {{"sides", chain.string()}, uncopied},
      {{"export", "--pdf", chain.string()}, uncopied},
  };
  for (const auto& c : cases) {
    const Outcome outcome = run(c.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.failure);
    EXPECT_EQ(outcome.out, "");
  }
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"Chain.pdf", "Pilot.pdf", "Pilot.txt"}));
}

// The text of every page of the PDF, one text.
std::string all_text(const fs::path& pdf) {
  std::string text;
  for (const std::string& page : test::page_texts(test::read_file(pdf))) {
    // The form feed ends each page, so a phrase cannot be matched across two pages.
    text += page + "\f";
  }
  return text;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // Starts again one character after each match, so overlapping matches count: "aa" is found twice
  // in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(SidesCommandTest, OrderHeaderAndCharacterShapeTheSides) {
  // Each round writes to the same path, so -o replaces the sides of the round before, unlike the
  // default name, which moves on to (2).
  const fs::path sides = folder_ / "day.pdf";
  // Without --order, 5,2 comes out in script order as 2, 5; --order given keeps 5, 2.
  const struct {
    std::vector<std::string> options;
    std::string report;
  } cases[] = {
      {{"--scenes", "5,2"}, "5 pages, scenes 2, 5"},
      {{"--scenes", "5,2", "--order", "given"}, "5 pages, scenes 5, 2"},
      {{"--scenes", "4,1,3", "--order", "given"}, "4 pages, scenes 4, 1, 3"},
      {{"--character", "mara6"}, "1 page, scenes 6"},
      {{"--scenes", "2-3", "--header", "DAY 12 - Tue 14 Jan"}, "4 pages, scenes 2, 3"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"sides", "-o", sides.string()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(pdf_.string());
    const Outcome outcome = run(arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, sides.string() + "\n" + c.report + "\n");
    EXPECT_TRUE(test::passes_qpdf_check(sides));
    const std::string text = all_text(sides);
    const std::size_t pages = test::page_texts(test::read_file(sides)).size();
    // Each page must hold the total once: for 5 pages, " of 5" occurs 5 times.
    EXPECT_EQ(count_of(text, " of " + std::to_string(pages)), pages) << text;
    if (c.options.back().starts_with("DAY")) {
      EXPECT_EQ(count_of(text, "DAY 12 - Tue 14 Jan"), pages);
    }
  }
}

TEST_F(SidesCommandTest, AStampListWritesOneSidesPerNameOrNoneAtAll) {
  const fs::path list = folder_ / "cast.txt", out = folder_ / "Stamped";
  // Windows line ends, a blank line, spaces round a name and a repeated name: the list comes down
  // to two names, Jane Doe and Sam O'Neil.
  test::write_file(list, "Jane Doe\r\n\r\n  Sam O'Neil  \nJane Doe\n");
  const Outcome outcome = run({"sides", "--scenes", "3-4", "--stamp", "CONFIDENTIAL",
                               "--stamp-list", list.string(), "-o", out.string(), pdf_.string()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            (out / "Pilot sides 3-4 - Jane Doe.pdf").string() + "\n2 pages, scenes 3, 4\n" +
                (out / "Pilot sides 3-4 - Sam O'Neil.pdf").string() + "\n2 pages, scenes 3, 4\n");
  for (const char* name : {"Jane Doe", "Sam O'Neil"}) {
    const fs::path sides = out / ("Pilot sides 3-4 - " + std::string(name) + ".pdf");
    EXPECT_NE(all_text(sides).find("CONFIDENTIAL - " + std::string(name)), std::string::npos);
  }
  const std::vector<std::string> written = names_in(out);
  // Jane Doe comes first and is accepted above, yet gets no new sides when a later name is
  // refused: one bad name stops the whole list. A list of empty lines names nobody and is refused
  // as well.
  for (const char* names : {"Jane Doe\nAnn/Marketing\n", "\n\n"}) {
    test::write_file(list, names);
    const Outcome refused =
        run({"sides", "--stamp-list", list.string(), "-o", out.string(), pdf_.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err, "");
    EXPECT_EQ(names_in(out), written);
  }
}

// A day that names a scene the script lacks fails alone, with its line; the others are written.
TEST_F(SidesCommandTest, DaysWriteOneSidesPerShootDay) {
  const fs::path days = folder_ / "days.csv";
  test::write_file(days,
                   "day,date,scenes\r\n"
                   "12,Tue 14 Jan,\"5, 2\"\r\n"
                   "13,\"Wed, 15 Jan\",3\r\n"
                   "14,Thu 16 Jan,\"4,99\"\r\n"
                   "15,Fri 17 Jan\r\n");
  const Outcome outcome =
      run({"sides", "--days", days.string(), "--order", "given", pdf_.string()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "tavrin-cli: " + days.string() +
                             ":5: gives 2 fields where a day gives three: day,date,scenes\n"
                             "tavrin-cli: " +
                             days.string() + ":4: day 14: \"" + pdf_.string() +
                             "\" has no scene 99\n");
  const fs::path day12 = folder_ / "Pilot sides day 12.pdf",
                 day13 = folder_ / "Pilot sides day 13.pdf";
  ASSERT_TRUE(fs::exists(day12));
  EXPECT_TRUE(outcome.out.starts_with(day12.string() + "\n5 pages, scenes 5, 2; day 12 totals "))
      << outcome.out;
  EXPECT_NE(outcome.out.find(day13.string() + "\n2 pages, scenes 3; day 13 totals "),
            std::string::npos)
      << outcome.out;
  // In byte order: a space comes before a full stop, and capitals before small letters.
  EXPECT_EQ(names_in(folder_),
            (std::vector<std::string>{"Pilot sides day 12.pdf", "Pilot sides day 13.pdf",
                                      "Pilot.pdf", "days.csv"}));
  // The day and date are printed on each page: 2 pages for scene 5 and 3 for scene 2 make 5.
  EXPECT_EQ(count_of(all_text(day12), "DAY 12 - Tue 14 Jan"), 5U);
  EXPECT_EQ(count_of(all_text(day13), "DAY 13 - Wed, 15 Jan"), 2U);
  EXPECT_TRUE(test::passes_qpdf_check(day13));
  test::write_file(days, "12,Tue,\"5\n");
  const Outcome unclosed = run({"sides", "--days", days.string(), pdf_.string()});
  EXPECT_EQ(unclosed.status, 1);
  EXPECT_NE(unclosed.err.find("line 1 is no comma-separated values"), std::string::npos)
      << unclosed.err;
}

TEST_F(SidesCommandTest, UsageErrorsReadNoScript) {
  // Status 2 and no output: an unknown order, and --days together with --scenes, are refused as
  // usage errors. No test writes d.csv.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"sides", "--order", "shooting", pdf_.string()},
        std::vector<std::string>{"sides", "--days", "d.csv", "--scenes", "1", pdf_.string()}}) {
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
  }
}

TEST_F(SidesCommandTest, ExportWithPdfWritesEachFilesPagesBesideIt) {
  const Outcome outcome = run({"export", "--pdf", "--json", "--scenes", "2,5", pdf_.string()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const nlohmann::json exported = nlohmann::json::parse(outcome.out);
  std::vector<std::size_t> pages;
  for (const nlohmann::json& file : exported["created_files"]) {
    const fs::path pdf = file["pdf_path"].get<std::string>();
    EXPECT_EQ(pdf, fs::path(file["path"].get<std::string>()).replace_extension(".pdf"));
    pages.push_back(test::seen_pages(test::read_file(pdf)).size());
  }
  // Scenes 2 and 5 in turn; their 3 and 2 pages add up to the 5 that sides reports for both.
  EXPECT_EQ(pages, (std::vector<std::size_t>{3, 2}));
}

}  // namespace
}  // namespace tavrin::cli
