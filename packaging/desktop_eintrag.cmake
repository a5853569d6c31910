# Writes the desktop entry with Exec pointing at the program where it is being installed.
# Run at install time, so `cmake --install --prefix …` and a package's /usr both get their
# own path:  QUELLE=<entry.in> ZIEL=<entry> PROGRAMM=<installed program>
# Exec takes the path quoted and escaped as desktop entries require: the Exec quoting
# (backslash before \ " ` $, %% for %), then the string escape of the backslash.
set(quendrel_exec "${PROGRAMM}")
foreach(zeichen "\\" "\"" "`" "$")
  string(REPLACE "${zeichen}" "\\${zeichen}" quendrel_exec "${quendrel_exec}")
endforeach()
string(REPLACE "\\" "\\\\" quendrel_exec "${quendrel_exec}")
string(REPLACE "%" "%%" quendrel_exec "${quendrel_exec}")
set(QUENDREL_EXEC "\"${quendrel_exec}\"")
configure_file("${QUELLE}" "${ZIEL}" @ONLY)
