# Makes one tray icon per colour level from the program's icon: the same drawing, its disc in
# the level's colour. Run as a script: cmake -DQUELLE=<quendrel.svg> -DZIEL=<folder> -P this.
# The levels and colours are the page's scale (frontend/dist/index.html, STUFEN); each disc
# runs from a lighter tint at the top to the colour itself, as the program's icon does.
set(stufen
  "gruen|#64d68e|#22c55e"
  "hellgruen|#a9db5c|#84cc16"
  "gelb|#fcdb5b|#facc15"
  "orange|#fb9d5c|#f97316"
  "rot|#f47c7c|#ef4444")
file(READ "${QUELLE}" vorlage)
# While no limit is known the tray shows the program's own icon, which a build tree has no
# theme for.
file(WRITE "${ZIEL}/quendrel.svg" "${vorlage}")
foreach(stufe ${stufen})
  string(REPLACE "|" ";" teile "${stufe}")
  list(GET teile 0 name)
  list(GET teile 1 oben)
  list(GET teile 2 unten)
  string(REPLACE "#F4B183" "${oben}" svg "${vorlage}")
  string(REPLACE "#E8875B" "${unten}" svg "${svg}")
  if(svg STREQUAL vorlage)
    message(FATAL_ERROR "${QUELLE}: die Farben der Scheibe haben sich geändert")
  endif()
  file(WRITE "${ZIEL}/quendrel-tray-${name}.svg.neu" "${svg}")
  file(RENAME "${ZIEL}/quendrel-tray-${name}.svg.neu" "${ZIEL}/quendrel-tray-${name}.svg")
endforeach()
