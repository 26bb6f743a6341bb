// Writes the grid picture file vtr.pic: three pixel layers of the Smith
// chart, rasterised through the chart mapping.
//
//   layer 0, impedance grid:  circles r = 0 (the rim), 0.2, 0.5, 1, 2, 5;
//                             arcs x = +-0.2, +-0.5, +-1, +-2, +-5; the real axis
//                             (near G = 1 the r circles stop at |x| = 5 and
//                             the x arcs at r = 5, see impedanceGrid)
//   layer 1, admittance grid: the same for g and b (layer 0 mirrored about
//                             the imaginary axis)
//   layer 2, reflection grid: circles |G| = 0.2, 0.4, 0.6, 0.8 and radial
//                             lines every 30 degrees
//
// Every curve is sampled densely, clipped to |G| <= 1, rounded to pixels and
// thinned to a one-pixel 8-connected line; each layer lists each of its
// pixels once (a pixel listed twice would toggle itself off).
//
// File: byte 253, segment and offset (2 bytes each, unused), the data length
// (2 bytes, little-endian), then 3 x 10701 little-endian 16-bit words, one
// block per layer. Within a layer, word 1000 + r makes chart row r current
// and a word below 1000 is a screen column whose pixel is toggled in the
// current row (screen row r + 1). The words after a layer's pixels are row
// words, which toggle nothing.
//
// Usage: grid_picture_gen <output path>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.1415927;  // the program's stored value of pi

// Words per layer and the last word each layer may use (the walk's counts).
constexpr int kLayerWords = 10701;
constexpr std::array<int, 3> kLastWord = {10257, 10238, 6052};

// The chart mapping, as in chart/coordinate_map.h (kept here because this
// tool is built on its own): x = 232 Re + 234, y = -172 Im + 173.
double chartX(double re) { return 232 * re + 234; }
double chartY(double im) { return -172 * im + 173; }

struct Pixel {
  int x, y;  // chart coordinates
  bool operator<(const Pixel& o) const { return y != o.y ? y < o.y : x < o.x; }
  bool operator==(const Pixel& o) const { return x == o.x && y == o.y; }
};

using Layer = std::set<Pixel>;

// Nearest pixel, ties to even (the program's rounding).
Pixel pixelOf(double re, double im) {
  return Pixel{static_cast<int>(std::nearbyint(chartX(re))), static_cast<int>(std::nearbyint(chartY(im)))};
}

