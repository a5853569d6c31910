# What `cmake --install` puts in place on Linux: both programs, the desktop entry and the
# icons; and the Debian package that carries the same files (`make deb`).
include(GNUInstallDirs)
install(TARGETS quendrel quendrel-status)

# The entry is named after the application id, which is how desktops match the running
# window to it. It is written at install time: the prefix of `make install` (~/.local) is
# only known then.
set(quendrel_eintrag ${CMAKE_CURRENT_BINARY_DIR}/de.quendrel.Quendrel.desktop)
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\"
    -DQUELLE=${PROJECT_SOURCE_DIR}/packaging/de.quendrel.Quendrel.desktop.in
    -DZIEL=${quendrel_eintrag}
    \"-DPROGRAMM=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quendrel\"
    -P ${PROJECT_SOURCE_DIR}/packaging/desktop_eintrag.cmake
    COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${quendrel_eintrag} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(groesse 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/symbole/quendrel-${groesse}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${groesse}x${groesse}/apps
          RENAME quendrel.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quendrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The tray's icons, one per colour level, drawn when building (app/tray/CMakeLists.txt).
foreach(stufe gruen hellgruen gelb orange rot)
  install(FILES ${CMAKE_BINARY_DIR}/app/symbole/quendrel-tray-${stufe}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()

# The Debian package. Its dependencies are what dpkg-shlibdeps finds the programs linked
# against, so `apt install ./quendrel_….deb` pulls in GTK, WebKitGTK and the rest.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendrel)
set(CPACK_PACKAGE_VENDOR Quendrel)
set(CPACK_PACKAGE_CONTACT "Quendrel <quendrel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Verbrauchsanzeige für Claude Code")
set(CPACK_PACKAGE_DESCRIPTION
  "Shows the tokens Claude Code used today, per day, per model and per project, and how much of the plan's 5-hour and weekly limits is used; feeds a USB desk display.")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tray's icons are SVG, which GDK draws through librsvg's loader.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "librsvg2-common")
set(CPACK_STRIP_FILES ON)
include(CPack)
