// The byte streams of a printer job: the element listing printed before
// every screen picture, and the screen picture in Epson 9-pin graphics
// (ESC/P) or HP laser raster graphics (PCL). Every pixel whose colour is not
// 0 prints as a black dot.
#pragma once

#include <string>

#include "platform/framebuffer.h"
#include "state/program_state.h"

namespace vtr {

// Header of the listing.
inline constexpr const char* kListingHeader = "elem    conn.     val         Zt/x        a          v";

// The printout of the network: an empty line, the header, one line per
// element (kind, connection, value; Z adds the reactance, T the line
// impedance, attenuation and velocity factor), an empty line and the
// f0 / Z0 line; lines ended by CR LF. Each printed number whose plain text
// holds a 9 at position 6 is raised by 1.0002 first (the tables are left
// as they are).
std::string schematicListing(const ProgramState& st);

// Epson: ESC w 1 CR LF, ESC 3 24, then 44 bands of 8 screen rows (the last
// reaching rows 344..351), each ESC Z 128 7 and 640 column bytes sent three
// times each (1920 columns at 240 dpi; top row = most significant bit),
// then LF CR; at the end FF, ESC w 1 CR LF, ESC 3 36. Reads the whole
// screen (not the viewport).
std::string epsonPicture(const Framebuffer& fb);

// Bytes per raster row of the laser picture.
inline constexpr int kLaserSmallBytes = 160;  // the whole width, 300 dpi
inline constexpr int kLaserBigBytes = 118;    // the chart area (pixels 0..471), 150 dpi

// Repeat count of screen row y in the laser picture: 2, plus 1 if y is
// even, plus 1 if y is a multiple of 7 (2.64 raster rows per screen row on
// average, which keeps the picture's aspect ratio).
int laserRowRepeats(int y);

// PCL: ESC *t300R (and ESC *t150R when big), ESC &a1C, ESC &k1H, ESC *r1A,
// each screen row repeated laserRowRepeats(y) times as ESC *b<n>W and its
// raster bytes (each screen pixel two dots, the leftmost of four pixels in
// the two most significant bits), ESC *rB, ESC E. Marks each row's progress
// in pixel (471, y) in colour 12 before the row is read, and draws the
// frame edge (471,0)-(471,349) back in colour 14 at the end. Leaves the
// viewport as the whole screen.
std::string laserPicture(Framebuffer& fb, bool big);

}  // namespace vtr
