// String-named notifications: one observer per target and name, changes during a post.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/NotificationCenter.h"

using namespace engine;

namespace {

// Drives the shared notification centre with callbacks that append to a list, then compares the
// list with the expected calls. A target serves as an identity, so the addresses of two plain
// integers are enough to stand for observers. The centre outlives each test and its callbacks
// refer to the fixture's members, so it is cleared both before and after every test.
class NotificationCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { center.clear(); }
  void TearDown() override { center.clear(); }
  NotificationCenter& center = NotificationCenter::instance();
  std::vector<std::string> calls;
  int hud = 0, guide = 0;  // two observing objects
};

TEST_F(NotificationCenterTest, ATargetObservesANameOnlyOnce) {
  EXPECT_TRUE(center.addObserver(&hud, "pause_menu_msg", [&](Ref*) { calls.push_back("hud"); }));
  // The pair of target and name is already taken, so the call returns false and the first callback
  // stays in place.
  EXPECT_FALSE(center.addObserver(&hud, "pause_menu_msg", [&](Ref*) { calls.push_back("twice"); }));
  EXPECT_TRUE(
      center.addObserver(&guide, "pause_menu_msg", [&](Ref*) { calls.push_back("guide"); }));
  EXPECT_TRUE(center.addObserver(&hud, "result_menu_msg", [&](Ref*) { calls.push_back("other"); }));
  center.postNotification("pause_menu_msg");
  // Observers are called in the order they were added, and the one for the other name stays
  // silent.
  EXPECT_EQ(calls, (std::vector<std::string>{"hud", "guide"}));
}

TEST_F(NotificationCenterTest, RemovedObserversAreNotCalledAndMayObserveAgain) {
  center.addObserver(&hud, "n", [&](Ref*) { calls.push_back("first"); });
  center.removeObserver(&hud, "n");
  EXPECT_FALSE(center.isObserving(&hud, "n"));
  center.postNotification("n");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(center.addObserver(&hud, "n", [&](Ref*) { calls.push_back("again"); }));
  center.postNotification("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"again"}));
}

TEST_F(NotificationCenterTest, ChangesDuringAPostApplyAfterIt) {
  center.addObserver(&hud, "n", [&](Ref*) {
    calls.push_back("hud");
    center.removeObserver(&hud, "n");    // itself
    center.removeObserver(&guide, "n");  // a later one
    // The list's address merely serves as a third distinct target.
    center.addObserver(&calls, "n", [&](Ref*) { calls.push_back("newcomer"); });
  });
  center.addObserver(&guide, "n", [&](Ref*) { calls.push_back("guide"); });
  center.postNotification("n");
  // The removed later observer is already skipped in this post, while the newcomer has to wait for
  // the next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"hud"}));
  center.postNotification("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"hud", "newcomer"}));
}

TEST_F(NotificationCenterTest, RemoveAllObserversOfATargetCountsThem) {
  center.addObserver(&hud, "a", [](Ref*) {});
  center.addObserver(&hud, "b", [](Ref*) {});
  center.addObserver(&guide, "a", [&](Ref*) { calls.push_back("guide"); });
  // Both names of this target are counted and removed in one call. The other target's observer of
  // "a" stays.
  EXPECT_EQ(center.removeAllObservers(&hud), 2);
  center.postNotification("a");
  EXPECT_EQ(calls, (std::vector<std::string>{"guide"}));
}

TEST_F(NotificationCenterTest, AnObserverWhoseCallbackOwnsItMayRemoveItselfOnDestruction) {
  // The callback keeps the observer alive; destroying the callback destroys the observer,
  // which then removes its remaining observations.
  struct Screen : Ref {
    NotificationCenter* center;
    explicit Screen(NotificationCenter* c) : center(c) {}
    ~Screen() override { center->removeAllObservers(this); }
  };
  auto* screen = new Screen(&center);
  RefPtr<Screen> owned(screen);
  // Gives up the reference from construction. Once the local pointer is reset below, the copy
  // inside the callback is the only owner left.
  screen->release();
  center.addObserver(screen, "free_coins_close_msg", [owned, this](Ref*) {
    calls.push_back("close");
    center.removeObserver(owned.get(), "free_coins_close_msg");
  });
  // This is the observation left over for the destructor to remove.
  center.addObserver(screen, "other", [](Ref*) {});
  owned.reset();
  // The callback removes its own observation while it runs. When the callback is destroyed the
  // screen goes with it, and its destructor calls back into the centre.
  center.postNotification("free_coins_close_msg");
  center.postNotification("free_coins_close_msg");
  EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
  EXPECT_FALSE(center.isObserving(screen, "other"));
}

TEST_F(NotificationCenterTest, PostingANameNobodyObservesDoesNothing) {
  center.postNotification("buy_close_msg");
  EXPECT_TRUE(calls.empty());
}

}  // namespace
