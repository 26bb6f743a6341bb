// The program's uniform random numbers on [0, 1): SplitMix64 over one 64-bit
// state, written out here so that every run on every machine and compiler
// draws the same sequence. The program keeps its state in its record, started at
// kRandomSeed and never reseeded.
#pragma once

#include <cstdint>

namespace vtr {

// Start value of the generator state.
inline constexpr std::uint64_t kRandomSeed = 0x5641'4E54'4952'4F31ULL;

// SplitMix64 (Steele, Lea, Flood 2014): the state advances by the golden-ratio
// increment and the output is the state passed through the mixing function
//   z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9
//   z = (z ^ (z >> 27)) * 0x94D049BB133111EB
//   z =  z ^ (z >> 31)
// The top 53 bits of z, times 2^-53, give a double in [0, 1) exactly.
inline double nextUniform(std::uint64_t& state) {
  state += 0x9E37'79B9'7F4A'7C15ULL;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBULL;
  z = z ^ (z >> 31);
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

}  // namespace vtr
