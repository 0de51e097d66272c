/*
 * Looks an ease name up in a fixed table, case-sensitively and from the top; when nothing matches,
 * `out` keeps the value it had.
 */
#include "engine/base/Keyframes.h"

namespace engine {

bool parseEase(const std::string& text, Ease& out) {
  static const struct {
    const char* name;
    Ease ease;
  } kNames[] = {{"linear", Ease::Linear},
                {"sineIn", Ease::SineIn},
                {"sineOut", Ease::SineOut},
                {"sineInOut", Ease::SineInOut},
                {"step", Ease::Step}};
  for (const auto& n : kNames) {
    if (text == n.name) {
      out = n.ease;
      return true;
    }
  }
  return false;
}

}  // namespace engine