bool adjacent(const Pixel& a, const Pixel& b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// Normalised impedance of a gamma: z = (1 + G) / (1 - G), r + jx.
std::pair<double, double> impedanceOf(double re, double im) {
  const double d = (1 - re) * (1 - re) + im * im;
  if (d == 0) return {1e300, 0};
  return {(1 - (re * re + im * im)) / d, 2 * im / d};
}

using Keep = std::function<bool(double, double)>;
bool always(double, double) { return true; }

// Adds one curve G(t), t in [0, 1], keeping only the parts with |G| <= 1
// for which keep(G) holds. The samples lie far closer than a pixel, so
// consecutive pixels touch; a pixel whose neighbours in the sequence touch
// each other is a corner of the staircase and is dropped, which leaves a
// one-pixel line.
void addCurve(Layer& layer, const std::function<std::pair<double, double>(double)>& gamma,
              const Keep& keep = always) {
  constexpr int kSamples = 40000;
  std::vector<Pixel> run;
  auto flush = [&] {
    for (const Pixel& p : run) layer.insert(p);
    run.clear();
  };
  for (int i = 0; i <= kSamples; ++i) {
    const auto [re, im] = gamma(static_cast<double>(i) / kSamples);
    if (re * re + im * im > 1.0 || !keep(re, im)) {
      flush();
      continue;
    }
    const Pixel p = pixelOf(re, im);
    if (!run.empty() && run.back() == p) continue;
    while (run.size() >= 2 && adjacent(run[run.size() - 2], p)) run.pop_back();
    run.push_back(p);
  }
  flush();
}

// Circle in the gamma plane with centre (cu, cv) and radius rho.
void addCircle(Layer& layer, double cu, double cv, double rho, const Keep& keep = always) {
  addCurve(
      layer,
      [=](double t) {
        const double a = 2 * kPi * t;
        return std::pair{cu + rho * std::cos(a), cv + rho * std::sin(a)};
      },
      keep);
}

// Straight segment from (u0, v0) to (u1, v1).
void addSegment(Layer& layer, double u0, double v0, double u1, double v1) {
  addCurve(layer, [=](double t) { return std::pair{u0 + (u1 - u0) * t, v0 + (v1 - v0) * t}; });
}

constexpr std::array<double, 5> kGridValues = {0.2, 0.5, 1, 2, 5};

Layer impedanceGrid() {
  Layer layer;
  // Every curve runs to G = 1, where they would merge into a blot: the r
  // circles below 5 stop at |x| = 5 and the x arcs below 5 at r = 5, so that
  // only the rim, the r = 5 circle, the x = +-5 arcs and the real axis reach
  // that point.
  const double top = kGridValues.back();
  const double edge = top * (1 + 1e-9);
  const Keep withinX = [edge](double re, double im) { return std::fabs(impedanceOf(re, im).second) <= edge; };
  const Keep withinR = [edge](double re, double im) { return impedanceOf(re, im).first <= edge; };
  // Constant r: centre r/(r+1), radius 1/(r+1); r = 0 is the rim.
  addCircle(layer, 0, 0, 1);
  for (double r : kGridValues) addCircle(layer, r / (r + 1), 0, 1 / (r + 1), r < top ? withinX : always);
  // Constant x: centre (1, 1/x), radius 1/|x|; only the part inside the rim.
  for (double x : kGridValues) {
    addCircle(layer, 1, 1 / x, 1 / x, x < top ? withinR : always);
    addCircle(layer, 1, -1 / x, 1 / x, x < top ? withinR : always);
  }
  addSegment(layer, -1, 0, 1, 0);
  return layer;
}

// y = g + jb has the gamma of z mirrored about the imaginary axis: chart
// x becomes 468 - x (the centre column is 234).
Layer mirrored(const Layer& z) {
  Layer layer;
  for (const Pixel& p : z) layer.insert(Pixel{468 - p.x, p.y});
  return layer;
}

Layer reflectionGrid() {
  Layer layer;
  for (double m : {0.2, 0.4, 0.6, 0.8}) addCircle(layer, 0, 0, m);
  for (int deg = 0; deg < 360; deg += 30) {
    const double a = deg * kPi / 180;
    addSegment(layer, 0, 0, std::cos(a), std::sin(a));
  }
  return layer;
}

// The layer's words: a row word before each row's columns, then row words
// up to the end of the block. Returns false when the pixels do not fit in
// words 0..last.
bool encode(const Layer& layer, int last, std::vector<std::uint16_t>& words) {
  std::vector<std::uint16_t> block;
  int row = -1;
  for (const Pixel& p : layer) {  // ordered by row, then column
    if (p.y != row) {
      row = p.y;
      block.push_back(static_cast<std::uint16_t>(1000 + row));
    }
    block.push_back(static_cast<std::uint16_t>(p.x + 1));  // screen column
  }
  if (static_cast<int>(block.size()) > last + 1) {
    std::fprintf(stderr, "grid_picture_gen: layer needs %zu words, only %d available\n", block.size(),
                 last + 1);
    return false;
  }
  block.resize(kLayerWords, static_cast<std::uint16_t>(1000));
  words.insert(words.end(), block.begin(), block.end());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: grid_picture_gen <output path>\n");
    return 2;
  }
  const Layer z = impedanceGrid();
  const std::array<Layer, 3> layers = {z, mirrored(z), reflectionGrid()};

  std::vector<std::uint16_t> words;
  for (std::size_t k = 0; k < layers.size(); ++k) {
    for (const Pixel& p : layers[k]) {
      // Every pixel lies inside the chart viewport (470 x 348).
      if (p.x < 0 || p.x > 469 || p.y < 0 || p.y > 347) {
        std::fprintf(stderr, "grid_picture_gen: pixel (%d, %d) outside the chart\n", p.x, p.y);
        return 1;
      }
    }
    if (!encode(layers[k], kLastWord[k], words)) return 1;
  }

  const std::size_t length = words.size() * 2;  // 64206
  std::vector<unsigned char> bytes = {
      0xFD, 0, 0, 0, 0, static_cast<unsigned char>(length & 0xFF), static_cast<unsigned char>(length >> 8)};
  for (std::uint16_t w : words) {
    bytes.push_back(static_cast<unsigned char>(w & 0xFF));
    bytes.push_back(static_cast<unsigned char>(w >> 8));
  }
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "grid_picture_gen: cannot write %s\n", argv[1]);
    return 1;
  }
  for (std::size_t k = 0; k < layers.size(); ++k) std::printf("layer %zu: %zu pixels\n", k, layers[k].size());
  return 0;
}
