/*
 * Turns parsed layouts into live widgets and keeps the parsed data for reuse. A request by path
 * goes through layoutData(), which reads and parses the file on a miss and stores it in cache_;
 * widgetFromFile() then hands the root data to buildWidget(). That function creates the widget for
 * its kind, applies the shared properties and calls itself for the children. picturesOf() walks
 * the same cached data without building widgets.
 */
#include "engine/ui/LayoutReader.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Applies only what is particular to the kind; buildWidget() sets the shared properties
// afterwards. The picture and text kinds get their fixed size here, a plain widget or panel in
// buildWidget().
Widget* makeKind(const WidgetData& d) {
  switch (d.kind) {
    case WidgetKind::Widget:
      return Widget::create();
    case WidgetKind::Panel: {
      Panel* p = Panel::create();
      if (d.hasBackground) p->setBackgroundColor(d.background);
      p->setBackgroundPicture(d.picture);
      return p;
    }
    case WidgetKind::Image: {
      ImageView* w = ImageView::create();
      if (d.hasSize) w->setFixedSize(d.size);
      w->loadTexture(d.picture);
      return w;
    }
    case WidgetKind::Button: {
      Button* b = Button::create();
      if (d.hasSize) b->setFixedSize(d.size);
      b->loadTextures(d.normal, d.pressed, d.disabled);
      b->setBright(d.bright);
      b->setEnabled(d.enabled);
      if (!d.text.empty()) b->setTitle(d.text, d.font, d.fontSize, d.textColor);
      return b;
    }
    case WidgetKind::CheckBox: {
      CheckBox* c = CheckBox::create();
      if (d.hasSize) c->setFixedSize(d.size);
      c->loadTextures(d.normal, d.cross, d.disabled);
      c->setSelected(d.selected);
      c->setEnabled(d.enabled);
      return c;
    }
    case WidgetKind::Slider: {
      Slider* s = Slider::create();
      if (d.hasSize) s->setFixedSize(d.size);
      s->loadBarTexture(d.bar);
      s->loadProgressBarTexture(d.progress);
      s->loadSlidBallTextures(d.thumb, d.thumbPressed, d.thumbDisabled);
      s->setPercent(d.percent);
      s->setEnabled(d.enabled);
      return s;
    }
    case WidgetKind::LoadingBar: {
      LoadingBar* l = LoadingBar::create();
      if (d.hasSize) l->setFixedSize(d.size);
      l->loadTexture(d.picture);
      l->setPercent(d.percent);
      l->setFillFromRight(d.fillFromRight);
      return l;
    }
    case WidgetKind::Digits: {
      DigitLabel* l = DigitLabel::create();
      l->setProperty(d.text, d.charMap, int(d.glyphSize.width), int(d.glyphSize.height),
                     d.startChar);
      return l;
    }
    case WidgetKind::Text: {
      Text* t = Text::create();
      t->setFontName(d.font);
      t->setFontSize(d.fontSize);
      t->setTextColor(d.textColor);
      t->setAlignment(d.align);
      if (d.hasSize) t->setFixedSize(d.size);
      t->setText(d.text);
      return t;
    }
  }
  // Every WidgetKind has a case above, so only a value outside the enumeration gets here.
  return Widget::create();
}

}  // namespace

Widget* buildWidget(const WidgetData& d, const Size& parentSize) {
  Widget* w = makeKind(d);
  w->setName(d.name);
  w->setTag(d.tag);
  // The size has to be settled before the children are built below, because their percent
  // positions are worked out from it.
  if (d.sizeIsVisible) {
    w->setContentSize(Director::instance().getVisibleSize());
  } else if (d.hasSize && (d.kind == WidgetKind::Widget || d.kind == WidgetKind::Panel)) {
    w->setContentSize(d.size);
  }
  w->setAnchorPoint(d.anchor);
  // With a 640 x 960 parent, a percent position of (0.5, 0.25) becomes (320, 240).
  w->setPosition(d.hasPercentPosition ? Vec2(parentSize.width * d.percentPosition.x,
                                             parentSize.height * d.percentPosition.y)
                                      : d.position);
  w->setScaleX(d.scale.x);
  w->setScaleY(d.scale.y);
  w->setRotation(d.rotation);
  w->setVisible(d.visible);
  // Replaces what the constructor chose: a Slider turns touch on for itself, yet ends up
  // untouchable if the data says so.
  w->setTouchEnabled(d.touchable);
  w->setOpacity(d.opacity);
  w->setColor(d.color);
  // A child's z counts here, when its parent adds it; the z of the root is not applied.
  for (const WidgetData& c : d.children) w->addChild(buildWidget(c, w->getContentSize()), c.z);
  return w;
}

LayoutReader& LayoutReader::instance() {
  static LayoutReader reader;
  return reader;
}

// The cache owns the result, so the pointer is good only until purgeCache(). Failures are not
// cached: the next call for that path reads the file again.
const LayoutData* LayoutReader::layoutData(const std::string& path) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second.get();
  std::string text;
  if (!FileUtils::instance().getData(path, text)) {
    reportContentMiss("layout", path);
    return nullptr;
  }
  auto data = std::make_shared<LayoutData>();
  if (!parseLayout(text, path, *data)) return nullptr;
  // Stored only after a successful parse, since parseLayout() leaves the object unspecified on a
  // fault.
  cache_[path] = data;
  return data.get();
}

Widget* LayoutReader::widgetFromFile(const std::string& path) {
  const LayoutData* data = layoutData(path);
  if (!data) return nullptr;
  Widget* root = buildWidget(data->root, Director::instance().getVisibleSize());
  // Lets LayoutRegistry::latestRoot() match the tree; it compares this string exactly, so callers
  // must use the same spelling of the path.
  root->setLayoutFile(path);
  return root;
}

namespace {

// Takes a widget's own pictures before those of its children. The search of out drops repeats, so
// a button with the same normal and pressed picture adds one entry.
void collectPictures(const WidgetData& w, std::vector<std::string>& out) {
  for (const std::string* p : {&w.picture, &w.normal, &w.pressed, &w.disabled, &w.cross, &w.bar,
                               &w.progress, &w.thumb, &w.thumbPressed, &w.thumbDisabled,
                               &w.charMap}) {
    if (!p->empty() && std::find(out.begin(), out.end(), *p) == out.end()) out.push_back(*p);
  }
  for (const WidgetData& child : w.children) collectPictures(child, out);
}

}  // namespace

std::vector<std::string> LayoutReader::picturesOf(const std::string& path) {
  std::vector<std::string> out;
  if (const LayoutData* data = layoutData(path)) collectPictures(data->root, out);
  return out;
}

void LayoutReader::purgeCache() { cache_.clear(); }

}  // namespace engine
