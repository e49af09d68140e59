#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/analysis/scene_parts.h"
#include "engine/analysis/script_analysis.h"
#include "engine/script/script_text.h"

namespace tavrin::test {

// A script's text with its analysis (analyze_headings), for the tests of the analysis layer. The
// analysis views the text, so the two are made in place and never moved, as the session keeps
// them.
class AnalysedScript {
 public:
  explicit AnalysedScript(ScriptText script)
      : script_(std::move(script)), found_(analyze_headings(script_)) {}
  explicit AnalysedScript(std::string text) : AnalysedScript(ScriptText{std::move(text), {}}) {}
  AnalysedScript(const AnalysedScript&) = delete;
  AnalysedScript& operator=(const AnalysedScript&) = delete;

  const ScriptAnalysis& analysis() const { return found_.analysis; }
  const std::vector<AnalysisRow>& rows() const { return found_.analysis.rows; }
  const std::vector<std::string>& warnings() const { return found_.analysis.warnings; }
  const std::vector<SceneHeading>& headings() const { return found_.headings; }
  // The script cut at its headings, as the session cuts it.
  std::vector<ScenePart> parts() const { return cut_scene_parts(script_.text, found_.headings); }

 private:
  ScriptText script_;
  HeadingAnalysis found_;
};

}  // namespace tavrin::test
