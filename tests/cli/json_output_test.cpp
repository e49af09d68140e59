/*
 * Compares what write_analysis_json streams for a set of awkward strings with the dump of an
 * ordered_json built from the same values, byte for byte. One loop fills both sides, so each text
 * reaches the row's string fields and its cast on either side.
 */
#include "cli/json_output.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace tavrin::cli {
namespace {

using nlohmann::ordered_json;

// The list's JSON is written as it goes, long texts as they stand, and must read as a JSON library
// writes the same values.
TEST(AnalysisJson, WritesWhatAJsonLibraryWritesForTheSameValues) {
  const std::string texts[] = {
      "",
      "KITCHEN - DAY",
      "say \"cut\"",
      "C:\\scripts",
      "tab\there",
      "bell\x07 and \x1f",
      "\b\f\n\r",
      "del\x7f",
      "CAF\u00c9 \u0645\u0637\u0628\u062e \U0001F3AC",
      // Runs longer than a piece of output.
      std::string(100000, 'x') + "\t\"" + std::string(70000, 'y'),
  };
  ScriptAnalysis analysis;
  analysis.has_explicit_numbers = false;
  std::vector<SceneFacts> facts;
  ordered_json rows = ordered_json::array();
  for (const std::string& text : texts) {
    analysis.rows.push_back({text, text, text, text, !text.empty()});
    SceneFacts row;
    row.eighths = static_cast<int>(text.size());
    row.pages = row.page = row.set = row.time_of_day = text;
    // The flags follow whether the text is empty, so the first row has the opposite values from
    // the rest and both true and false get written.
    row.time_inherited = row.estimated = text.empty();
    row.cast = {text, "ANN"};
    facts.push_back(row);
    // ordered_json dumps keys in the order they were added, so this list also fixes the order of
    // the fields in the output.
    rows.push_back({{"scene", text},
                    {"int_ext", text},
                    {"location", text},
                    {"parts", text},
                    {"omitted", !text.empty()},
                    {"eighths", row.eighths},
                    {"pages", text},
                    {"page", text},
                    {"set", text},
                    {"time_of_day", text},
                    {"time_inherited", text.empty()},
                    {"cast", row.cast},
                    {"estimated", text.empty()}});
  }
  // Quotes and control characters, so the warnings need escaping too.
  analysis.warnings = {texts[2], texts[5]};
  std::ostringstream out;
  write_analysis_json(out, analysis, facts);
  EXPECT_EQ(out.str(),
            (ordered_json{
                {"has_explicit_numbers", false}, {"rows", rows}, {"warnings", analysis.warnings}}
                 .dump()));
}

}  // namespace
}  // namespace tavrin::cli
