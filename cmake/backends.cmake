# The one place that chooses each subsystem's platform backends. Subsystem folders list only
# their portable files; what talks to the system is added here, by platform, so a reader sees
# every platform difference of the build at once.

if(WIN32)
  set(QUENDREL_PLATTFORM win)
else()
  set(QUENDREL_PLATTFORM posix)
endif()

# --- base ------------------------------------------------------------------------------
if(WIN32)
  target_sources(quendrel_base PRIVATE
    base/utf16_win.cpp base/umgebung_win.cpp base/heim_win.cpp base/zeit_win.cpp
    base/faden_win.cpp base/konsole_win.cpp base/systemtext_win.cpp base/datei_win.cpp
    base/endwache_win.cpp base/pfad_win.cpp base/arbeitsspeicher_win.cpp)
  # The message box that answers --help where no console is.
  target_link_libraries(quendrel_base PRIVATE user32)
else()
  target_sources(quendrel_base PRIVATE
    base/umgebung_posix.cpp base/heim_posix.cpp base/zeit_posix.cpp
    base/faden_posix.cpp base/konsole_posix.cpp base/datei_posix.cpp base/endwache_posix.cpp)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_sources(quendrel_base PRIVATE base/arbeitsspeicher_linux.cpp)
  else()
    target_sources(quendrel_base PRIVATE base/arbeitsspeicher_ohne.cpp)
  endif()
endif()

if(WIN32 AND TARGET quendrel_base_tests)
  target_sources(quendrel_base_tests PRIVATE tests/base/pfad_win_test.cpp)
endif()

# --- ledger ----------------------------------------------------------------------------
if(WIN32)
  target_sources(quendrel_ledger PRIVATE
    ledger/ordner_win.cpp ledger/waechter_win.cpp)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_sources(quendrel_ledger PRIVATE
    ledger/ordner_linux.cpp ledger/waechter_linux.cpp)
else()
  target_sources(quendrel_ledger PRIVATE
    ledger/ordner_std.cpp ledger/waechter_ohne.cpp)
endif()
# The pre-filter's wide vectors are chosen at run time; only x86-64 has them to choose.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  target_sources(quendrel_ledger PRIVATE ledger/vorfilter_x86.cpp)
else()
  target_sources(quendrel_ledger PRIVATE ledger/vorfilter_breit_ohne.cpp)
endif()
if(TARGET quendrel_ledger_testhilfen)
  target_sources(quendrel_ledger_testhilfen PRIVATE
    tests/ledger/transkript_${QUENDREL_PLATTFORM}.cpp)
  # Paths beyond MAX_PATH exist on Windows only.
  if(WIN32)
    target_sources(quendrel_ledger_tests PRIVATE tests/ledger/langer_pfad_win_test.cpp)
  endif()
endif()
# The portable walk (std::filesystem) is built on Linux as well, so that its tests check it
# against the same cases as the native walk. Not on Windows: mingw's std::filesystem keeps
# file times only to the second and makes no links, and ordner_win.cpp walks there.
if(NOT WIN32)
  add_library(quendrel_ordner_std STATIC ledger/ordner_std.cpp)
  target_link_libraries(quendrel_ordner_std PUBLIC quendrel_base)
  if(TARGET quendrel_ledger_testhilfen)
    quendrel_test(quendrel_ordner_std_tests
      SOURCES tests/ledger/ordner_test.cpp
      LIBS quendrel_ordner_std quendrel_ledger_testhilfen)
    set_target_properties(quendrel_ordner_std_tests
      PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/ledger)
  endif()
endif()

# --- history store ---------------------------------------------------------------------
if(WIN32)
  target_sources(quendrel_verlauf PRIVATE verlauf/ablage_win.cpp)
else()
  target_sources(quendrel_verlauf PRIVATE verlauf/ablage_xdg.cpp)
endif()
# A full disk and a read-only folder, made real where the tests may mount a file system.
if(TARGET quendrel_verlauf_tests AND NOT WIN32)
  target_sources(quendrel_verlauf_tests PRIVATE tests/verlauf/speicher_posix_test.cpp)
endif()

# --- limits ----------------------------------------------------------------------------
if(WIN32)
  target_sources(quendrel_limits PRIVATE limits/prozess_win.cpp limits/programm_win.cpp)
else()
  target_sources(quendrel_limits PRIVATE limits/prozess_posix.cpp limits/programm_posix.cpp)
