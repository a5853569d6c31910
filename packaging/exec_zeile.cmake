# quendrel_exec_zeile(<variable> <program>): the program's path as a desktop entry's Exec
# value holds it, the way the program writes its own autostart entry: quoted, with the Exec
# quoting (backslash before \ " ` $, %% for %), then the string escapes (\\ \n \t \r).
function(quendrel_exec_zeile ergebnis programm)
  set(text "${programm}")
  foreach(zeichen "\\" "\"" "`" "$")
    string(REPLACE "${zeichen}" "\\${zeichen}" text "${text}")
  endforeach()
  string(REPLACE "%" "%%" text "${text}")
  set(text "\"${text}\"")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  set(${ergebnis} "${text}" PARENT_SCOPE)
endfunction()
