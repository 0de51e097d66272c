// The game's calls into the host activity: every operation reaches the activity's method with
// its exact name, signature and arguments, and a missing method is a silent no-op.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/OpJni.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/services/Log.h"

namespace {

using engine::NativeArgs;
using engine::NativeRegistry;
using engine::NativeValue;

constexpr const char* kActivity = "com/vantrelle/MainActivity";

struct Call {
  // The name and signature are those the recording method was registered under, since a call
  // itself delivers only its arguments.
  std::string method;
  std::string signature;
  NativeArgs args;
};

// Each operation that reaches the activity, with the method it must reach.
struct OperationCase {
  const char* operation;
  // Returning void drops the answer of the query operations; queryCases checks those answers.
  std::function<void()> call;
  const char* method;
  const char* signature;
  NativeArgs args;
};

const std::vector<OperationCase>& operationCases() {
  // The operation and its method often share a name, but not always: callVideoPlay reaches
  // playVideo, isNativeAdsAvailable reaches checkNativeAd and iconClick reaches clickIcon. The
  // shown flag of gameResultAd travels as an int32_t, true as 1 and false as 0, because its
  // signature is (FI)V. That method has two rows, so code that registers from this table registers
  // it twice.
  static const std::vector<OperationCase> cases = {
      {"callOnBackPressed", [] { OpJni::callOnBackPressed(); }, "callOnBackPressed", "()V", {}},
      {"callToMarket", [] { OpJni::callToMarket(); }, "callToMarket", "()V", {}},
      {"callShare", [] { OpJni::callShare(); }, "callShare", "()V", {}},
      {"hiddenBanner", [] { OpJni::hiddenBanner(); }, "hiddenBanner", "()V", {}},
      {"callIsVideoReady", [] { OpJni::callIsVideoReady(); }, "callIsVideoReady", "()Z", {}},
      {"callVideoPlay", [] { OpJni::callVideoPlay(); }, "playVideo", "()V", {}},
      {"GiftAdAvailable", [] { OpJni::GiftAdAvailable(); }, "GiftAdAvailable", "()Z", {}},
      {"giftAd", [] { OpJni::giftAd(); }, "giftAd", "()V", {}},
      {"isNativeAdsAvailable", [] { OpJni::isNativeAdsAvailable(); }, "checkNativeAd", "()Z",
       {}},
      {"gameResultAd shown", [] { OpJni::gameResultAd(0.375f, true); }, "gameResultAd",
       "(FI)V", {0.375f, int32_t{1}}},
      {"gameResultAd not shown", [] { OpJni::gameResultAd(0.f, false); }, "gameResultAd",
       "(FI)V", {0.f, int32_t{0}}},
      {"hiddenNativeAd", [] { OpJni::hiddenNativeAd(); }, "hiddenNativeAd", "()V", {}},
      {"showNativeAdByUp", [] { OpJni::showNativeAdByUp(); }, "showNativeAdByUp", "()V", {}},
      {"hasDevAdSwitch", [] { OpJni::hasDevAdSwitch(); }, "hasDevAdSwitch", "()Z", {}},
      {"iconClick", [] { OpJni::iconClick(); }, "clickIcon", "()V", {}},
      {"umengStartLevel", [] { OpJni::umengStartLevel(7); }, "umengStartLevel", "(I)V",
       {int32_t{7}}},
      {"umengFinishLevel", [] { OpJni::umengFinishLevel(12); }, "umengFinishLevel", "(I)V",
       {int32_t{12}}},
      {"umengFialLevel", [] { OpJni::umengFialLevel(3); }, "umengFialLevel", "(I)V",
       {int32_t{3}}},
  };
  return cases;
}

struct QueryCase {
  // Names the activity's method, not the operation: the checkNativeAd row asks through
  // isNativeAdsAvailable.
  const char* method;
  std::function<bool()> ask;
};

const std::vector<QueryCase>& queryCases() {
  static const std::vector<QueryCase> cases = {
      {"callIsVideoReady", [] { return OpJni::callIsVideoReady(); }},
      {"GiftAdAvailable", [] { return OpJni::GiftAdAvailable(); }},
      {"checkNativeAd", [] { return OpJni::isNativeAdsAvailable(); }},
      {"hasDevAdSwitch", [] { return OpJni::hasDevAdSwitch(); }},
  };
  return cases;
}

class OpJniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is one shared instance and _isVideoReady is static, so both outlive a test and
    // would carry its state into the next one.
    registry().clear();
    OpJni::_isVideoReady = false;
  }
  // The registered callables capture this fixture, so they must be gone before it is destroyed.
  void TearDown() override { registry().clear(); }

  static NativeRegistry& registry() { return NativeRegistry::instance(); }

  // Registers a method of the activity that records its calls and answers `answer`.
  void addActivityMethod(const std::string& method, const std::string& signature,
                         NativeValue answer = std::monostate{},
                         const char* activity = kActivity) {
    // The lambda copies the name, signature and answer, so they outlive the arguments of this
    // call, but it records through this into calls.
    registry().registerStaticMethod(activity, method, signature,
                                    [this, method, signature, answer](const NativeArgs& args) {
                                      calls.push_back({method, signature, args});
                                      return answer;
                                    });
  }

  void addEveryActivityMethod(bool answer) {
    for (const OperationCase& c : operationCases()) {
      // A row counts as a query when its signature is ()Z; the others get the empty value that
      // fits a V return.
      const bool query = std::string(c.signature) == "()Z";
      addActivityMethod(c.method, c.signature,
                        query ? NativeValue(answer) : NativeValue(std::monostate{}));
    }
  }

  std::vector<Call> calls;
};

