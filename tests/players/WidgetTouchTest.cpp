// Touches reach widgets through the engine's dispatcher at the widget layer's priority.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayersFixtures.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"
#include "engine/ui/WidgetLayer.h"

using namespace engine;

namespace {

// In the dialog fixture the button "btn_ok" covers x 260..460, y 500..580 of the window, the
// slider "Slider_music" x 160..560 at y 720..760, and the root panel the whole window.
const Vec2 kOnButton(360, 540);
// This point is right of the button's edge at x 460 but still on the root panel.
const Vec2 kOffButton(600, 540);
// The slider is 400 points long, so 4 points to the right of here make one percent.
const Vec2 kSliderLeft(160, 740);

// There is no default case, so a compiler that checks switches can point out a new event type. The
// last return serves values outside the enumeration.
const char* name(TouchEventType t) {
  switch (t) {
    case TouchEventType::Began:
      return "began";
    case TouchEventType::Moved:
      return "moved";
    case TouchEventType::Ended:
      return "ended";
    case TouchEventType::Cancelled:
      return "cancelled";
  }
  return "?";
}

class WidgetTouchTest : public players::PlayersTest {
 protected:
  void SetUp() override {
    PlayersTest::SetUp();
    picture("UI/digits.png", 220, 30);
  }
  // Builds one dialog whose button writes its events under the given label, so a test with several
  // layers can tell which one heard a touch.
  WidgetLayer* addDialog(int priority, const std::string& label) {
    WidgetLayer* layer = WidgetLayer::create();
    layer->addWidget(LayoutReader::instance().widgetFromFile("UI/Dialog.ExportJson"));
    layer->setTouchPriority(priority);
    scene->addChild(layer);
    // The label is captured by value because the listener outlives this call, while the parameter
    // may refer to a temporary string made from a literal.
    layer->getWidgetAs<Button>("btn_ok")->addTouchEventListener(
        [this, label](Widget*, TouchEventType t) { events.push_back(label + " " + name(t)); });
    return layer;
  }
  std::vector<std::string> events;
};

}  // namespace

TEST_F(WidgetTouchTest, AButtonHearsBeganMovedAndEndedOfATapOnIt) {
  addDialog(0, "dialog");
  touches().touchBegan(0, kOnButton);
  // Five points to the right is x 365, still well inside the button.
  touches().touchMoved(0, kOnButton + Vec2(5, 0));
  touches().touchEnded(0, kOnButton + Vec2(5, 0));
  EXPECT_EQ(events, (std::vector<std::string>{"dialog began", "dialog moved", "dialog ended"}));
}

TEST_F(WidgetTouchTest, LiftingOutsideTheButtonCancelsInsteadOfEnding) {
  WidgetLayer* layer = addDialog(0, "dialog");
  Button* ok = layer->getWidgetAs<Button>("btn_ok");
  touches().touchBegan(0, kOnButton);
  EXPECT_TRUE(ok->isHighlighted());
  // The button keeps the touch it began with, so it hears this move although the finger is now
  // outside.
  touches().touchMoved(0, kOffButton);
  EXPECT_FALSE(ok->isHighlighted());  // the pressed picture goes when the finger leaves
  touches().touchEnded(0, kOffButton);
  EXPECT_EQ(events, (std::vector<std::string>{"dialog began", "dialog moved", "dialog cancelled"}));
}

// One way to keep touches from a button. The lambdas in the table capture nothing, which is what
// lets them convert to a plain function pointer.
struct Blocked {
  const char* why;
  void (*apply)(Button*);
};

TEST_F(WidgetTouchTest, AButtonHearsNothingUnlessTouchableEnabledAndShown) {
  const Blocked cases[] = {
      {"untouchable", [](Button* b) { b->setTouchEnabled(false); }},
      {"disabled", [](Button* b) { b->setEnabled(false); }},
      {"hidden", [](Button* b) { b->setVisible(false); }},
      {"parent hidden", [](Button* b) { b->getParent()->setVisible(false); }},
  };
  // Each case gets a new dialog, since the change made by the one before would otherwise still
  // apply.
  for (const Blocked& c : cases) {
    events.clear();
    WidgetLayer* layer = addDialog(0, "dialog");
    c.apply(layer->getWidgetAs<Button>("btn_ok"));
    touches().touchBegan(0, kOnButton);
    touches().touchEnded(0, kOnButton);
    EXPECT_TRUE(events.empty()) << c.why;
    // Left in place, this layer would stay under the next one at the same priority and could take
    // its touch.
    layer->removeFromParent();
  }
  // Not bright only changes the picture.
  WidgetLayer* layer = addDialog(0, "dialog");
  layer->getWidgetAs<Button>("btn_ok")->setBright(false);
  touches().touchBegan(0, kOnButton);
  EXPECT_EQ(events, std::vector<std::string>{"dialog began"});
}

