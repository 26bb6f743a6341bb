// Constants every formula of the engine shares.
#pragma once

namespace vtr {

// Pi as the program stores it: every formula uses this rounded value, so
// that results keep the program's arithmetic to the last bit.
inline constexpr double piConst = 3.1415927;
// Degrees per radian as the program stores it.
inline constexpr double kRadToDeg = 57.29578;

}  // namespace vtr