TEST_F(OpJniTest, EachOperationReachesItsMethodWithTheExactNameSignatureAndArguments) {
  addEveryActivityMethod(true);
  for (const OperationCase& c : operationCases()) {
    SCOPED_TRACE(c.operation);
    // Starting each row from an empty list makes the size check below count this operation's calls
    // alone. It also shows that registering gameResultAd twice still gives one call.
    calls.clear();
    c.call();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, c.method);
    EXPECT_EQ(calls[0].signature, c.signature);
    EXPECT_EQ(calls[0].args, c.args);
  }
}

TEST_F(OpJniTest, WithNoActivityMethodsEveryOperationIsANoOpAndEveryQueryFalse) {
  // SetUp has emptied the registry, so each look-up fails; the operations must simply return
  // without crashing.
  for (const OperationCase& c : operationCases()) c.call();
  for (const QueryCase& q : queryCases()) EXPECT_FALSE(q.ask()) << q.method;
}

TEST_F(OpJniTest, QueriesReturnTheActivitysAnswer) {
  // The second pass registers the same methods again without clearing, so it holds only if a later
  // registration replaces the earlier answer.
  for (bool answer : {true, false}) {
    addEveryActivityMethod(answer);
    for (const QueryCase& q : queryCases()) EXPECT_EQ(q.ask(), answer) << q.method;
  }
}

TEST_F(OpJniTest, AMethodOfTheRightNameButAnotherSignatureOrClassIsNotCalled) {
  addActivityMethod("callIsVideoReady", "()I", int32_t{1});
  addActivityMethod("GiftAdAvailable", "()Z", true, "com/vantrelle/OtherActivity");
  addActivityMethod("umengStartLevel", "(F)V");
  addActivityMethod("gameResultAd", "(FZ)V");
  EXPECT_FALSE(OpJni::callIsVideoReady());
  EXPECT_FALSE(OpJni::GiftAdAvailable());
  OpJni::umengStartLevel(4);
  OpJni::gameResultAd(0.5f, true);
  EXPECT_TRUE(calls.empty());
}

TEST_F(OpJniTest, VideoReadinessIsKeptAndForgottenWhenTheActivityCannotAnswer) {
  addActivityMethod("callIsVideoReady", "()Z", true);
  EXPECT_TRUE(OpJni::callIsVideoReady());
  EXPECT_TRUE(OpJni::_isVideoReady);

  // Removing the method after a true answer shows that the stored flag is overwritten with false,
  // not left at its last value.
  registry().clear();
  EXPECT_FALSE(OpJni::callIsVideoReady());
  EXPECT_FALSE(OpJni::_isVideoReady);
}

TEST_F(OpJniTest, TheDoNothingOperationsReachNoMethod) {
  addEveryActivityMethod(true);
  // The table has no rows for these names, so they are registered here; otherwise an unexpected
  // call would find no method and go unrecorded.
  for (const char* name : {"onEvent", "hiddenIcon", "toaWakenCoin"}) {
    addActivityMethod(name, "()V");
  }
  // onEvent is also registered with a signature that fits its two strings and a number, so a call
  // in that form would be recorded too.
  addActivityMethod("onEvent", "(Ljava/lang/String;Ljava/lang/String;I)V");
  OpJni::onEvent("into_level", "level_id", 3);
  OpJni::hiddenIcon();
  OpJni::toaWakenCoin();
  EXPECT_TRUE(calls.empty());
}

TEST_F(OpJniTest, AnalyticsEventsAreWrittenToTheLog) {
  std::vector<std::string> lines;
  engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  OpJni::onEvent("max_unlock_level", "max_unlock_level", 9);
  // The sink holds a reference to the local lines, so it is removed before they go out of scope.
  // This comes ahead of the ASSERT because a failing ASSERT leaves the test at once.
  engine::setLogSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "onEvent max_unlock_level max_unlock_level=9");
}

}  // namespace
