#include "CoreFixture.h"

namespace coretest {
int CountedLayer::live = 0;
}  // namespace coretest
