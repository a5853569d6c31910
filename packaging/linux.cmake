# What `cmake --install` puts in place on Linux: both programs, the desktop entry, the
# AppStream metainfo, the icons, the manual pages and the copyright and changelog; and the
# Debian package that carries the same files (`make deb`).
include(GNUInstallDirs)
install(TARGETS quendrel quendrel-status)

set(quendrel_paket ${PROJECT_SOURCE_DIR}/packaging)
set(quendrel_paket_bau ${CMAKE_CURRENT_BINARY_DIR}/paket)
file(MAKE_DIRECTORY ${quendrel_paket_bau}/man/de)

# Who answers for the package: its Maintainer, the changelog's signature and the copyright's
# contact. `make deb BETREUER="Name <address>"` sets it.
set(QUENDREL_BETREUER "Quendrel <paket@quendrel.de>" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"")
set(quendrel_zusammenfassung "Usage display for Claude Code")
set(quendrel_beschreibung [=[
Quendrel shows how much you use Claude Code: the tokens of today and of the
last seven days, per day, per model and per project, and how much of the
plan's 5-hour and weekly limits is used. It reads the transcripts Claude Code
writes below the home folder and asks the claude tool for the limits.

A small USB display on the desk receives the same figures once a second. The
window closes to the background, and a tray icon shows the higher of the two
limits. Quendrel is an independent product, not made by Anthropic.]=])

# The entry is named after the application id, which is how desktops match the running
# window to it. It is written at install time: the prefix of `make install` (~/.local) is
# only known then.
set(quendrel_eintrag ${CMAKE_CURRENT_BINARY_DIR}/de.quendrel.Quendrel.desktop)
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\"
    -DQUELLE=${quendrel_paket}/de.quendrel.Quendrel.desktop.in
    -DZIEL=${quendrel_eintrag}
    \"-DPROGRAMM=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quendrel\"
    -P ${quendrel_paket}/desktop_eintrag.cmake
    COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${quendrel_eintrag} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${quendrel_paket}/de.quendrel.Quendrel.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(groesse 16 24 32 48 64 128 256)
  install(FILES ${quendrel_paket}/symbole/quendrel-${groesse}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${groesse}x${groesse}/apps
          RENAME quendrel.png)
endforeach()
install(FILES ${quendrel_paket}/quendrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The tray's icons, one per colour level, drawn when building (app/tray/CMakeLists.txt).
foreach(stufe gruen hellgruen gelb orange rot)
  install(FILES ${CMAKE_BINARY_DIR}/app/symbole/quendrel-tray-${stufe}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()

# The changelog's newest entry is the version being built; a version raised without an entry
# stops the build here rather than shipping a changelog that names another version.
file(STRINGS ${quendrel_paket}/debian/changelog.in quendrel_changelog_kopf LIMIT_COUNT 1)
if(NOT quendrel_changelog_kopf MATCHES "^quendrel \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog.in: der neueste Eintrag ist nicht "
                      "${PROJECT_VERSION}: ${quendrel_changelog_kopf}")
endif()
# The manual pages carry the date of that entry.
file(STRINGS ${quendrel_paket}/debian/changelog.in quendrel_changelog_zeilen REGEX "^ -- ")
list(GET quendrel_changelog_zeilen 0 quendrel_signatur)
string(REGEX MATCH "[0-9]+ [A-Z][a-z][a-z] [0-9][0-9][0-9][0-9]" quendrel_tag "${quendrel_signatur}")
set(QUENDREL_DATUM "${quendrel_tag}")

# The copyright file holds the font's licence text itself, in the form the format asks for:
# each line indented by one space, an empty line as " .".
file(READ ${PROJECT_SOURCE_DIR}/frontend/schrift/OFL.txt quendrel_ofl)
string(REGEX REPLACE "[ \t\r]*\n" "\n" quendrel_ofl "${quendrel_ofl}")
string(STRIP "${quendrel_ofl}" quendrel_ofl)
string(REPLACE "\n" "\n " quendrel_ofl " ${quendrel_ofl}")
string(REGEX REPLACE "\n \n" "\n .\n" quendrel_ofl "${quendrel_ofl}")
string(REGEX REPLACE "\n \n" "\n .\n" quendrel_ofl "${quendrel_ofl}")
set(QUENDREL_OFL "${quendrel_ofl}")
configure_file(${quendrel_paket}/debian/copyright.in ${quendrel_paket_bau}/copyright @ONLY)
configure_file(${quendrel_paket}/debian/changelog.in ${quendrel_paket_bau}/changelog @ONLY)

# Manual pages and the changelog go compressed, as Debian keeps them: gzip -9 without a name
# or time stamp, so the same sources give the same bytes.
set(quendrel_gepackt)
foreach(seite quendrel quendrel-status de/quendrel de/quendrel-status)
  configure_file(${quendrel_paket}/man/${seite}.1.in ${quendrel_paket_bau}/man/${seite}.1 @ONLY)
  list(APPEND quendrel_gepackt man/${seite}.1)
endforeach()
list(APPEND quendrel_gepackt changelog)
set(quendrel_gz)
foreach(datei IN LISTS quendrel_gepackt)
  add_custom_command(
    OUTPUT ${quendrel_paket_bau}/${datei}.gz
    COMMAND gzip -9nkf ${quendrel_paket_bau}/${datei}
    DEPENDS ${quendrel_paket_bau}/${datei}
    VERBATIM)
  list(APPEND quendrel_gz ${quendrel_paket_bau}/${datei}.gz)
endforeach()
add_custom_target(quendrel_paketdateien ALL DEPENDS ${quendrel_gz})
install(FILES ${quendrel_paket_bau}/man/quendrel.1.gz ${quendrel_paket_bau}/man/quendrel-status.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${quendrel_paket_bau}/man/de/quendrel.1.gz
              ${quendrel_paket_bau}/man/de/quendrel-status.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)
install(FILES ${quendrel_paket_bau}/copyright ${quendrel_paket_bau}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quendrel)
install(FILES ${quendrel_paket}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quendrel)

# The Debian package. Its dependencies are what dpkg-shlibdeps finds the programs linked
# against, so `apt install ./quendrel_….deb` pulls in GTK, WebKitGTK and the rest.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendrel)
set(CPACK_PACKAGE_VENDOR Quendrel)
set(CPACK_PACKAGE_CONTACT "${QUENDREL_BETREUER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${quendrel_zusammenfassung}")
set(CPACK_PACKAGE_DESCRIPTION "${quendrel_beschreibung}")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tray's icons are SVG, which GDK draws through librsvg's loader.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "librsvg2-common")
set(CPACK_STRIP_FILES ON)
include(CPack)
