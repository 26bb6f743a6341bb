// Fuzzes the net file reader and writer together: whatever a file holds,
// what the program saves after loading it is a file of 127 CR LF lines that
// loads back to the same fields, so a second save gives the same bytes
// (load, save, load, save). Inputs whose first line is not the signature
// get it put first, so every input reaches the fields. The strict read of
// the tools fills the same fields and takes every saved file; the tools'
// reading of the format's record alone (rf/net_file_format.h) gives the
// same file and a design that evaluates as the program's, bit for bit.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_program.h"
#include "io/net_file.h"
#include "rf/net_file_format.h"
#include "state/design_mapping.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vtr;
  std::string text(reinterpret_cast<const char*>(data), size);
  const std::string signature = kNetSignature;
  if (text.rfind(signature + "\n", 0) != 0 && text.rfind(signature + "\r\n", 0) != 0)
    text = signature + "\r\n" + text;
  auto first = std::make_unique<ProgramState>();
  first->netSignature = kNetSignature;
  if (!parseNetFile(text, *first)) fuzz::fail("a file with the signature was refused");
  const std::string saved = formatNetFile(*first);
  std::size_t crlf = 0;
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i] == '\n' && (i == 0 || saved[i - 1] != '\r')) fuzz::fail("a line end without CR");
    if (saved[i] == '\n') ++crlf;
  }
  if (crlf != 127) fuzz::fail("a saved file of " + std::to_string(crlf) + " lines");
  auto second = std::make_unique<ProgramState>();
  second->netSignature = kNetSignature;
  NetFileProblem strictSaved;
  if (!parseNetFile(saved, *second, &strictSaved)) fuzz::fail("a saved file was refused");
  // The tools' strict read takes every file the writer makes, and fills the
  // fields of any file as the program does.
  if (strictSaved.line != 0) fuzz::fail("the strict read refuses a saved file: " + strictSaved.why);
  auto strict = std::make_unique<ProgramState>();
  strict->netSignature = kNetSignature;
  NetFileProblem problem;
  parseNetFile(text, *strict, &problem);
  if (formatNetFile(*strict) != saved) fuzz::fail("the strict read fills other fields");
  if (formatNetFile(*second) != saved) fuzz::fail("a saved file does not read back to the same fields");

  // The record over a new network's start values, as vtr-eval and the
  // Python module read a file.
  NetFileLines lines;
  lines.feed(text);
  lines.finish();
  NetFileRecord record;
  NetFileProblem recordProblem;
  readNetFileRecord(lines, record, &recordProblem);
  if (recordProblem.line != problem.line || recordProblem.why != problem.why)
    fuzz::fail("the record's strict read names another problem");
  NetFileRecord written = record;
  writeLoadStartAsFixed(written, 0);
  if (netFileText(kNetSignature, written) != saved) fuzz::fail("the record writes another file");
  const Design design = designOfLines(record, Design{});
  first->gammaRe = first->nodeGamma[0][0];  // as after ctrl-R
  first->gammaIm = first->nodeGamma[0][1];
  const double f0 = design.f0Mhz;
  if (f0 > 0 && f0 < 1e12) {
    const Complex a = chainInputGamma(chainModel(design), f0), b = chainInputGamma(chainModel(*first), f0);
    if (std::memcmp(&a, &b, sizeof a) != 0) fuzz::fail("the record's design evaluates otherwise");
  }
  return 0;
}
