# The window shell: its portable rules and the embedded dashboard page. The platform's shell
# (GTK 3 + WebKitGTK 4.1, or Win32) is added in cmake/backends.cmake.

# The rules every shell follows and the Windows web view's pure rules, free of any window system
# so they are tested without a window, on every platform.
add_library(quendrel_fenster_logik STATIC
  fenster_lauf.cpp
  fenster_regeln.cpp
  seite.cpp
  seitenbruecke.cpp
  webansicht.cpp
  webview2_laufzeit.cpp
)
target_link_libraries(quendrel_fenster_logik PUBLIC quendrel_base)

# The page is embedded at build time, with its font and its own policy. The globs are checked on
# every build, so a page that appears after configuring is picked up; until then a placeholder
# says it is missing. The step is a CMake script, so a cross build runs it the same way.
set(quendrel_seite ${PROJECT_SOURCE_DIR}/frontend/dist/index.html)
set(quendrel_schriften ${PROJECT_SOURCE_DIR}/frontend/schrift)
file(GLOB quendrel_seite_da CONFIGURE_DEPENDS ${quendrel_seite})
file(GLOB quendrel_schrift_dateien CONFIGURE_DEPENDS ${quendrel_schriften}/*.woff2
     ${quendrel_schriften}/OFL.txt)
if(NOT quendrel_seite_da)
  message(WARNING "frontend/dist/index.html fehlt: das Programm zeigt einen Platzhalter")
endif()
set(quendrel_seite_cpp ${CMAKE_CURRENT_BINARY_DIR}/seite_eingebettet.cpp)
add_custom_command(
  OUTPUT ${quendrel_seite_cpp}
  COMMAND ${CMAKE_COMMAND} -DQUELLE=${quendrel_seite} -DSCHRIFTEN=${quendrel_schriften}
          -DZIEL=${quendrel_seite_cpp} -P ${CMAKE_CURRENT_SOURCE_DIR}/seite_einbetten.cmake
  DEPENDS ${quendrel_seite_da} ${quendrel_schrift_dateien}
          ${CMAKE_CURRENT_SOURCE_DIR}/seite_einbetten.cmake
          ${PROJECT_SOURCE_DIR}/cmake/bytes_einbetten.cmake
  COMMENT "Dashboard-Seite einbetten"
  VERBATIM)

# The icon carried in the program, for a window run before the icon theme has it. (A Windows
# program carries its icons as resources and never links this.)
set(quendrel_symbol_png ${PROJECT_SOURCE_DIR}/packaging/symbole/quendrel-256.png)
set(quendrel_symbol_cpp ${CMAKE_CURRENT_BINARY_DIR}/symbol_eingebettet.cpp)
add_custom_command(
  OUTPUT ${quendrel_symbol_cpp}
  COMMAND ${CMAKE_COMMAND} -DQUELLE=${quendrel_symbol_png} -DZIEL=${quendrel_symbol_cpp}
          -DKOPF=app/symbol.hpp -DFUNKTION=eingebettetesSymbol
          -P ${PROJECT_SOURCE_DIR}/cmake/bytes_einbetten.cmake
  DEPENDS ${quendrel_symbol_png} ${PROJECT_SOURCE_DIR}/cmake/bytes_einbetten.cmake
  COMMENT "Programmsymbol einbetten"
  VERBATIM)

# The shell's threads are the program's (faden.hpp), and so is the single-instance claim that
# the Windows shell makes itself.
add_library(quendrel_fenster STATIC ${quendrel_seite_cpp} ${quendrel_symbol_cpp})
target_include_directories(quendrel_fenster PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quendrel_fenster PUBLIC quendrel_fenster_logik quendrel_app Threads::Threads)
