// The picture: the framebuffer drawn into the window at 4:3, full screen
// and screenshots.
#include "platform/sdl2/sdl_platform.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/png/png_writer.h"

namespace vtr {

namespace {

constexpr int kPictureAspectW = 4;  // the 640 x 350 picture is shown at 4:3
constexpr int kPictureAspectH = 3;

}  // namespace

void SdlPlatform::pictureRect(int outW, int outH, int& x, int& y, int& w, int& h) const {
  // The largest 4:3 rectangle inside the window, centred.
  if (static_cast<long>(outW) * kPictureAspectH > static_cast<long>(outH) * kPictureAspectW) {
    h = outH;
    w = outH * kPictureAspectW / kPictureAspectH;
  } else {
    w = outW;
    h = outW * kPictureAspectH / kPictureAspectW;
  }
  x = (outW - w) / 2;
  y = (outH - h) / 2;
}

void SdlPlatform::present() {
  if (!pictureOwed()) return;
  const Framebuffer& fb = display();
  const double t = now();
  if (shownOnce_ && t - lastPresent_ < frameSeconds_) return;
  render();
  shownVersion_ = fb.version();
  shownOnce_ = true;
  redrawWanted_ = false;
  lastPresent_ = t;
}

void SdlPlatform::render() {
  const Framebuffer& fb = display();
  // Attribute -> palette display colour -> RGB.
  std::array<Uint32, 16> argb{};
  for (int a = 0; a < 16; ++a) {
    const Rgb c = displayColourRgb(fb.palette(a));
    argb[static_cast<std::size_t>(a)] = 0xFF000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    const std::uint8_t* src = fb.attributes();
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) +
                                            static_cast<std::ptrdiff_t>(y) * pitch);
      const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) row[x] = argb[s[x] & 15u];
    }
    SDL_UnlockTexture(texture_);
  }
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  SDL_Rect dst;
  pictureRect(ow, oh, dst.x, dst.y, dst.w, dst.h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  if (xFd_ >= 0) {
    // Fetching the events sends the drawing, which may still sit in the X
    // connection's buffer, to the server; events read while drawing are
    // kept in SDL's queue.
    fetchEvents();
  }
  logPresent();
}

void SdlPlatform::takeScreenshot() {
  if (screenshotDir_.empty()) return;
  std::string error;
  const std::string path = writeNewScreenshot(display(), screenshotDir_, &error);
  if (path.empty()) std::fprintf(stderr, "vtr: no screenshot written: %s\n", error.c_str());
}

void SdlPlatform::toggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redrawWanted_ = true;
}

}  // namespace vtr
