// The X server connection under an SDL window, so that an idle keyboard poll
// can sleep on the connection and wake the moment input arrives, instead of
// asking the window system for events over and over.
#pragma once

struct SDL_Window;

namespace vtr {

// The file descriptor of the X connection of `window`, or -1 when the window
// is not on X11.
int x11ConnectionFd(SDL_Window* window);

}  // namespace vtr
