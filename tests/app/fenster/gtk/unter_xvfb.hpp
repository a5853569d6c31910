// The main() of a GoogleTest program whose tests need a display: every run of the program
// (CTest runs each test on its own) starts itself again under mit_xvfb.sh, so each gets a
// private X server and D-Bus session. Listing the tests needs neither and runs directly.
#pragma once

namespace quendrel::test {

int laufeUnterXvfb(int argc, char** argv, const char* mitXvfbSkript);

}  // namespace quendrel::test
