# The window shell: the GTK 3 + WebKitGTK 4.1 backend, the embedded dashboard page, and the
# desktop entry and icons that `cmake --install` puts in place.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(WEBKITGTK REQUIRED IMPORTED_TARGET webkit2gtk-4.1)

# The rules the shell follows, free of GTK so they are tested without a window.
add_library(quendrel_fenster_logik STATIC
  fenster_regeln.cpp
  seite.cpp
  seitenbruecke.cpp
)
target_link_libraries(quendrel_fenster_logik PUBLIC quendrel_base)

# The page is embedded at build time. The glob is checked on every build, so a page that
# appears after configuring is picked up; until then a placeholder says it is missing.
set(quendrel_seite ${PROJECT_SOURCE_DIR}/frontend/dist/index.html)
file(GLOB quendrel_seite_da CONFIGURE_DEPENDS ${quendrel_seite})
if(NOT quendrel_seite_da)
  message(WARNING "frontend/dist/index.html fehlt: das Programm zeigt einen Platzhalter")
endif()
set(quendrel_seite_cpp ${CMAKE_CURRENT_BINARY_DIR}/seite_eingebettet.cpp)
add_custom_command(
  OUTPUT ${quendrel_seite_cpp}
  COMMAND ${CMAKE_COMMAND} -DQUELLE=${quendrel_seite} -DZIEL=${quendrel_seite_cpp}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/seite_einbetten.cmake
  DEPENDS ${quendrel_seite_da} ${CMAKE_CURRENT_SOURCE_DIR}/seite_einbetten.cmake
  COMMENT "Dashboard-Seite einbetten"
  VERBATIM)

add_library(quendrel_fenster STATIC
  fenster_gtk.cpp
  fenster_gtk_ansicht.cpp
  fenster_gtk_compat.cpp
  ${quendrel_seite_cpp}
)
target_include_directories(quendrel_fenster PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quendrel_fenster
  PUBLIC quendrel_fenster_logik Threads::Threads
  PRIVATE PkgConfig::GTK3 PkgConfig::WEBKITGTK)

include(GNUInstallDirs)
# The entry is named after the application id, which is how desktops match the running
# window to it. Exec takes the installed path, quoted and escaped as desktop entries require.
set(quendrel_exec "${CMAKE_INSTALL_FULL_BINDIR}/quendrel")
foreach(zeichen "\\" "\"" "`" "$")
  string(REPLACE "${zeichen}" "\\${zeichen}" quendrel_exec "${quendrel_exec}")
endforeach()
string(REPLACE "\\" "\\\\" quendrel_exec "${quendrel_exec}")
string(REPLACE "%" "%%" quendrel_exec "${quendrel_exec}")
set(QUENDREL_EXEC "\"${quendrel_exec}\"")
configure_file(${PROJECT_SOURCE_DIR}/packaging/de.quendrel.Quendrel.desktop.in
               ${CMAKE_CURRENT_BINARY_DIR}/de.quendrel.Quendrel.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/de.quendrel.Quendrel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(groesse 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/symbole/quendrel-${groesse}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${groesse}x${groesse}/apps
          RENAME quendrel.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quendrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
