// The breakdown as spreadsheets and scheduling programs read CSV: fields quoted where they must
// be, formulas defused, and the table of several scripts with the script first.
#include "tavrin/breakdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrin {
namespace {

// The omitted flag is derived from the type word by an exact match on "OMITTED", so a row written
// in another case would count as a kept scene.
HeadingFacts heading(std::string_view number, std::string_view row, std::string_view type_word,
                     SceneFacts facts) {
  return {number, row, type_word, type_word == "OMITTED", std::move(facts)};
}

TEST(BreakdownCsv, HasALinePerHeadingUnderTheHeaderLine) {
  // Row 5A has both flags set and is expected as ~3/8, while the omitted row 6 has only the last
  // one set and keeps a plain 0. Row 7 has no type word, so its I/E field stays empty instead of
  // being a lone point.
  const std::vector<HeadingFacts> headings = {
      heading("5", "5", "INT",
              {10, "1 2/8", "12A", "KITCHEN", "NIGHT (1979)", false, {"MARA", "JOHN"}, false}),
      heading("5A", "5", "EXT./INT", {3, "3/8", "13", "YARD", "NIGHT", true, {"MARA"}, true}),
      heading("6", "6", "OMITTED", {0, "0", "13", "", "", false, {}, true}),
      heading("7", "7", "", {1, "1/8", "14", "OPENING TITLES", "", false, {}, false}),
  };
  // The length stands twice: 1 2/8 pages as text and 10 as a bare number, since 8 + 2 = 10
  // eighths. The tilde of an estimate goes into Pages alone, so Eighths can still be added up.
  // Cast names are joined with a semicolon, which needs no quoting.
  EXPECT_EQ(breakdown_csv(headings),
            "Scene,I/E,Set,Time of day,Pages,Eighths,Page,Cast,Omitted,Row\r\n"
            "5,INT.,KITCHEN,NIGHT (1979),1 2/8,10,12A,MARA; JOHN,,5\r\n"
            "5A,EXT./INT.,YARD,NIGHT,~3/8,3,13,MARA,,5\r\n"
            "6,,,,0,0,13,,yes,6\r\n"
            "7,,OPENING TITLES,,1/8,1,14,,,7\r\n");
}

TEST(BreakdownCsv, QuotesWhatWouldBreakAFieldAndDefusesFormulas) {
  // Quoting and defusing can meet in one field: the HYPERLINK set has its apostrophe put inside
  // the quotes and its own quotes doubled. A hyphen matters only at the start, so A-1 ROAD stays
  // as it is.
  const struct {
    std::string set, field;
  } cases[] = {
      {"HOUSE, KITCHEN", R"("HOUSE, KITCHEN")"},
      {R"(THE "BLUE" ROOM)", R"("THE ""BLUE"" ROOM")"},
      {"ROOM\r\nTWO", "\"ROOM\r\nTWO\""},
      {"CAF\u00c9 \u0645\u0637\u0628\u062e", "CAF\u00c9 \u0645\u0637\u0628\u062e"},
      {"=HYPERLINK(\"x\")", R"csv("'=HYPERLINK(""x"")")csv"},
      {"+1", "'+1"},
      {"-SIDE", "'-SIDE"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTAB", "'\tTAB"},
      {"A-1 ROAD", "A-1 ROAD"},
  };
  for (const auto& c : cases) {
    const std::vector<HeadingFacts> one = {
        heading("1", "1", "INT", {1, "1/8", "1", c.set, "DAY", false, {}, false})};
    // The whole line is compared, so a change that leaked from the set into a neighbouring field
    // would fail as well.
    EXPECT_EQ(breakdown_csv_lines(one), "1,INT.," + c.field + ",DAY,1/8,1,1,,,1\r\n") << c.set;
  }
}

TEST(BreakdownCsv, OfSeveralScriptsNamesTheScriptFirst) {
  const std::vector<HeadingFacts> one = {
      heading("1", "1", "INT", {8, "1", "1", "HALL", "DAY", false, {"ANN"}, false})};
  EXPECT_EQ(breakdown_csv_header(true),
            "Script,Scene,I/E,Set,Time of day,Pages,Eighths,Page,Cast,Omitted,Row\r\n");
  EXPECT_EQ(breakdown_csv_lines(one, "ep1/Pilot, draft.fdx"),
            "\"ep1/Pilot, draft.fdx\",1,INT.,HALL,DAY,1,8,1,ANN,,1\r\n");
}

// The most scenes first, and among as many the first to speak; ANN and ANNA two people, an
// estimated length marking the total of those who speak in it.
TEST(CastReport, ListsTheSpeakersByTheirScenes) {
  // TOM has 3 + 2 = 5 eighths and ANNA 8 + 2 = 10, with two scenes each. TOM still leads because
  // he speaks in scene 1, which rules out an order by name or by length.
  const std::vector<HeadingFacts> headings = {
      heading("1", "1", "INT", {3, "3/8", "1", "A", "DAY", false, {"ANN", "TOM"}, false}),
      heading("2", "2", "INT", {8, "1", "1", "B", "DAY", false, {"ANNA"}, true}),
      heading("3", "3", "INT", {2, "2/8", "2", "C", "DAY", false, {"ANNA", "TOM"}, false}),
  };
  std::vector<std::string> report;
  for (const CastMember& member : cast_report(headings)) {
    std::string scenes;
    for (const std::string_view scene : member.scenes) {
      scenes += std::string(scene) + " ";
    }
    report.push_back(std::string(member.name) + ": " + scenes + std::to_string(member.eighths) +
                     (member.estimated ? "~" : ""));
  }
  EXPECT_EQ(report, (std::vector<std::string>{"TOM: 1 3 5", "ANNA: 2 3 10~", "ANN: 1 3"}));
}

}  // namespace
}  // namespace tavrin
