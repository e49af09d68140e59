#include <gtest/gtest.h>

#include <string>

#include "engine/analysis/script_analysis.h"
#include "engine/reading/script_reading.h"
#include "tavrin/engine_error.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

// A build without the PDF reader tells PDF scripts from their content still, and refuses them.
TEST(PdfScriptUnsupported, RefusedNamingThePath) {
  const test::TemporaryFolder folder;
  const auto script = folder.path() / "Pilot.txt";
  test::write_file(script, "%PDF-1.7\n1 INT. KITCHEN - DAY 1\n");
  try {
    read_script(script);
    ADD_FAILURE() << "a PDF script was read";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.what(),
              quoted(script) + " is a PDF; PDF scripts are not supported by this build of Tavrin");
  }
}

}  // namespace
}  // namespace tavrin
