// The JSON state dump, built from the fields' own visit lists.
#include "app/state_dump.h"

#include <array>
#include <type_traits>

#include "core/atomic_file.h"
#include "core/error_policy.h"
#include "platform/cp437_text.h"

namespace vtr {

using nlohmann::json;

namespace {

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// Holds for a type whose visitFields takes a callable of a name and a field reference. The probe
// uses a non-const T&, so a non-const visitFields counts too.
template <class T>
concept HasFieldList = requires(T& t) {
  t.visitFields([](const char*, auto&) {});
};

// Depends on T, so the static_assert in toJson fires only for a type that reaches the last branch,
// not whenever the template is parsed.
template <class>
struct NoJsonForm : std::false_type {};

// Declared ahead because ObjectFiller and toJson call each other for nested records.
template <class T>
json toJson(T& v);

// Holds a pointer, so copies made while it is passed by value still fill the same object.
struct ObjectFiller {
  json* out;
  template <class F>
  void operator()(const char* name, F& field) const {
    (*out)[name] = toJson(field);
  }
};

template <class T>
json toJson(T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    return cp437ToUtf8(v, false);
  } else if constexpr (std::is_arithmetic_v<T>) {
    return v;
  } else if constexpr (std::is_same_v<T, Complex>) {
    return json::array({v.re, v.im});
  } else if constexpr (std::is_same_v<T, SavedRect>) {
    // The pixels of a saved rectangle are not state worth checking by name.
    return json{{"width", v.width}, {"height", v.height}};
  } else if constexpr (IsStdArray<T>::value) {
    // Starts as an explicit array, so an array of no elements gives [] and not null. Nested arrays
    // recurse: 9 rows of 2 columns become 9 arrays of 2 numbers.
    json a = json::array();
    for (auto& e : v) a.push_back(toJson(e));
    return a;
  } else if constexpr (HasFieldList<T>) {
    json o = json::object();
    v.visitFields(ObjectFiller{&o});
    return o;
  } else {
    static_assert(NoJsonForm<T>::value, "a field of this type has no JSON form in the state dump");
  }
}

}  // namespace

json screenText(const Framebuffer& fb) {
  json rows = json::array();
  // Text rows and columns count from 1, while the JSON array counts from 0: screen row 1 is
  // element 0.
  for (int r = 1; r <= kTextRows; ++r) {
    std::string line;
    for (int c = 1; c <= kTextCols; ++c) line += static_cast<char>(fb.cellChar(r, c));
    rows.push_back(cp437ToUtf8(line, true));
  }
  return rows;
}

json dumpState(ProgramState& st, const HeadlessPlatform& io) {
  json out = json::object();
  st.visitFields([&out, &st](const char* name, auto& field) {
    using F = std::remove_cvref_t<decltype(field)>;
    // The type test at compile time keeps the indexing below from being compiled for fields that
    // have none; the name test then picks out markList among fields of the same type.
    if constexpr (std::is_same_v<F, decltype(st.markList)>) {
      if (std::string_view(name) == "markList") {
        // Only the marks in use.
        const int used = toWhole(st.markCount, 0, static_cast<int>(st.markList.size())).value_or(0);
        json rows = json::array();
        for (int i = 0; i < used; ++i) rows.push_back(toJson(field[static_cast<std::size_t>(i)]));
        // Returns before the general assignment below, which would replace these rows with the
        // whole table.
        out[name] = std::move(rows);
        return;
      }
    }
    out[name] = toJson(field);
  });
  // The program's pi and 2 pi, shown among the state's constants.
  out["piConst"] = piConst;
  out["twoPi"] = 2 * piConst;
  out["beeps"] = io.beeps();
  json palette = json::array();
  for (int a = 0; a < 16; ++a) palette.push_back(io.display().palette(a));
  out["palette"] = std::move(palette);
  out["screenText"] = screenText(io.display());
  return out;
}

// Invalid UTF-8 in a string is replaced, where the default handler would throw and lose the dump.
std::string formatStateDump(const json& dump) {
  auto text = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
  std::string s = "{\n";
  bool first = true;
  for (const auto& [key, value] : dump.items()) {
    if (!first) s += ",\n";
    first = false;
    s += "  " + text(json(key)) + ": ";
    // Decided by the first element, so any non-empty array of strings is written one per line; the
    // empty test must come before front().
    const bool textRows = value.is_array() && !value.empty() && value.front().is_string();
    if (!textRows) {
      s += text(value);
      continue;
    }
    s += "[\n";
    for (std::size_t i = 0; i < value.size(); ++i)
      s += "    " + text(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
    s += "  ]";
  }
  s += "\n}\n";
  return s;
}

// The whole text is built before the file is touched. On success the error string is left as it
// was.
bool writeStateFile(ProgramState& st, const HeadlessPlatform& io, const std::string& path,
                    std::string* error) {
  std::string why;
  if (writeFileAtomically(path, formatStateDump(dumpState(st, io)), why)) return true;
  if (error) *error = "cannot write " + path + ": " + why;
  return false;
}

}  // namespace vtr
