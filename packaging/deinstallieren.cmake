# `make uninstall`: removes what `cmake --install` put in place, as its manifest lists it,
# the folders that only this copy filled, and the autostart entry that this copy of the
# program wrote (an entry that starts another copy, the package's say, is left alone).
#   cmake -DMANIFEST=<build>/install_manifest.txt -DPREFIX=<prefix> -P deinstallieren.cmake
include(${CMAKE_CURRENT_LIST_DIR}/exec_zeile.cmake)

# Where the program writes its autostart entry; a relative XDG_CONFIG_HOME is ignored, as the
# program ignores it.
if("$ENV{XDG_CONFIG_HOME}" MATCHES "^/")
  set(AUTOSTART "$ENV{XDG_CONFIG_HOME}/autostart/quendrel.desktop")
else()
  set(AUTOSTART "$ENV{HOME}/.config/autostart/quendrel.desktop")
endif()

if(NOT EXISTS "${MANIFEST}")
  message(STATUS "Nichts zu entfernen: ${MANIFEST} fehlt (noch nicht installiert?)")
  return()
endif()

# The entry names the program as the system reports it, without links.
if(EXISTS "${AUTOSTART}" AND EXISTS "${PREFIX}/bin/quendrel")
  file(REAL_PATH "${PREFIX}/bin/quendrel" programm)
  quendrel_exec_zeile(exec "${programm}")
  file(READ "${AUTOSTART}" eintrag)
  string(FIND "\n${eintrag}" "\nExec=${exec} --hintergrund\n" stelle)
  if(stelle GREATER -1)
    message(STATUS "Entfernen: ${AUTOSTART}")
    file(REMOVE "${AUTOSTART}")
  endif()
endif()

# Only what lies below the prefix: a list from another install (the package's, into /usr)
# must not reach beyond it.
file(STRINGS "${MANIFEST}" dateien ENCODING UTF-8)
foreach(datei IN LISTS dateien)
  string(FIND "${datei}" "${PREFIX}/" anfang)
  if(NOT anfang EQUAL 0)
    message(STATUS "Übergangen, liegt nicht unter ${PREFIX}: ${datei}")
  elseif(EXISTS "${datei}" OR IS_SYMLINK "${datei}")
    message(STATUS "Entfernen: ${datei}")
    file(REMOVE "${datei}")
  endif()
endforeach()
file(REMOVE "${MANIFEST}")

# Folders of Quendrel's own; shared ones (bin, the icon theme) stay even when empty.
foreach(ordner share/doc/quendrel)
  if(IS_DIRECTORY "${PREFIX}/${ordner}")
    file(GLOB rest "${PREFIX}/${ordner}/*")
    if(NOT rest)
      file(REMOVE_RECURSE "${PREFIX}/${ordner}")
    endif()
  endif()
endforeach()
