// The script design below the Python module, where the sanitizer build
// runs it: a changed design is what its net file reads back and evaluates
// as the chain model of that state does; refused values and files throw
// the kind of error the module maps to ValueError or OSError.
#include "tools/script_design.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../core/scratch_dir.h"
#include "rf/chain_response.h"
#include "state/design_mapping.h"

namespace vtr {
namespace {

namespace fs = std::filesystem;

// Checks a ScriptDesign through its net file, its evaluation and its refusals, with both tests
// starting from the design lcDesign() builds. The first writes it to a scratch folder, reads it
// back and compares the text and the input reflection with a chain model evaluated separately. The
// second runs a table of calls that must each throw a ScriptError of a given kind, then compares
// the design's text with a copy taken beforehand.
ElementValues element(char kind, double value, char connection, double a0 = 0, double a1 = 0, double a2 = 0) {
  // Kind and connection travel as character codes held in doubles, so 'L' is stored as 76.
  return {static_cast<double>(kind), value, static_cast<double>(connection), a0, a1, a2};
}

ScriptDesign lcDesign() {
  ScriptDesign d;
  d.setZ0(50);
  d.setF0(100);
  d.setStart({'I', 'X', 25, -30});
  // Only the 'T' element sets the three auxiliary values, so it is the one that carries them
  // through the round trip.
  d.setElements({element('L', 0.0875, 'S'), element('C', 31.8, 'P'), element('T', 0.3, '3', 75, 0.66, 0.5)});
  return d;
}

TEST(ScriptDesign, ReadsBackAsWrittenAndEvaluatesAsItsChainModel) {
  const ScriptDesign d = lcDesign();
  const test::ScratchDir scratch("script_design");
  const fs::path path = scratch / "1.vtr";
  d.writeNetFile(path.string());
  const ScriptDesign back = ScriptDesign::readNetFile(path.string());
  EXPECT_EQ(back.netFileText(), d.netFileText());
  // The comparison of texts alone would also pass if both designs had lost their elements; the
  // count rules that out.
  ASSERT_EQ(back.elements().size(), 3U);
  const std::vector<double> f = {60, 95, 100, 105, 170};
  std::vector<Complex> gamma(f.size());
  // The output is a raw pointer, so gamma is sized to f beforehand. The last argument is the
  // thread count; with two, each result must still land at its own frequency's index.
  back.evaluation().inputGammas(f.data(), gamma.data(), f.size(), 2);
  const ChainModel model = chainModel(back.design(), 1);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const Complex expected = chainInputGamma(model, f[i]);
    // Equality is exact, with no tolerance, so the file's text must bring back every value closely
    // enough to give identical results.
    EXPECT_EQ(gamma[i].re, expected.re) << f[i];
    EXPECT_EQ(gamma[i].im, expected.im) << f[i];
  }
}

TEST(ScriptDesign, RefusesWhatTheToolsRefuse) {
  ScriptDesign d = lcDesign();
  const std::string before = d.netFileText();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The NaN stands second, and the expected message says "frequency 1", so frequencies count from
  // 0, while elements count from 1. The thread case passes a count of 1, which leaves the NaN out
  // and the 2000 threads as the reason for refusal.
  const std::vector<double> badFrequencies = {100, nan};
  std::vector<Complex> out(2);
  const test::ScratchDir scratch("script_design");
  const fs::path folder = scratch / "folder.vtr";
  // A folder with a net file's name makes the read fail on the kind of file, not on a missing
  // path. Its subfolder "no" is not created, so the write case has nowhere to go.
  fs::create_directories(folder);
  const fs::path plain = scratch / "plain.vtr";
  std::ofstream(plain) << "no net file\r\n";
  struct Case {
    const char* what;
    std::function<void()> call;
    ScriptError::Kind kind;
    const char* message;
  };
  // The lambdas share d by reference and run in order, so a change let through by one row would
  // still show in the final comparison.
  const Case cases[] = {
      {"Z0 of 0", [&] { d.setZ0(0); }, ScriptError::Kind::BadValue, "Z0 must be above 0 ohm"},
      {"NaN f0", [&] { d.setF0(nan); }, ScriptError::Kind::BadValue, "f0 must be a finite number"},
      {"nine elements", [&] { d.setElements(std::vector<ElementValues>(9, element('L', 1, 'S'))); },
       ScriptError::Kind::BadValue, "at most 8 elements"},
      {"line connection", [&] { d.setElements({element('T', 1, '9')}); }, ScriptError::Kind::BadValue,
       "element 1: a line's connection must be 0..4"},
      {"unit",
       [&] {
         // 'X' is refused here because of the 'A' before it; lcDesign() passes the same 'X' with
         // 'I'.
         d.setStart({'A', 'X', 0.01, 1});
       },
       ScriptError::Kind::BadValue, "must be B, C or L"},
      {"NaN frequency", [&] { d.evaluation().inputGammas(badFrequencies.data(), out.data(), 2, 1); },
       ScriptError::Kind::BadValue, "frequency 1 is nan"},
      {"threads", [&] { d.evaluation().inputGammas(badFrequencies.data(), out.data(), 1, 2000); },
       ScriptError::Kind::BadValue, "0..1024"},
      {"copies", [&] { d.evaluation().toleranceYield({100}, Tolerances{}, 0, 2, 1); },
       ScriptError::Kind::BadValue, "copies must be"},
      {"a folder", [&] { ScriptDesign::readNetFile(folder.string()); }, ScriptError::Kind::File,
       "not a regular file"},
      {"no net file", [&] { ScriptDesign::readNetFile(plain.string()); }, ScriptError::Kind::BadValue,
       "not a net file of the workbench"},
      {"a write into nowhere", [&] { d.writeNetFile((folder / "no" / "1.vtr").string()); },
       ScriptError::Kind::File, "1.vtr"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // This records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": nothing refused";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.kind, c.kind) << c.what;
      // The expected message is only a part of the whole, which leaves room for paths and other
      // details around it.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
  EXPECT_EQ(d.netFileText(), before);  // a refused change changes nothing
}

}  // namespace
}  // namespace vtr
