# Writes the dashboard page into a C++ source file as a byte array, so the program carries it.
#   cmake -DQUELLE=<index.html> -DSCHRIFTEN=<folder> -DZIEL=<file.cpp> -P seite_einbetten.cmake
# Every *-<weight>-normal.woff2 in SCHRIFTEN becomes an @font-face with a data: address, in a
# style block of its own ahead of the page's, so the page needs no file beside it. Then the page
# gets its own Content-Security-Policy as the first element of its head: exactly its style and
# script blocks, by their SHA-256, and fonts from data: addresses. An inline script or style
# that somebody slips into the page does not run. (The shell's policy for any page it serves,
# sicherheitsRichtlinie(), applies as well; a page's policy can only narrow it.)
# This is a CMake script, not a build tool of our own, so that a cross build embeds the same
# way without running anything built for the target. A missing page (before the dashboard
# exists) embeds a placeholder that says so.
cmake_minimum_required(VERSION 3.20)

set(base64Zeichen "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")

# Base64 of the bytes given as lower-case hexadecimal text. Each step takes three bytes.
function(base64_aus_hex hex ergebnis)
  # One or two bytes at the end are padded to three with zeros; "=" then stands for each
  # character that only the padding made.
  string(LENGTH "${hex}" laenge)
  math(EXPR rest "${laenge} % 6")
  set(fuell "")
  if(rest EQUAL 2)
    string(APPEND hex "0000")
    set(fuell "==")
  elseif(rest EQUAL 4)
    string(APPEND hex "00")
    set(fuell "=")
  endif()
  string(LENGTH "${hex}" laenge)
  set(text "")
  set(pos 0)
  while(pos LESS laenge)
    string(SUBSTRING "${hex}" ${pos} 6 gruppe)
    math(EXPR n "0x${gruppe}")
    foreach(verschiebung 18 12 6 0)
      math(EXPR index "(${n} >> ${verschiebung}) & 63")
      string(SUBSTRING "${base64Zeichen}" ${index} 1 zeichen)
      string(APPEND text "${zeichen}")
    endforeach()
    math(EXPR pos "${pos} + 6")
  endwhile()
  string(LENGTH "${text}" textLaenge)
  string(LENGTH "${fuell}" fuellLaenge)
  math(EXPR behalten "${textLaenge} - ${fuellLaenge}")
  string(SUBSTRING "${text}" 0 ${behalten} text)
  set(${ergebnis} "${text}${fuell}" PARENT_SCOPE)
endfunction()

# One @font-face per font file; the weight comes from the file's name. The font's licence text
# (OFL.txt beside the files) travels with it as a comment, as the licence asks.
function(schriftstil ordner ergebnis)
  file(GLOB dateien "${ordner}/*-normal.woff2")
  list(SORT dateien)
  set(stil "")
  if(dateien AND EXISTS "${ordner}/OFL.txt")
    file(READ "${ordner}/OFL.txt" lizenz)
    string(REPLACE "*/" "* /" lizenz "${lizenz}")
    set(stil "/* IBM Plex Sans\n${lizenz}*/\n")
  endif()
  foreach(datei IN LISTS dateien)
    get_filename_component(name "${datei}" NAME)
    if(NOT name MATCHES "-([0-9]+)-normal\\.woff2$")
      continue()
    endif()
    set(gewicht "${CMAKE_MATCH_1}")
    file(READ "${datei}" hex HEX)
    base64_aus_hex("${hex}" daten)
    string(APPEND stil "@font-face{font-family:\"IBM Plex Sans\";font-style:normal;"
      "font-weight:${gewicht};font-display:block;"
      "src:url(data:font/woff2;base64,${daten}) format(\"woff2\")}\n")
  endforeach()
  set(${ergebnis} "${stil}" PARENT_SCOPE)
endfunction()

# The 'sha256-…' sources for the contents of every <tag>…</tag> in the page.
function(blockhashes seite tag ergebnis)
  set(quellen "")
  set(auf "<${tag}>")
  set(zu "</${tag}>")
  string(LENGTH "${auf}" aufLaenge)
  while(TRUE)
    string(FIND "${seite}" "${auf}" anfang)
    if(anfang EQUAL -1)
      break()
    endif()
    math(EXPR anfang "${anfang} + ${aufLaenge}")
    string(SUBSTRING "${seite}" ${anfang} -1 seite)
    string(FIND "${seite}" "${zu}" ende)
    if(ende EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${seite}" 0 ${ende} inhalt)
    string(SHA256 hash "${inhalt}")
    base64_aus_hex("${hash}" hash64)
    list(APPEND quellen "'sha256-${hash64}'")
    string(SUBSTRING "${seite}" ${ende} -1 seite)
  endwhile()
  if(NOT quellen)
    set(quellen "'none'")
  endif()
  list(JOIN quellen " " quellen)
  set(${ergebnis} "${quellen}" PARENT_SCOPE)
endfunction()

if(EXISTS "${QUELLE}")
  file(READ "${QUELLE}" seite)
else()
  set(seite "<!doctype html><head><meta charset=utf-8><title>Quendrel</title><style>body{color:#f4f4f5}</style></head><body>Die Seite fehlt in diesem Build.</body>")
endif()

if(SCHRIFTEN)
  schriftstil("${SCHRIFTEN}" schriften)
  string(FIND "${seite}" "<style>" stelle)
  if(schriften AND NOT stelle EQUAL -1)
    string(SUBSTRING "${seite}" 0 ${stelle} vorn)
    string(SUBSTRING "${seite}" ${stelle} -1 hinten)
    set(seite "${vorn}<style>\n${schriften}</style>\n${hinten}")
  endif()
endif()

blockhashes("${seite}" style stile)
blockhashes("${seite}" script skripte)
# form-action and base-uri do not fall back to default-src; frame-ancestors cannot be set here.
set(richtlinie "default-src 'none'; script-src ${skripte}; style-src ${stile}; font-src data:; base-uri 'none'; form-action 'none'")
string(FIND "${seite}" "<head>" stelle)
if(stelle EQUAL -1)
  message(FATAL_ERROR "${QUELLE}: kein <head>, in den die Richtlinie der Seite gehört")
endif()
math(EXPR stelle "${stelle} + 6")
string(SUBSTRING "${seite}" 0 ${stelle} vorn)
string(SUBSTRING "${seite}" ${stelle} -1 hinten)
set(seite "${vorn}\n<meta http-equiv=\"Content-Security-Policy\" content=\"${richtlinie}\">${hinten}")

# The finished page, written out and embedded like any other bytes.
file(WRITE "${ZIEL}.html" "${seite}")
set(HERKUNFT "${QUELLE} by seite_einbetten.cmake")
set(QUELLE "${ZIEL}.html")
set(KOPF app/fenster/seite.hpp)
set(FUNKTION eingebetteteSeite)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/bytes_einbetten.cmake)
file(REMOVE "${ZIEL}.html")
