// PNG output of the screen through libpng.
#include "platform/png/png_writer.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/atomic_file.h"

namespace vtr {

namespace {

// libpng's output: the bytes appended to a string in memory; the file is
// written whole by the file writer afterwards.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

// The libpng part. libpng reports errors by longjmp, so this function holds
// no object with a destructor: everything it needs is prepared by the caller.
bool writeRows(std::string* out, png_bytep* rows, png_uint_32 width, png_uint_32 height,
               const char** failure) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) {
    *failure = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    *failure = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *failure = "libpng could not write the image";
    return false;
  }
  png_set_write_fn(png, out, appendBytes, noFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> screenRgb(const Framebuffer& fb) {
  std::array<Rgb, 16> colours{};
  for (int a = 0; a < 16; ++a) colours[static_cast<std::size_t>(a)] = displayColourRgb(fb.palette(a));
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(kScreenWidth * kScreenHeight * 3));
  const std::uint8_t* attr = fb.attributes();
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    const Rgb& c = colours[attr[i] & 15u];
    rgb.push_back(c.r);
    rgb.push_back(c.g);
    rgb.push_back(c.b);
  }
  return rgb;
}

bool isValidLayout(const PngLayout& l) {
  const bool rect = l.x >= 0 && l.y >= 0 && l.width >= 1 && l.height >= 1 && l.width <= kScreenWidth - l.x &&
                    l.height <= kScreenHeight - l.y;
  auto side = [](int s) { return s >= 0 && s <= kMaxPngSide; };
  return rect && side(l.outWidth) && side(l.outHeight);
}

std::vector<std::uint8_t> layoutRgb(const Framebuffer& fb, const PngLayout& l, int& outWidth,
                                    int& outHeight) {
  outWidth = 0;
  outHeight = 0;
  if (!isValidLayout(l)) return {};
  const int w = l.outWidth > 0 ? l.outWidth : l.width;
  const int h = l.outHeight > 0 ? l.outHeight : l.height;
  const std::vector<std::uint8_t> screen = screenRgb(fb);
  // The screen pixels behind output pixel u of an axis, [first, last):
  // enlarging, the one under its centre, offset + floor((u + 1/2) * from / to)
  // (nearest neighbour, so every screen pixel stays a sharp block);
  // shrinking, all the pixels it covers, averaged (thin grid lines survive).
  auto span = [](int u, int offset, int from, int to, int& first, int& last) {
    const long long uu = u, f = from, t = to;
    if (to >= from) {
      first = offset + static_cast<int>((2 * uu + 1) * f / (2 * t));
      last = first + 1;
    } else {
      first = offset + static_cast<int>(uu * f / t);
      last = offset + static_cast<int>((uu + 1) * f / t);
    }
  };
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  for (int v = 0; v < h; ++v) {
    int y0 = 0, y1 = 0;
    span(v, l.y, l.height, h, y0, y1);
    for (int u = 0; u < w; ++u) {
      int x0 = 0, x1 = 0;
      span(u, l.x, l.width, w, x0, x1);
      unsigned sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          for (std::size_t c = 0; c < 3; ++c)
            sum[c] +=
                screen[(static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)) * 3 + c];
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      for (unsigned c : sum) rgb.push_back(static_cast<std::uint8_t>((c + n / 2) / n));
    }
  }
  outWidth = w;
  outHeight = h;
  return rgb;
}

bool writePng(const Framebuffer& fb, const std::string& path, std::string* error) {
  return writePng(fb, path, PngLayout{}, error);
}

namespace {

// The PNG file of a layout's image in `bytes`; false with a reason (naming
// `path`) in `error` when there is none.
bool encodeImage(const Framebuffer& fb, const std::string& path, const PngLayout& layout, std::string& bytes,
                 std::string* error) {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb = layoutRgb(fb, layout, width, height);
  if (rgb.empty()) {
    if (error) *error = path + ": the picture size or screen rectangle is out of range";
    return false;
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] =
        rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
  const char* failure = nullptr;
  if (!writeRows(&bytes, rows.data(), static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 &failure)) {
    if (error) *error = path + ": " + (failure ? failure : "cannot form the picture");
    return false;
  }
  return true;
}

constexpr int kMaxScreenshot = 9999;

// The number of a screenshot's file name ("screen-0042.png": 42), 0 for any
// other name.
int screenshotNumber(const std::string& name) {
  if (name.size() != 15 || name.compare(0, 7, "screen-") != 0 || name.compare(11, 4, ".png") != 0) return 0;
  int n = 0;
  for (std::size_t i = 7; i < 11; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

std::string screenshotPath(const std::string& dir, int n) {
  char name[32];  // room for any int, though n is 1..9999
  std::snprintf(name, sizeof name, "screen-%04d.png", n);
  return (std::filesystem::path(dir) / name).string();
}

}  // namespace

bool writePng(const Framebuffer& fb, const std::string& path, const PngLayout& layout, std::string* error) {
  std::string bytes, why;
  if (!encodeImage(fb, path, layout, bytes, error)) return false;
  if (writeFileAtomically(path, bytes, why)) return true;
  if (error) *error = path + ": " + why;
  return false;
}

std::string writeNewScreenshot(const Framebuffer& fb, const std::string& dir, std::string* error) {
  namespace fs = std::filesystem;
  int highest = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    highest = std::max(highest, screenshotNumber(it->path().filename().string()));
  if (ec) {
    if (error) *error = "cannot read the directory " + dir + ": " + ec.message();
    return {};
  }
  std::string bytes;
  if (!encodeImage(fb, screenshotPath(dir, highest < kMaxScreenshot ? highest + 1 : 1), PngLayout{}, bytes,
                   error))
    return {};
  // Above the highest first; once that is 9999, any gap from the start.
  int pass = 0, n = highest;
  const auto nextName = [&]() -> std::string {
    if (++n > kMaxScreenshot && pass++ == 0) n = 1;
    return n <= kMaxScreenshot ? screenshotPath(dir, n) : std::string();
  };
  std::string why;
  const std::string path = writeFileUnderFreeName(nextName, bytes, why);
  if (!path.empty()) return path;
  if (error)
    *error = why == kNameTaken ? dir + ": screenshots 0001 to 9999 all exist"
                               : screenshotPath(dir, n) + ": " + why;
  return {};
}

}  // namespace vtr
