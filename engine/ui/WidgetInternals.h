#pragma once
// Shared by the widget kinds, not part of the public interface.

namespace engine {

/// Z-order of the labels a widget keeps as children: below every child from the layout file.
constexpr int kInternalZ = -(1 << 30);

}  // namespace engine
