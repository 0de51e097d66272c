#pragma once
// A layout file as plain data: the widget tree and the named UI actions (docs/formats.md).

#include <string>
#include <vector>

#include "engine/base/Keyframes.h"
#include "engine/base/Types.h"
#include "engine/core/Label.h"

namespace engine {

enum class WidgetKind { Widget, Panel, Button, CheckBox, Slider, LoadingBar, Image, Digits, Text };

/// One widget of a layout file; the kind decides which of the picture and text fields count.
struct WidgetData {
  WidgetKind kind = WidgetKind::Widget;
  std::string name;
  int tag = -1;
  Vec2 position;
  bool hasPercentPosition = false;
  Vec2 percentPosition;
  bool hasSize = false;
  bool sizeIsVisible = false;  // the root's "size": "visible"
  Size size;
  Vec2 anchor;
  Vec2 scale{1.f, 1.f};
  float rotation = 0.f;
  bool visible = true;
  bool touchable = false;
  int z = 0;
  uint8_t opacity = 255;
  Color3B color;

  // panel: background colour and picture; image and loading bar: picture
  std::string picture;
  bool hasBackground = false;
  Color4B background;
  // button: normal / pressed / disabled; check box: box (normal), cross, disabled
  std::string normal, pressed, disabled, cross;
  // slider
  std::string bar, progress, thumb, thumbPressed, thumbDisabled;
  bool enabled = true;
  bool bright = true;
  bool selected = false;
  int percent = 0;
  bool fillFromRight = false;  // loading bar
  // digits
  std::string charMap;
  Size glyphSize;
  char startChar = '0';
  // text, and a button's title
  std::string text;
  std::string font;
  float fontSize = 20.f;
  Color3B textColor;
  TextAlignment align = TextAlignment::Center;

  std::vector<WidgetData> children;
};

/// The keyframes of one widget in a UI action (absolute values, times in seconds).
struct UiTrack {
  std::string widget;
  KeyTrack<Vec2> position;
  KeyTrack<Vec2> scale;
  KeyTrack<float> rotation;
  KeyTrack<float> opacity;
  KeyTrack<bool> visible;
};

struct UiActionData {
  std::string name;
  float duration = 0.f;
  bool loop = false;
  std::vector<UiTrack> tracks;
};

struct LayoutData {
  std::string file;
  WidgetData root;
  std::vector<UiActionData> actions;

  /// The action with the name, or nullptr.
  const UiActionData* findAction(const std::string& name) const;
};

/// Parses the text of layout file `file`. On a fault logs one line naming the file and the
/// place, and returns false (out is then unspecified).
bool parseLayout(const std::string& text, const std::string& file, LayoutData& out);

}  // namespace engine
