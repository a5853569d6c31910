# Tests of the tray's model, the limit warnings' rules, the stored choice and what ties them
# together, on every platform. The tests of the real tray and notifications on a private
# D-Bus session are Linux's (tests/app/tray_linux.cmake).
quendrel_test(quendrel_tray_tests
  SOURCES ${PROJECT_SOURCE_DIR}/tests/app/einstellungen_test.cpp
          ${PROJECT_SOURCE_DIR}/tests/app/tray_dienst_test.cpp
          ${PROJECT_SOURCE_DIR}/tests/app/tray_test.cpp
          ${PROJECT_SOURCE_DIR}/tests/app/warnungen_test.cpp
  LIBS quendrel_tray)
set_target_properties(quendrel_tray_tests
  PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/app)
