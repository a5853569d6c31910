/*
 * Restarts the test program once under the given script, then runs its GoogleTest tests there.
 */
#include "unter_xvfb.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace quendrel::test {

int laufeUnterXvfb(int argc, char** argv, const char* mitXvfbSkript) {
    // Copied before InitGoogleTest(), which strips its own flags from argv; the restarted program
    // needs them again.
    std::vector<char*> aufruf{const_cast<char*>(mitXvfbSkript)};
    aufruf.insert(aufruf.end(), argv, argv + argc);
    aufruf.push_back(nullptr);

    testing::InitGoogleTest(&argc, argv);
    constexpr const char* merker = "QUENDREL_UNTER_XVFB";
    if (!std::getenv(merker) && !GTEST_FLAG_GET(list_tests)) {
        // Survives execv(), so the second run does not restart itself.
        setenv(merker, "1", 1);
        execv(mitXvfbSkript, aufruf.data());
        std::perror(mitXvfbSkript);
        return 2;
    }
    return RUN_ALL_TESTS();
}

}  // namespace quendrel::test
