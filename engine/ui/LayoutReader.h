#pragma once
// Builds widget trees from layout files (docs/formats.md). Parsed files are cached by path
// until the cache is purged; every build makes a fresh tree.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/LayoutData.h"

namespace engine {

class Widget;

class LayoutReader {
 public:
  static LayoutReader& instance();

  /// A new widget tree of the layout file (an autoreleased root that remembers its file), or
  /// nullptr when the file cannot be read (reported as a missing "layout") or is malformed
  /// (logged with the file and the place).
  Widget* widgetFromFile(const std::string& path);
  /// The parsed file (cached), or nullptr as above.
  const LayoutData* layoutData(const std::string& path);
  /// Every picture a tree of the layout file shows (pictures, button and check box states,
  /// slider parts, digit maps), once each, in file order; none when the file cannot be read.
  std::vector<std::string> picturesOf(const std::string& path);
  /// Forgets every parsed file; trees already built are not affected.
  void purgeCache();
  int cachedFileCount() const { return static_cast<int>(cache_.size()); }

 private:
  LayoutReader() = default;
  std::map<std::string, std::shared_ptr<const LayoutData>> cache_;
};

/// Builds one widget (and its children) from its data; `parentSize` places percent positions.
Widget* buildWidget(const WidgetData& data, const Size& parentSize);

}  // namespace engine
