// Work split into steps: the order of a nested build is the order one long call would have,
// whether the steps run all at once or one a frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/StepList.h"

namespace {

// A build of two parts; the first adds two pieces, the first of which adds one more. Written
// as one call it would do: a, a1, a1x, a2, b.
void queueBuild(engine::StepList& steps, std::string& done) {
  steps.add([&steps, &done] {
    done += "a ";
    steps.add([&steps, &done] {
      done += "a1 ";
      steps.add([&done] { done += "a1x "; });
    });
    steps.add([&done] { done += "a2 "; });
  });
  steps.add([&done] { done += "b "; });
}

TEST(StepListTest, StepsAddedByAStepRunBeforeTheStepsThatWereWaiting) {
  struct Case {
    const char* driver;
    std::function<void(engine::StepList&)> run;
  } cases[] = {
      {"all at once", [](engine::StepList& s) { s.runAll(); }},
      {"one a frame", [](engine::StepList& s) { while (s.runNext()) {} }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    engine::StepList steps;
    std::string done;
    queueBuild(steps, done);
    c.run(steps);
    EXPECT_EQ(done, "a a1 a1x a2 b ");
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(steps.runNext());
  }
}

TEST(StepListTest, AStepCannotRunTheListFromInside) {
  engine::StepList steps;
  std::string done;
  bool ranInside = true;
  steps.add([&] {
    done += "a ";
    ranInside = steps.runNext();
  });
  steps.add([&] { done += "b "; });
  ASSERT_TRUE(steps.runNext());
  EXPECT_FALSE(ranInside);
  EXPECT_EQ(done, "a ");
  EXPECT_EQ(steps.size(), 1u);
}

}  // namespace
