// The version every program prints for --version.
#pragma once

namespace vtr {

inline constexpr const char* kProgramVersion = "1.0.0";

}  // namespace vtr
