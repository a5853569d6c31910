# The tray and the limit warnings for real on Linux: the probe runs them as the program does,
# a stand-in answers for the desktop's notification service and tray host, each test on a
# private X server and D-Bus session (tests/app/fenster/mit_xvfb.sh).
set(quendrel_tray_tests ${PROJECT_SOURCE_DIR}/tests/app/tray)
add_executable(tray_probe ${quendrel_tray_tests}/tray_probe.cpp)
target_link_libraries(tray_probe PRIVATE quendrel_tray PkgConfig::GTK3)

add_executable(tray_dbus_stellvertreter ${quendrel_tray_tests}/tray_dbus_stellvertreter.cpp)
target_link_libraries(tray_dbus_stellvertreter PRIVATE PkgConfig::GTK3)

add_executable(quendrel_tray_xvfb_tests ${quendrel_tray_tests}/tray_xvfb_test.cpp)
target_link_libraries(quendrel_tray_xvfb_tests PRIVATE
  quendrel_fenster_testhilfe quendrel_testhilfen PkgConfig::GTK3)
target_compile_definitions(quendrel_tray_xvfb_tests PRIVATE
  QUENDREL_TRAY_PROBE="$<TARGET_FILE:tray_probe>"
  QUENDREL_DBUS_STELLVERTRETER="$<TARGET_FILE:tray_dbus_stellvertreter>"
  QUENDREL_MIT_XVFB="${PROJECT_SOURCE_DIR}/tests/app/fenster/mit_xvfb.sh")
add_dependencies(quendrel_tray_xvfb_tests tray_probe tray_dbus_stellvertreter)
set_target_properties(tray_probe tray_dbus_stellvertreter quendrel_tray_xvfb_tests
  PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/app/tray)
gtest_discover_tests(quendrel_tray_xvfb_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS xvfb TIMEOUT 300)
