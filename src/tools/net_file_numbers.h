// The numbers of the net files a tool writes into a directory: N.vtr, the
// names the workbench's ctrl-R asks for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vtr {

inline constexpr int kLastNetFileNumber = 999999;

// "N.vtr".
std::string netFileName(int n);

// The first number from which `count` files are all free in `dir`.
std::optional<int> firstFreeNetFiles(const std::string& dir, int count);

// Writes `text` whole as a net file in `dir`. With `fresh`, under the first
// number from `n` on whose name is free at the moment of writing (`n`
// becomes that number); else under `n` itself, where an existing file is
// replaced only with `replace`. The path written, or an empty string with
// a reason in `error`.
std::string writeNumberedNetFile(const std::string& dir, int& n, bool fresh, bool replace,
                                 std::string_view text, std::string& error);

}  // namespace vtr
