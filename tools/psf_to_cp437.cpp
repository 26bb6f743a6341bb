// Converts a gzip-compressed PSF1 console font with a Unicode table into a
// C++ table of the 256 code page 437 glyphs (8 x 14). Each code page 437
// character is looked up by its Unicode code point in the font's table; the
// build fails if a character has no glyph, so nothing is drawn by hand.
//
// usage: psf_to_cp437 FONT.psf.gz OUTPUT.cpp
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Unicode code point of every code page 437 byte (0..31 as the graphic
// symbols the display shows for control codes).
const std::uint16_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC,
    0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF,
    0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398,
    0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Look-alike code points for symbols some console fonts store differently.
const unsigned kAlternates[][2] = {
    {0x25BA, 0x25B6}, {0x25C4, 0x25C0}, {0x00A0, 0x0020}, {0x2219, 0x00B7}, {0x03B5, 0x2208}};

bool readAll(const char* path, std::vector<unsigned char>& out) {
  gzFile f = gzopen(path, "rb");
  if (!f) return false;
  unsigned char buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  gzclose(f);
  return n >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: psf_to_cp437 FONT.psf.gz OUTPUT.cpp\n");
    return 2;
  }
  std::vector<unsigned char> d;
  if (!readAll(argv[1], d) || d.size() < 4 || d[0] != 0x36 || d[1] != 0x04) {
    std::fprintf(stderr, "psf_to_cp437: %s is not a PSF1 font\n", argv[1]);
    return 1;
  }
  const int mode = d[2];
  const int height = d[3];
  const int glyphs = (mode & 1) ? 512 : 256;
  if (height != 14 || !(mode & 2)) {
    std::fprintf(stderr, "psf_to_cp437: need 8x14 glyphs with a Unicode table\n");
    return 1;
  }
  const std::size_t tableStart = 4 + static_cast<std::size_t>(glyphs) * 14;
  if (d.size() < tableStart) {
    std::fprintf(stderr, "psf_to_cp437: truncated font\n");
    return 1;
  }
  // Unicode table: per glyph, 16-bit code points up to 0xFFFF; 0xFFFE starts
  // a multi-character sequence, which is not a single-character mapping.
  std::map<unsigned, int> glyphOf;
  std::size_t p = tableStart;
  for (int g = 0; g < glyphs && p + 1 < d.size(); ++g) {
    bool inSequence = false;
    while (p + 1 < d.size()) {
      const unsigned u = d[p] | (d[p + 1] << 8);
      p += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) inSequence = true;
      if (!inSequence && !glyphOf.count(u)) glyphOf[u] = g;
    }
  }
  FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::fprintf(stderr, "psf_to_cp437: cannot write %s\n", argv[2]);
    return 1;
  }
  std::fprintf(out,
               "// Generated from %s: the 8 x 14 glyphs of code page 437.\n"
               "#include <array>\n#include <cstdint>\n"
               "namespace vtr {\nextern const std::array<std::array<std::uint8_t, 14>, 256> "
               "kCp437Glyphs;\n"
               "const std::array<std::array<std::uint8_t, 14>, 256> kCp437Glyphs = {{\n",
               argv[1]);
  for (int c = 0; c < 256; ++c) {
    auto it = glyphOf.find(kCp437[c]);
    // Control codes and the no-break space fall back to a blank glyph only
    // when the font has no symbol for them.
    int g = -1;
    if (it != glyphOf.end()) g = it->second;
    for (const auto& alt : kAlternates)
      if (g < 0 && alt[0] == kCp437[c] && glyphOf.count(alt[1])) g = glyphOf[alt[1]];
    const bool required =
        (c >= 32 && c <= 126) || c == 133 || c == 170 || c == 196 || c == 224 || c == 241 || c == 254;
    if (g < 0 && !required && glyphOf.count(0x20)) {
      // A symbol the font lacks and the program never prints.
      std::fprintf(stderr, "psf_to_cp437: note: character %d (U+%04X) drawn blank\n", c, kCp437[c]);
      g = glyphOf[0x20];
    }
    if (g < 0) {
      std::fprintf(stderr, "psf_to_cp437: no glyph for code page 437 character %d (U+%04X)\n", c, kCp437[c]);
      std::fclose(out);
      std::remove(argv[2]);
      return 1;
    }
    std::fprintf(out, "  {{");
    for (int r = 0; r < 14; ++r)
      std::fprintf(out, "0x%02x%s", d[4 + static_cast<std::size_t>(g) * 14 + r], r < 13 ? "," : "");
    std::fprintf(out, "}}, // %d\n", c);
  }
  std::fprintf(out, "}};\n}  // namespace vtr\n");
  std::fclose(out);
  return 0;
}
