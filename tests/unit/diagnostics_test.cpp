// Memory exhaustion and internal errors end the process with their own
// messages; these paths run in child processes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/diagnostics.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUARN_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARN_UNDER_ASAN 1
#endif
#endif

namespace {

// The address sanitizer reports an impossible allocation itself instead of
// letting it fail, so the exhaustion paths can only be seen without it.
#ifdef QUARN_UNDER_ASAN
#define SKIP_UNDER_ASAN() \
  GTEST_SKIP() << "allocation failures are intercepted by the address sanitizer"
#else
#define SKIP_UNDER_ASAN() (void)0
#endif

const std::size_t impossible_size = SIZE_MAX / 2;

TEST(MemoryDeathTest, FailedMallocateEndsTheRunWithStatus1) {
  SKIP_UNDER_ASAN();
  EXPECT_EXIT(mallocate(impossible_size), testing::ExitedWithCode(1),
              "^quarn: memory exhausted\n$");
}

TEST(MemoryDeathTest, FailedOperatorNewGoesThroughTheSameEnd) {
  SKIP_UNDER_ASAN();
  EXPECT_EXIT(
      {
        install_memory_handler();
        std::vector<char> table(impossible_size);
        table[0] = 1;
      },
      testing::ExitedWithCode(1), "^quarn: memory exhausted\n$");
}

// A count past what the tables index names the limit and the count, and no
// line of the grammar, named or not.
TEST(LimitDeathTest, NamesTheLimitAndTheCountNotTheLine) {
  current_line = 7;
  for (const char *path : {static_cast<const char *>(nullptr), "g.y"}) {
    grammar_path = path;
    EXPECT_EXIT(too_many("states", 2147483648LL), testing::ExitedWithCode(1),
                "^quarn: limit of 2147483647 exceeded, too many states \\(2147483648\\)\n$");
  }
}

TEST(InternalErrorDeathTest, AbortsAfterItsMessage) {
  EXPECT_DEATH(internal_error("map_goto"), "^internal error, map_goto\n");
}

}  // namespace
