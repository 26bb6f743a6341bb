// PNG output of the screen through libpng.
#include "platform/headless/png_writer.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>

namespace vtr {

namespace {

// The libpng part. libpng reports errors by longjmp, so this function holds
// no object with a destructor: everything it needs is prepared by the caller.
bool writeRows(std::FILE* f, png_bytep* rows, const char** failure) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) {
    *failure = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    // Only the write struct exists at this point, so there is no info struct to release.
    png_destroy_write_struct(&png, nullptr);
    *failure = "out of memory";
    return false;
  }
  // Returns 0 when first called; an error in a libpng call below jumps back here with a nonzero
  // value. Neither png nor info is changed after this point, so both can still be released.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *failure = "libpng could not write the image";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  // Frees libpng's structs only; the caller still owns f and closes it.
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> screenRgb(const Framebuffer& fb) {
  std::array<Rgb, 16> colours{};
  // The palette is resolved once into 16 colours, so the loop over 224000 pixels needs just a
  // table lookup for each.
  for (int a = 0; a < 16; ++a) colours[static_cast<std::size_t>(a)] = displayColourRgb(fb.palette(a));
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(kScreenWidth * kScreenHeight * 3));
  const std::uint8_t* attr = fb.attributes();
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    // The mask keeps the index within the 16 entries whatever the upper bits of the byte hold.
    const Rgb& c = colours[attr[i] & 15u];
    rgb.push_back(c.r);
    rgb.push_back(c.g);
    rgb.push_back(c.b);
  }
  return rgb;
}

bool writePng(const Framebuffer& fb, const std::string& path, std::string* error) {
  std::vector<std::uint8_t> rgb = screenRgb(fb);
  // The row pointers lead into rgb, which must stay alive and unresized until writeRows returns.
  // Row 2 starts at byte 2 * 640 * 3 = 3840.
  std::vector<png_bytep> rows(kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y)
    rows[static_cast<std::size_t>(y)] = rgb.data() + static_cast<std::size_t>(y) * kScreenWidth * 3;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot open " + path + " for writing";
    return false;
  }
  const char* failure = nullptr;
  const bool written = writeRows(f, rows.data(), &failure);
  // Closes the file whether or not the rows were written. Buffered bytes may reach the disk only
  // here, so a failed close counts as a failed write; failure is then still null and the text
  // becomes "write error".
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    if (error) *error = path + ": " + (failure ? failure : "write error");
    return false;
  }
  return true;
}

}  // namespace vtr
