// The numbers of the net files a tool writes into a directory: N.vtr, the
// names the workbench's ctrl-R asks for.
#pragma once

#include <optional>
#include <string>

namespace vtr {

inline constexpr int kLastNetFileNumber = 999999;

// "N.vtr".
std::string netFileName(int n);

// The first number from which `count` files are all free in `dir`.
std::optional<int> firstFreeNetFiles(const std::string& dir, int count);

}  // namespace vtr