endif()
# The stand-in program the tests run in place of the tool, and the tests that only one
# platform can run (process ids, links and file modes on POSIX; cmd.exe, PATHEXT and the
# Windows install places on Windows).
if(TARGET quendrel_stellvertreter)
  target_sources(quendrel_stellvertreter PRIVATE
    tests/hilfen/stellvertreter_${QUENDREL_PLATTFORM}.cpp)
  if(WIN32)
    # wmain: the arguments as the C runtime parses the wide command line.
    target_link_options(quendrel_stellvertreter PRIVATE -municode)
  endif()
endif()
if(TARGET quendrel_limits_tests)
  target_sources(quendrel_limits_tests PRIVATE
    tests/limits/prozess_${QUENDREL_PLATTFORM}_test.cpp
    tests/limits/programm_${QUENDREL_PLATTFORM}_test.cpp)
  target_sources(quendrel_limits_dienst_tests PRIVATE
    tests/limits/limits_${QUENDREL_PLATTFORM}_test.cpp)
endif()

# --- display ---------------------------------------------------------------------------
if(WIN32)
  target_sources(quendrel_display PRIVATE display/seriell_win.cpp display/anschluss_win.cpp)
  target_link_libraries(quendrel_display PRIVATE setupapi advapi32)
else()
  target_sources(quendrel_display PRIVATE
    display/seriell_libserialport.cpp display/anschluss_posix.cpp)
  target_link_libraries(quendrel_display PRIVATE PkgConfig::SERIALPORT)
endif()
# The port backend's own tests: over pseudo-terminals on POSIX, over COM ports on Windows.
if(TARGET quendrel_display_tests)
  target_sources(quendrel_display_tests PRIVATE
    tests/display/anschluss_${QUENDREL_PLATTFORM}_test.cpp)
  # Under Wine the COM ports lead to the Linux build's simulated displays.
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(QUENDREL_LINUX_DISPLAYSIMULATOR
      "${PROJECT_SOURCE_DIR}/build/release/tools/quendrel-displaysimulator"
      CACHE FILEPATH "The Linux simulated display that the Windows port tests talk to")
    add_test(NAME display_com_simulator
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/display/mit_simuliertem_com.sh
              ${QUENDREL_LINUX_DISPLAYSIMULATOR} $<TARGET_FILE:quendrel_display_tests>
              --gtest_filter=SeriellerAnschluss.*:Display.ConnectsAndSendsOverACommPort)
    set_tests_properties(display_com_simulator PROPERTIES TIMEOUT 300)
  endif()
endif()

# --- app: autostart and the application object ---------------------------------------------
if(WIN32)
  target_sources(quendrel_autostart PRIVATE app/autostart/autostart_win.cpp)
  target_link_libraries(quendrel_autostart PRIVATE advapi32)
  target_sources(quendrel_kern PRIVATE app/kern/system_win.cpp)
else()
  target_sources(quendrel_autostart PRIVATE
    app/autostart/autostart_eintrag.cpp app/autostart/autostart_xdg.cpp)
  target_sources(quendrel_kern PRIVATE app/kern/system_linux.cpp)
endif()
# Their tests: where the autostart state is stored, the home folder's variables.
if(TARGET quendrel_temp_heim)
  target_sources(quendrel_temp_heim PRIVATE tests/app/temp_heim_${QUENDREL_PLATTFORM}.cpp)
  target_sources(quendrel_kern_tests PRIVATE
    tests/app/kern/system_${QUENDREL_PLATTFORM}_test.cpp)
  if(WIN32)
    target_sources(quendrel_autostart_tests PRIVATE tests/app/autostart/autostart_win_test.cpp)
  else()
    target_sources(quendrel_autostart_tests PRIVATE tests/app/autostart/autostart_xdg_test.cpp)
  endif()
endif()

