// The JSON state dump and the PNG of the screen written by vtr-replay.
#include "app/state_dump.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../core/scratch_dir.h"
#include "platform/cp437_text.h"
#include "platform/png/png_writer.h"

namespace vtr {
namespace {

using nlohmann::json;

// The state's fields, written out here rather than taken from visitFields,
// so that a field left out of visitFields (or dumped under another name)
// fails; the dump adds the beeps, the palette, the screen text and the
// program's pi (piConst, twoPi).
TEST(StateDump, EveryFieldUnderItsName) {
  // The message texts stand at the top level beside the state's own fields, although they live in
  // st.messages, whereas PointQuantities is one key with an object under it. A new field in the
  // state has to be added here by hand as well.
  const std::set<std::string> kFields = {"PointQuantities",
                                         "answerKey",
                                         "arcPixels",
                                         "auxText0",
                                         "auxText1",
                                         "auxText2",
                                         "bitWeight",
                                         "boxMarker",
                                         "calcA1",
                                         "calcA2",
                                         "calcAngDeg",
                                         "calcB1",
                                         "calcB2",
                                         "calcField",
                                         "calcIm",
                                         "calcMag",
                                         "calcModeA",
                                         "calcModeB",
                                         "calcOp",
                                         "calcRe",
                                         "circCenIm",
                                         "circCenRe",
                                         "circCenX",
                                         "circCenY",
                                         "circPoints",
                                         "circRadius",
                                         "circleState",
                                         "cursorMoved",
                                         "cursorX",
                                         "cursorY",
                                         "dataPath",
                                         "dotGreen",
                                         "dotLightGreen",
                                         "dotWhite",
                                         "dotYellow",
                                         "elemAux",
                                         "elemCount",
                                         "elemData",
                                         "endPixX",
                                         "endPixY",
                                         "entryCol0",
                                         "entryColMax",
                                         "entryRow",
                                         "entryText",
                                         "entryValue",
                                         "evalFrom",
                                         "evalTo",
                                         "f0Mhz",
                                         "fkeyBusy",
                                         "fullEvalFlag",
                                         "gammaIm",
                                         "gammaRe",
                                         "gammaReadoutMode",
                                         "gridPicture",
                                         "gridWords",
                                         "hcBig",
                                         "kElem",
                                         "keyScan",
                                         "keyText",
                                         "labelQ05",
                                         "labelQ1",
                                         "labelQ2",
                                         "labelQ5",
                                         "langCode",
                                         "legendQ",
                                         "legendR",
                                         "legendY",
                                         "legendZ",
                                         "lightSpeed",
                                         "lnToDb",
                                         "loadRows",
                                         "loadTable",
                                         "markCount",
                                         "markList",
                                         "markX",
                                         "markY",
                                         "mcSaveAux",
                                         "mcSaveData",
                                         "mouseButtons",
                                         "mouseDx",
                                         "mouseDy",
                                         "msgAttenuation",
                                         "msgAutotuning",
                                         "msgBufferFull",
                                         "msgConfirmY",
                                         "msgErrorBanner",
                                         "msgEscQuit",
                                         "msgFileNotFound",
                                         "msgFreqStep",
                                         "msgLineImpedance",
                                         "msgListHeader",
                                         "msgLoadNet",
                                         "msgPleaseWait",
                                         "msgPointsPerArc",
                                         "msgPressKey",
                                         "msgPressKeyExit",
                                         "msgPrinterMenu",
                                         "msgQuitHelp",
                                         "msgReactance",
                                         "msgReflCoeff",
                                         "msgSaveNet",
                                         "msgSizeMenu",
                                         "msgSpeedFactor",
                                         "msgStartFreq",
                                         "msgStepsPerMarker",
                                         "msgStopFreq",
                                         "msgSwr",
                                         "msgTolC",
                                         "msgTolL",
                                         "msgTolN",
                                         "msgTolTImpedance",
                                         "msgTolTLength",
                                         "msgTolZ",
                                         "msgValuePrompt",
                                         "msgZsFormMenu",
                                         "netSignature",
                                         "noAutoCount",
                                         "noAutoFlag",
                                         "nodeGamma",
                                         "outGamma",
                                         "outsideNoteUnder",
                                         "palGridQ",
                                         "palGridR",
                                         "palGridY",
                                         "palGridZ",
                                         "printerCommandConfirmed",
                                         "printerCommandTrusted",
                                         "printerDestination",
                                         "promptSaved",
                                         "ptsPerArcDrawn",
                                         "ptsPerArcNew",
                                         "ptsPerArcSet",
                                         "qCurveY",
                                         "qPenalty",
                                         "qWeight",
                                         "radToDeg",
                                         "randomState",
                                         "reevalPending",
                                         "schemSave",
                                         "screenSave1",
                                         "screenSave2",
                                         "screenSave3",
                                         "selElem",
                                         "selPointMode",
                                         "startReactance",
                                         "startSusceptance",
                                         "statusSave",
                                         "tuneLowest",
                                         "tuneStep",
                                         "tuneStepSaved",
                                         "typematicExit",
                                         "typematicStart",
                                         "z0Ohm",
                                         "zReadoutMode",
                                         "zsForm",
                                         "zsGammaDeg",
                                         "zsGammaMag",
                                         "zsMode",
                                         "zsShow1",
                                         "zsShow2",
                                         "zsTableX",
                                         "zsUnit",
                                         "zsValue1",
                                         "zsValue2"};
  ProgramState st;
  HeadlessPlatform io;
  const json d = dumpState(st, io);
  std::set<std::string> dumped;
  for (const auto& item : d.items()) dumped.insert(item.key());
  // erase returns how many keys it removed, so this line both proves that each extra is in the
  // dump and takes it out before the comparison with kFields.
  for (const char* extra : {"beeps", "palette", "screenText", "piConst", "twoPi"})
    EXPECT_EQ(dumped.erase(extra), 1u) << extra;
  std::vector<std::string> missing, unexpected;
  // The difference is taken in both directions, since one alone would miss either a dropped field
  // or a surplus one. set_difference needs sorted input, which std::set provides. A renamed field
  // shows up in both lists, under its old name in one and its new name in the other.
  std::set_difference(kFields.begin(), kFields.end(), dumped.begin(), dumped.end(),
                      std::back_inserter(missing));
  std::set_difference(dumped.begin(), dumped.end(), kFields.begin(), kFields.end(),
                      std::back_inserter(unexpected));
  EXPECT_TRUE(missing.empty()) << "not in the dump: " << testing::PrintToString(missing);
  EXPECT_TRUE(unexpected.empty()) << "not in this list: " << testing::PrintToString(unexpected);
}

TEST(StateDump, TablesAreRowsOfColumnsAsTheProgramNumbersThem) {
  ProgramState st;
  HeadlessPlatform io;
  st.elemCount = 2;
  // The first index is the row and the second the element: point n has its x in row 2n and its y
  // in row 2n + 1, so point 5 fills rows 10 and 11. The dump must keep this order and not
  // transpose the table.
  st.arcPixels[2 * 5][3] = 123.5;      // x of point 5 of element 3
  st.arcPixels[2 * 5 + 1][3] = 45.25;  // its y
  st.nodeGamma[1][0] = 0.1 + 0.2;      // not a short decimal: must read back exactly
  st.nodeGamma[1][1] = -1.0 / 3.0;
  st.outGamma = {0.5, -0.25};
  st.noAutoFlag[8] = 1;
  st.tuneStep = 1000;
  st.pointQuantities.swr = 2.5;
  const json d = dumpState(st, io);
  EXPECT_EQ(d["elemCount"], 2);
  // The sizes are asserted before the elements are read, because operator[] on a const json does
  // not check the index.
  ASSERT_EQ(d["arcPixels"].size(), 211u);
  ASSERT_EQ(d["arcPixels"][0].size(), 11u);
  EXPECT_EQ(d["arcPixels"][10][3], 123.5);
  EXPECT_EQ(d["arcPixels"][11][3], 45.25);
  ASSERT_EQ(d["elemData"].size(), 11u);
  EXPECT_EQ(d["elemData"][0].size(), 6u);
  // Row 0 is dumped as well, so indices in the JSON equal those in the program, and index 8 is the
  // last of nine.
  EXPECT_EQ(d["noAutoFlag"].size(), 9u);
  EXPECT_EQ(d["noAutoFlag"][8], 1);
  // Comparing with 1000 would not be enough, since the JSON library treats 1000 and 1000.0 as
  // equal; the type has to be asked for separately.
  EXPECT_TRUE(d["tuneStep"].is_number_integer());
  EXPECT_EQ(d["outGamma"], json::array({0.5, -0.25}));
  EXPECT_EQ(d["PointQuantities"]["swr"], 2.5);
  EXPECT_EQ(d["PointQuantities"].size(), 16u);
  // Numbers round-trip through the text form.
  const json back = json::parse(formatStateDump(d));
  // Exact equality is intended: 0.1 + 0.2 is 0.30000000000000004, and a writer that rounded to
  // fewer digits would read back as 0.3 and fail here.
  EXPECT_EQ(back["nodeGamma"][1][0].get<double>(), 0.1 + 0.2);
  EXPECT_EQ(back["nodeGamma"][1][1].get<double>(), -1.0 / 3.0);
  // Covers every field at once, so formatStateDump may change the layout of the text but not a
  // value in it.
  EXPECT_EQ(back, d);
}

TEST(StateDump, MarkListHoldsOnlyTheMarksInUse) {
  ProgramState st;
  HeadlessPlatform io;
  // With no marks the field is an empty array, not null, so a reader can loop over it without a
  // special case.
  EXPECT_EQ(dumpState(st, io)["markList"], json::array());
  st.markList[0] = {10, 20};
  st.markList[1] = {-3, 7};
  // This row is filled but lies beyond markCount, so it must not appear in the dump.
  st.markList[2] = {99, 99};
  st.markCount = 2;
  EXPECT_EQ(dumpState(st, io)["markList"], json::parse("[[10, 20], [-3, 7]]"));
  st.markCount = 1e9;  // out of range: no rows rather than past the table
  EXPECT_EQ(dumpState(st, io)["markList"].size(), 0u);
}

TEST(StateDump, TextIsUtf8FromCodePage437) {
  ProgramState st;
  HeadlessPlatform io;
  st.messages.msgSpeedFactor = "Fattore di velocit\x85";
  // The length is given because the text starts with a NUL; built from the bare literal, the
  // string would be empty.
  st.keyText = std::string("\0H", 2);
  // In code page 437, 0xF1 is the plus-minus sign and 0xE0 is alpha.
  st.zsForm = "\xf1\xe0";
  // printText counts from 1 while the JSON arrays count from 0, so row 21 is found at index 20 and
  // column 60 comes after 59 blanks. The text takes 17 cells, which leaves 4 blanks to fill the
  // row of 80.
  io.display().printText(21, 60, "start\xaa    cursor\xc4", 15);
  // The last cell of the screen: writing there must neither scroll the screen nor wrap, which the
  // checks of rows 21 and 1 below would show.
  io.display().printText(25, 80, "\xfe", 15);
  io.beep();
  io.display().setPalette(1, 9);
  const json d = dumpState(st, io);
  EXPECT_EQ(d["msgSpeedFactor"], "Fattore di velocità");
  EXPECT_EQ(d["keyText"], std::string("\0H", 2));  // control codes stay control codes
  EXPECT_EQ(d["zsForm"], "±α");
  ASSERT_EQ(d["screenText"].size(), 25u);
  EXPECT_EQ(d["screenText"][20], std::string(59, ' ') + "start¬    cursor─" + std::string(4, ' '));
  // substr counts bytes, not columns. Offset 79 is column 80 only because the 79 cells before it
  // are blanks of one byte each; after a line-drawing character the two would differ.
  EXPECT_EQ(d["screenText"][24].get<std::string>().substr(79), "■");
  EXPECT_EQ(d["screenText"][0], std::string(80, ' '));
  EXPECT_EQ(d["beeps"], 1);
  // Entry 1 shows the change made above, entry 14 the value it has from the start, so the dump
  // reports the palette in force and not a fixed table.
  EXPECT_EQ(d["palette"][1], 9);
  EXPECT_EQ(d["palette"][14], 62);
  // The text form keeps one screen row per line and parses as JSON.
  const std::string text = formatStateDump(d);
  // Looks for a line break, an indent of four blanks and the opening quote, so it fails if the
  // rows are run together on one line. The parse below makes sure that this layout is still valid
  // JSON with the same rows.
  EXPECT_NE(text.find("\n    \"" + std::string(59, ' ') + "start¬"), std::string::npos);
  EXPECT_EQ(json::parse(text)["screenText"], d["screenText"]);
}

TEST(Cp437Text, ControlCodesAsSymbolsOnlyForTheScreen) {
  // With true, bytes that are control codes or lie outside ASCII become the glyphs the screen
  // shows: 0x01 the smiling face, 0x7F the house, 0xFF the no-break space. With false, as for key
  // texts, 0x01 and 0x7F pass through as they are.
  EXPECT_EQ(cp437ToUtf8("A\x01\x7f\xff", true), "A☺⌂\u00a0");
  EXPECT_EQ(cp437ToUtf8("A\x01\x7f", false), "A\x01\x7f");
  // A NUL cell shows as a blank. The explicit length of 1 is needed, since a view made from the
  // literal alone would be empty.
  EXPECT_EQ(cp437ToUtf8(std::string_view("\0", 1), true), " ");
  EXPECT_EQ(cp437Glyph(196), U'─');
}

// Reads a PNG back with libpng: width, height and RGB rows.
struct ReadPng {
  // These defaults are also the answer for a file that could not be read: a width of 0 and a
  // colour type of -1, which libpng does not use, fail the caller's assertions.
  png_uint_32 width = 0, height = 0;
  int colourType = -1, depth = 0;
  std::vector<std::vector<png_byte>> rows;
};

ReadPng readPng(const std::string& path) {
  ReadPng out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  // The three null pointers select libpng's own error handling, which reports an error by a
  // longjmp to the point set by setjmp below.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> ptrs;  // before setjmp: a longjmp skips no destructor
  // setjmp returns 0 on the first pass and non-zero when libpng jumps back after an error. That
  // branch frees the read structures, closes the file and returns a fresh ReadPng, so half-read
  // rows never reach the caller.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ReadPng{};
  }
  png_init_io(png, f);
  // The header must be read before the size, colour type and row length can be asked for.
  png_read_info(png, info);
  out.width = png_get_image_width(png, info);
  out.height = png_get_image_height(png, info);
  out.colourType = png_get_color_type(png, info);
  out.depth = png_get_bit_depth(png, info);
  // No conversion is requested, so the row length is that of the file: 3 bytes a pixel for 8-bit
  // RGB, or 1920 for a width of 640.
  out.rows.assign(out.height, std::vector<png_byte>(png_get_rowbytes(png, info)));
  // The pointers are collected once all rows have their final size; resizing rows afterwards would
  // leave them dangling.
  for (auto& r : out.rows) ptrs.push_back(r.data());
  png_read_image(png, ptrs.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return out;
}

TEST(PngWriter, ScreenPixelsInThePaletteColours) {
  Framebuffer fb;
  fb.rectOutline(0, 0, 471, 349, 14);  // start colour 62
  fb.setPixel(100, 200, 1);
  // The pixel was drawn before this call and yet must come out in the new colour: the framebuffer
  // holds colour numbers, and the palette is applied only when the picture is written.
  fb.setPalette(1, 9);  // later palette changes count
  fb.setPixel(639, 349, 15);
  const std::string path = test::testScratchRoot().string() + "/png_writer_test.png";
  std::string error;
  ASSERT_TRUE(writePng(fb, path, &error)) << error;
  const ReadPng img = readPng(path);
  // The size and format are asserted because the rgb lambda indexes the rows without a check and
  // counts on 3 bytes a pixel.
  ASSERT_EQ(img.width, 640u);
  ASSERT_EQ(img.height, 350u);
  ASSERT_EQ(img.colourType, PNG_COLOR_TYPE_RGB);
  ASSERT_EQ(img.depth, 8);
  auto rgb = [&img](int x, int y) {
    const auto& r = img.rows[static_cast<std::size_t>(y)];
    const auto i = static_cast<std::size_t>(3 * x);
    return std::vector<int>{r[i], r[i + 1], r[i + 2]};
  };
  // In the EGA palette coding, bits 2, 1 and 0 add 170 to red, green and blue, and bits 5, 4 and 3
  // add 85. The value 62 is 111110 in binary, so red and green reach 255 and blue gets only 85.
  EXPECT_EQ(rgb(0, 0), (std::vector<int>{255, 255, 85}));
  EXPECT_EQ(rgb(471, 349), (std::vector<int>{255, 255, 85}));
  // Palette value 9 is 001001 in binary: both blue bits are set, giving 170 + 85 = 255, and red
  // and green stay at 0.
  EXPECT_EQ(rgb(100, 200), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(rgb(639, 349), (std::vector<int>{255, 255, 255}));
  // A pixel that was never drawn, inside the outline, is black: rectOutline does not fill.
  EXPECT_EQ(rgb(300, 100), (std::vector<int>{0, 0, 0}));
  // The same bytes as screenRgb.
  const std::vector<std::uint8_t> mem = screenRgb(fb);
  // The buffer runs row by row without padding, so pixel (100,200) starts at byte (200 * 640 +
  // 100) * 3 = 384300. The sample points include the first and last pixel of the screen, where a
  // wrong row length would show.
  for (int y : {0, 200, 349})
    for (int x : {0, 100, 471, 639})
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(mem[static_cast<std::size_t>((y * 640 + x) * 3 + c)],
                  rgb(x, y)[static_cast<std::size_t>(c)]);
  std::remove(path.c_str());
  // A file that cannot be created is reported.
  EXPECT_FALSE(writePng(fb, "/nonexistent-dir/x.png", &error));
  // The message has to name the path, so that a user of the tool can see which file failed.
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

}  // namespace
}  // namespace vtr
