// The desktop native-interface registry: exact look-up by class, name and signature, and
// calls that cannot be made with the wrong arguments or answer with the wrong kind.

#include <gtest/gtest.h>

#include "engine/platform/NativeRegistry.h"

namespace {

using engine::NativeArgs;
using engine::NativeRegistry;
using engine::NativeValue;

constexpr const char* kClass = "com/example/Host";

class NativeRegistryTest : public ::testing::Test {
 protected:
  NativeRegistry registry;
  int calls = 0;
  NativeArgs lastArgs;

  // The returned callable captures this fixture, so it must not be called after the test ends.
  // Each call overwrites lastArgs, so only the latest arguments are kept. The default monostate is
  // the answer of a method whose signature ends in V.
  NativeRegistry::Method recorder(NativeValue result = std::monostate{}) {
    return [this, result](const NativeArgs& args) {
      ++calls;
      lastArgs = args;
      return result;
    };
  }
};

TEST_F(NativeRegistryTest, FindsOnlyTheExactClassNameAndSignature) {
  ASSERT_TRUE(registry.registerStaticMethod(kClass, "ping", "(I)V", recorder()));
  EXPECT_TRUE(registry.findStaticMethod(kClass, "ping", "(I)V"));
  EXPECT_FALSE(registry.findStaticMethod(kClass, "ping", "()V"));
  EXPECT_FALSE(registry.findStaticMethod(kClass, "Ping", "(I)V"));
  EXPECT_FALSE(registry.findStaticMethod("com/example/Other", "ping", "(I)V"));
}

TEST_F(NativeRegistryTest, PassesTheArgumentsAndReturnsTheResult) {
  registry.registerStaticMethod(kClass, "place", "(FI)Z", recorder(true));
  const NativeValue result =
      registry.callStatic(registry.findStaticMethod(kClass, "place", "(FI)Z"),
                          {0.25f, int32_t{1}});
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(lastArgs.size(), 2u);
  EXPECT_EQ(std::get<float>(lastArgs[0]), 0.25f);
  EXPECT_EQ(std::get<int32_t>(lastArgs[1]), 1);
  EXPECT_EQ(result, NativeValue(true));
}

TEST_F(NativeRegistryTest, RefusesArgumentsThatDoNotMatchTheSignature) {
  registry.registerStaticMethod(kClass, "place", "(FI)V", recorder());
  const auto method = registry.findStaticMethod(kClass, "place", "(FI)V");
  const NativeArgs wrong[] = {{}, {0.5f}, {int32_t{1}, 0.5f}, {0.5f, int32_t{1}, int32_t{2}},
                              {0.5f, true}};
  for (const NativeArgs& args : wrong) registry.callStatic(method, args);
  EXPECT_EQ(calls, 0);
}

TEST_F(NativeRegistryTest, AWrongResultKindAnswersFalse) {
  // A stand-in that forgets to answer must not read as "yes".
  registry.registerStaticMethod(kClass, "ready", "()Z", recorder(int32_t{1}));
  // The recorder answers int32_t 1 although the signature promises Z, so the caller must get
  // false, not 1 and not a converted true.
  const NativeValue result =
      registry.callStatic(registry.findStaticMethod(kClass, "ready", "()Z"), {});
  EXPECT_EQ(result, NativeValue(false));
}

TEST_F(NativeRegistryTest, RefusesMalformedSignatures) {
  // In order: empty, no parentheses, unclosed parentheses, no return type, two return types, and
  // an object return type.
  for (const char* signature : {"", "V", "(I", "()", "(I)VV", "()Ljava/lang/String;"}) {
    EXPECT_FALSE(registry.registerStaticMethod(kClass, "bad", signature, recorder()))
        << signature;
  }
}

TEST_F(NativeRegistryTest, UnregisteredAndEmptyHandlesCallNothing) {
  registry.registerStaticMethod(kClass, "ping", "()V", recorder());
  registry.unregisterStaticMethod(kClass, "ping", "()V");
  EXPECT_FALSE(registry.findStaticMethod(kClass, "ping", "()V"));
  // A default-constructed handle names no method; calling it gives the empty NativeValue.
  EXPECT_EQ(registry.callStatic(engine::StaticMethod(), {}), NativeValue());
  EXPECT_EQ(calls, 0);
}

TEST_F(NativeRegistryTest, AMethodMayReplaceItselfWhileRunning) {
  // The callable removes its own registry entry while callStatic is still running it. It must stay
  // alive until it returns, and its answer must still reach the caller.
  registry.registerStaticMethod(kClass, "once", "()Z", [this](const NativeArgs&) {
    registry.unregisterStaticMethod(kClass, "once", "()Z");
    return NativeValue(true);
  });
  const NativeValue result =
      registry.callStatic(registry.findStaticMethod(kClass, "once", "()Z"), {});
  EXPECT_EQ(result, NativeValue(true));
  EXPECT_FALSE(registry.hasStaticMethod(kClass, "once", "()Z"));
}

}  // namespace
