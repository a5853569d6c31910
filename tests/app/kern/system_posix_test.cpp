// The platform's name in the page's state; the state's tests take it from here.
#include <gtest/gtest.h>

#include "app/kern/zustand.hpp"

namespace quendrel {
namespace {

TEST(System, NamesThePlatform) {
    EXPECT_EQ(systemName(), "linux");
}

}  // namespace
}  // namespace quendrel
