// The element kinds, each a type of its own file, in the order of the value
// prompt "Value (ohm-uH-pF-m-N)". Code that needs a kind's behaviour asks
// here by the kind code elemData column 0 holds; only this file and the
// kinds' rows know the letters.
#pragma once

#include "rf/elements/capacitor.h"
#include "rf/elements/impedance.h"
#include "rf/elements/inductor.h"
#include "rf/elements/lossy_reactor.h"
#include "rf/elements/lumped.h"
#include "rf/elements/transformer.h"
#include "rf/elements/transmission_line.h"

namespace vtr {

template <class... Kinds>
struct KindList {
  static constexpr std::size_t kSize = sizeof...(Kinds);
  // fn(Kind{}) for the kind whose code is `code`; whether there was one.
  template <class Fn>
  static bool visit(double code, Fn&& fn) {
    return ((code == Kinds::kRow.code() ? (fn(Kinds{}), true) : false) || ...);
  }
};

using ElementKindTypes =
    KindList<Impedance, Inductor, Capacitor, TransmissionLine, Transformer, LossyInductor, LossyCapacitor>;

// fn(Kind{}) for the kind of `code`; false for a code of no kind.
template <class Fn>
bool visitElementKind(double code, Fn&& fn) {
  return ElementKindTypes::visit(code, fn);
}

// fn(Kind{}) for the lumped kind of `code`, fn(NoKind{}) for any other code:
// the series and parallel forms of a code that is no lumped kind add 0.
template <class Fn>
void visitLumpedKind(double code, Fn&& fn) {
  bool done = false;
  visitElementKind(code, [&](auto kind) {
    using Kind = decltype(kind);
    if constexpr (Kind::kLumped) {
      fn(kind);
      done = true;
    }
  });
  if (!done) fn(NoKind{});
}

// Whether the kind of `code` runs a path of its own (a line, a transformer)
// rather than the series and parallel forms.
inline bool hasOwnPath(double code) {
  bool own = false;
  visitElementKind(code, [&](auto kind) { own = decltype(kind)::kOwnPath; });
  return own;
}

// Whether `code` is the code of kind K (for code that treats one kind
// specially, as the L/C ladder synthesis does).
template <class Kind>
bool isKind(double code) {
  return code == Kind::kRow.code();
}

}  // namespace vtr