// The layer with the lowest number is added second of three, so neither the first nor the last
// added could win by its place alone. The winner takes the whole touch, and the other two hear
// nothing.
TEST_F(WidgetTouchTest, TheLayerWithTheLowerPriorityNumberWinsWhateverTheOrderOfAdding) {
  addDialog(10, "back");
  addDialog(-5, "front");
  addDialog(3, "middle");
  touches().touchBegan(0, kOnButton);
  touches().touchEnded(0, kOnButton);
  EXPECT_EQ(events, (std::vector<std::string>{"front began", "front ended"}));
}

TEST_F(WidgetTouchTest, ATouchablePanelBlocksLowerLayersAndAnUntouchableOneLetsThrough) {
  addDialog(10, "back");
  WidgetLayer* front = addDialog(0, "front");
  // With the button hidden, the touch falls to the root panel behind it, which takes it without
  // any listener.
  front->getWidgetAs<Button>("btn_ok")->setVisible(false);
  touches().touchBegan(0, kOnButton);  // lands on the front's full-window panel
  touches().touchEnded(0, kOnButton);
  EXPECT_TRUE(events.empty());
  front->getWidgetByName("root")->setTouchEnabled(false);
  // The same point now goes through to the back layer, so none of the other front panels under it
  // takes touches.
  touches().touchBegan(1, kOnButton);
  touches().touchEnded(1, kOnButton);
  EXPECT_EQ(events, (std::vector<std::string>{"back began", "back ended"}));
}

TEST_F(WidgetTouchTest, ASliderDraggedTo30PercentReportsTheChange) {
  WidgetLayer* layer = addDialog(0, "dialog");
  Slider* slider = layer->getWidgetAs<Slider>("Slider_music");
  std::vector<int> reported;
  slider->addEventListener([&](Slider* s, SliderEventType type) {
    if (type == SliderEventType::PercentChanged) reported.push_back(s->getPercent());
  });
  // Touching the bar already moves the slider and reports: 300 of 400 points is 75 percent.
  touches().touchBegan(0, kSliderLeft + Vec2(300, 0));   // 75 %
  touches().touchMoved(0, kSliderLeft + Vec2(120, 0));   // 30 %
  // Only x sets the value. Moving up 15 points leaves it at 120 of 400, and an unchanged percent
  // is not reported.
  touches().touchMoved(0, kSliderLeft + Vec2(120, 15));  // same percent: no report
  touches().touchEnded(0, kSliderLeft + Vec2(120, 15));
  EXPECT_EQ(reported, (std::vector<int>{75, 30}));
  EXPECT_EQ(slider->getPercent(), 30);
  // The listener hears changes made by a finger only, so the list still holds two entries.
  slider->setPercent(80);  // set by the program: not reported
  EXPECT_EQ(reported.size(), 2u);
}

TEST_F(WidgetTouchTest, ACheckBoxTogglesOnATap) {
  WidgetLayer* layer = addDialog(0, "dialog");
  // The box starts selected in the fixture, so the first tap clears it and the second selects it
  // again.
  CheckBox* box = layer->getWidgetAs<CheckBox>("check_hint");
  std::vector<CheckBoxEventType> reported;
  box->addEventListener([&](CheckBox*, CheckBoxEventType t) { reported.push_back(t); });
  const Vec2 at(360, 820);
  touches().touchBegan(0, at);
  touches().touchEnded(0, at);
  EXPECT_FALSE(box->isSelected());
  touches().touchBegan(0, at);
  touches().touchEnded(0, at);
  EXPECT_EQ(reported, (std::vector<CheckBoxEventType>{CheckBoxEventType::Unselected,
                                                      CheckBoxEventType::Selected}));
}

TEST_F(WidgetTouchTest, ADialogRemovedByItsOwnButtonHearsNoMoreOfTheTouch) {
  WidgetLayer* layer = addDialog(0, "dialog");
  // This listener replaces the one from addDialog: were both kept, "dialog began" would be in the
  // list as well.
  layer->getWidgetAs<Button>("btn_ok")->addTouchEventListener([&](Widget* w, TouchEventType t) {
    events.push_back(name(t));
    // The button's parent is taken out of the tree while the button's own listener is still
    // running. The event is noted first, and the widget is not used after the removal.
    if (t == TouchEventType::Began) w->getParent()->removeFromParent();
  });
  touches().touchBegan(0, kOnButton);
  // The finger is still down on the same spot, but the button has left the tree, so neither this
  // move nor the lift may reach the listener.
  touches().touchMoved(0, kOnButton);
  touches().touchEnded(0, kOnButton);
  // One more frame would bring out an event that was delivered late.
  frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"began"});
}
