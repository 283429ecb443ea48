// The sanitizer build must fail a test on undefined behaviour, not print a line and go on.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

[[gnu::noinline]] int increment(int x) { return x + 1; }

[[gnu::noinline]] int shiftLeft(int x, int by) { return x << by; }

volatile int gMax = INT_MAX;
volatile int gWide = 40;

}  // namespace

TEST(UndefinedBehaviourDeathTest, StopsTheProcessWhateverTheRuntimeOptions) {
    // The child re-runs this binary and reads these options at start: even with the runtime told
    // to go on after a report, the compiled-in checks must end the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(setenv("UBSAN_OPTIONS", "halt_on_error=0:print_stacktrace=0", 1), 0);
    EXPECT_DEATH(std::exit(increment(gMax) == 0 ? 3 : 0), "runtime error: signed integer overflow");
    EXPECT_DEATH(std::exit(shiftLeft(1, gWide) == 0 ? 3 : 0), "runtime error: shift exponent 40");
    // well-defined input passes through untouched
    EXPECT_EQ(increment(41), 42);
    EXPECT_EQ(shiftLeft(1, 4), 16);
}