# --- app: window shell -----------------------------------------------------------------
if(TARGET quendrel_fenster)
  if(WIN32)
    # A Win32 window hosting WebView2, reached through our own declarations of its interfaces,
    # the runtime's check before the window is made, and the single instance with its
    # hand-over (GtkApplication does that on Linux).
    target_sources(quendrel_fenster PRIVATE
      app/fenster/win/fenster_win.cpp app/fenster/win/laufzeitpruefung_win.cpp
      app/fenster/win/webansicht_webview2_win.cpp app/fenster/win/webview2_lader_win.cpp
      app/fenster/win/einzelinstanz_win.cpp)
    target_link_libraries(quendrel_fenster PRIVATE
      ole32 shlwapi shell32 user32 gdi32 advapi32 uuid dwmapi version)
    set_target_properties(quendrel PROPERTIES WIN32_EXECUTABLE ON)
  else()
    pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
    pkg_check_modules(WEBKITGTK REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
    # Xlib itself: GDK would end the process when the X connection is lost.
    pkg_check_modules(XLIB REQUIRED IMPORTED_TARGET x11)
    target_sources(quendrel_fenster PRIVATE
      app/fenster/gtk/fenster_gtk.cpp app/fenster/gtk/fenster_gtk_ansicht.cpp
      app/fenster/gtk/fenster_gtk_compat.cpp)
    target_link_libraries(quendrel_fenster PRIVATE
      PkgConfig::GTK3 PkgConfig::WEBKITGTK PkgConfig::XLIB)
    include(packaging/linux.cmake)
  endif()
endif()
# The Windows shell's tests: its parts one by one (the web view layer against stand-in
# runtimes, the single instance), and the shell with a stand-in web view and the real program,
# watched on a private X server under Wine. (The GTK shell's tests under Xvfb are added with
# the other tests below.)
if(WIN32 AND TARGET quendrel_fenster AND TARGET quendrel_testhilfen)
  # A stand-in for the runtime's library, loaded by a test like the real one. A library is
  # not linked with the programs' flags, so it takes the C++ runtime in itself here.
  add_library(quendrel_falsche_webview2 SHARED tests/app/fenster/win/falsche_webview2_win.cpp)
  target_include_directories(quendrel_falsche_webview2 PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(quendrel_falsche_webview2 PRIVATE -static -static-libgcc -static-libstdc++)
  # Its version record, which the search reads from a runtime in a folder of its own.
  set(quendrel_falsche_version ${CMAKE_BINARY_DIR}/tests/app/fenster/win/falsche_webview2_win.o)
  add_custom_command(
    OUTPUT ${quendrel_falsche_version}
    COMMAND ${CMAKE_RC_COMPILER} -i ${PROJECT_SOURCE_DIR}/tests/app/fenster/win/falsche_webview2_win.rc
            -o ${quendrel_falsche_version}
    DEPENDS ${PROJECT_SOURCE_DIR}/tests/app/fenster/win/falsche_webview2_win.rc
    VERBATIM)
  target_sources(quendrel_falsche_webview2 PRIVATE ${quendrel_falsche_version})
  # A stand-in for Microsoft's loader library, under its name in a folder of its own.
  add_library(quendrel_falsches_ladeprogramm SHARED
    tests/app/fenster/win/falsches_ladeprogramm_win.cpp)
  target_include_directories(quendrel_falsches_ladeprogramm PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(quendrel_falsches_ladeprogramm PRIVATE ole32)
  target_link_options(quendrel_falsches_ladeprogramm PRIVATE
    -static -static-libgcc -static-libstdc++)
  set_target_properties(quendrel_falsches_ladeprogramm PROPERTIES
    OUTPUT_NAME WebView2Loader PREFIX ""
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/app/fenster/win/ladeprogramm)
  quendrel_test(quendrel_fenster_win_teile_tests
    SOURCES tests/app/fenster/win/webansicht_webview2_win_test.cpp
            tests/app/fenster/win/webview2_laufzeit_win_test.cpp
            tests/app/fenster/win/einzelinstanz_win_test.cpp
    LIBS quendrel_fenster)
  target_compile_definitions(quendrel_fenster_win_teile_tests PRIVATE
    QUENDREL_FALSCHE_WEBVIEW2="$<TARGET_FILE:quendrel_falsche_webview2>"
    QUENDREL_FALSCHES_LADEPROGRAMM="$<TARGET_FILE:quendrel_falsches_ladeprogramm>")
  add_dependencies(quendrel_fenster_win_teile_tests quendrel_falsche_webview2
    quendrel_falsches_ladeprogramm)

  add_executable(quendrel_fenster_win_tests
    tests/app/fenster/win/fenster_win_test.cpp
    tests/app/fenster/win/stellvertreter_ansicht_win.cpp)
  target_link_libraries(quendrel_fenster_win_tests PRIVATE
    quendrel_fenster quendrel_testhilfen GTest::gtest)
  target_compile_definitions(quendrel_fenster_win_tests PRIVATE
    QUENDREL_PROGRAMM="$<TARGET_FILE:quendrel>")
  add_dependencies(quendrel_fenster_win_tests quendrel)
  set_target_properties(quendrel_fenster_win_teile_tests quendrel_fenster_win_tests
    PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/app/fenster/win)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME fenster_win
      COMMAND ${PROJECT_SOURCE_DIR}/tests/app/fenster/mit_xvfb.sh
              ${PROJECT_SOURCE_DIR}/tools/windows/wine.sh
              $<TARGET_FILE:quendrel_fenster_win_tests>)
    set_tests_properties(fenster_win PROPERTIES LABELS xvfb)
  else()
    add_test(NAME fenster_win COMMAND quendrel_fenster_win_tests)
  endif()
  set_tests_properties(fenster_win PROPERTIES TIMEOUT 900)
endif()

# --- tray and limit warnings ------------------------------------------------------------
if(TARGET quendrel_tray)
  if(WIN32)
    # The notification area's icon, drawn at run time, and the warnings as toasts or its
    # balloons.
    target_sources(quendrel_tray PRIVATE
      app/tray/tray_win.cpp app/tray/benachrichtigung_win.cpp app/tray/einstellungen_win.cpp)
    target_link_libraries(quendrel_tray PRIVATE shell32 ole32 uuid user32 gdi32 dwmapi)
    # The icon under Wine's shell, on a private X server, and the warnings' ways.
    if(TARGET quendrel_testhilfen)
      add_executable(quendrel_tray_win_tests
        tests/app/tray/tray_win_test.cpp tests/app/tray/benachrichtigung_win_test.cpp)
      target_link_libraries(quendrel_tray_win_tests PRIVATE
        quendrel_tray quendrel_testhilfen GTest::gtest GTest::gtest_main gdi32 user32 shell32 ole32
        uuid)
      set_target_properties(quendrel_tray_win_tests
        PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/app/tray)
      if(CMAKE_CROSSCOMPILING)
        add_test(NAME tray_win
          COMMAND ${PROJECT_SOURCE_DIR}/tests/app/fenster/mit_xvfb.sh
                  ${PROJECT_SOURCE_DIR}/tests/app/tray/mit_eigenem_wine.sh
                  $<TARGET_FILE:quendrel_tray_win_tests>)
        set_tests_properties(tray_win PROPERTIES LABELS xvfb TIMEOUT 300)
      endif()
    endif()
  else()
    # A StatusNotifierItem through ayatana (which falls back where no tray host runs), and
    # notifications through GIO.
    pkg_check_modules(AYATANA REQUIRED IMPORTED_TARGET ayatana-appindicator3-0.1)
    target_sources(quendrel_tray PRIVATE
      app/tray/tray_ayatana.cpp app/tray/benachrichtigung_gio.cpp app/tray/einstellungen_xdg.cpp)
    target_link_libraries(quendrel_tray PRIVATE PkgConfig::AYATANA)
  endif()
endif()
if(TARGET quendrel_tray_tests)
  if(WIN32)
    target_sources(quendrel_tray_tests PRIVATE tests/app/tray/einstellungen_win_test.cpp)
  else()
    target_sources(quendrel_tray_tests PRIVATE tests/app/tray/einstellungen_xdg_test.cpp)
  endif()
endif()

# --- Windows resources and downloads ---------------------------------------------------
if(WIN32)
  include(packaging/windows.cmake)
endif()

# --- tests -----------------------------------------------------------------------------
if(TARGET quendrel_testhilfen)
  target_sources(quendrel_testhilfen PRIVATE
    tests/hilfen/umgebung_${QUENDREL_PLATTFORM}.cpp
    tests/hilfen/zeitzone_${QUENDREL_PLATTFORM}.cpp
    tests/hilfen/fifo_${QUENDREL_PLATTFORM}.cpp)
  # The Windows status program against the Linux one, over the same transcripts.
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(QUENDREL_LINUX_STATUS "${PROJECT_SOURCE_DIR}/build/release/app/quendrel-status"
      CACHE FILEPATH "The Linux quendrel-status that the Windows one is compared with")
    add_test(NAME status_wie_linux
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/status_wie_linux.sh
              $<TARGET_FILE:quendrel-status> ${QUENDREL_LINUX_STATUS})
    # quendrel.exe answers --help and --version before anything starts.
    if(TARGET quendrel)
      add_test(NAME programm_sofort
        COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/programm/sofort.sh --wine
                $<TARGET_FILE:quendrel>)
    endif()
  endif()
  # The GTK shell and the whole program, watched under Xvfb.
  if(QUENDREL_FENSTER AND NOT WIN32)
    add_subdirectory(tests/app/fenster/gtk)
    include(tests/app/tray/tray_linux.cmake)
    add_subdirectory(tests/app/programm)
    # `make install`'s step, into a temporary prefix.
    add_test(NAME installieren
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/paket/installieren.sh ${CMAKE_BINARY_DIR})
  endif()
endif()
