# Writes the desktop entry with Exec pointing at the program where it is being installed.
# Run at install time, so `cmake --install --prefix …` and a package's /usr both get their
# own path:  QUELLE=<entry.in> ZIEL=<entry> PROGRAMM=<installed program>
include(${CMAKE_CURRENT_LIST_DIR}/exec_zeile.cmake)
quendrel_exec_zeile(QUENDREL_EXEC "${PROGRAMM}")
configure_file("${QUELLE}" "${ZIEL}" @ONLY)
