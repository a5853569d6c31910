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
  string(LENGTH "${hex}" laenge)
  math(EXPR rest "${laenge} % 6")
  math(EXPR ganz "${laenge} - ${rest}")
  set(text "")
  set(pos 0)
  while(pos LESS ganz)
    string(SUBSTRING "${hex}" ${pos} 6 gruppe)
    math(EXPR n "0x${gruppe}")
    math(EXPR a "${n} >> 18")
    math(EXPR b "(${n} >> 12) & 63")
    math(EXPR c "(${n} >> 6) & 63")
    math(EXPR d "${n} & 63")
    string(SUBSTRING "${base64Zeichen}" ${a} 1 za)
    string(SUBSTRING "${base64Zeichen}" ${b} 1 zb)
    string(SUBSTRING "${base64Zeichen}" ${c} 1 zc)
    string(SUBSTRING "${base64Zeichen}" ${d} 1 zd)
    string(APPEND text "${za}${zb}${zc}${zd}")
    math(EXPR pos "${pos} + 6")
  endwhile()
  if(rest GREATER 0)
    # One or two bytes left: pad them to three with zeros and mark the missing ones with "=".
    string(SUBSTRING "${hex}" ${ganz} ${rest} gruppe)
    if(rest EQUAL 2)
      math(EXPR n "0x${gruppe}0000")
      set(fuell "==")
    else()
      math(EXPR n "0x${gruppe}00")
      set(fuell "=")
    endif()
    math(EXPR a "${n} >> 18")
    math(EXPR b "(${n} >> 12) & 63")
    math(EXPR c "(${n} >> 6) & 63")
    string(SUBSTRING "${base64Zeichen}" ${a} 1 za)
    string(SUBSTRING "${base64Zeichen}" ${b} 1 zb)
    string(SUBSTRING "${base64Zeichen}" ${c} 1 zc)
    if(rest EQUAL 2)
      set(zc "")
    endif()
    string(APPEND text "${za}${zb}${zc}${fuell}")
  endif()
  set(${ergebnis} "${text}" PARENT_SCOPE)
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

string(HEX "${seite}" inhalt)
string(LENGTH "${inhalt}" laenge)
math(EXPR anzahl "${laenge} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${inhalt}")
# Lines of 16 bytes keep the generated file readable in a diff tool.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${ZIEL}.neu" "// Generated from ${QUELLE} by seite_einbetten.cmake; do not edit.
#include \"app/seite.hpp\"

namespace quendrel {

namespace {
constexpr unsigned char bytes[] = {
${bytes}0};
}  // namespace

std::string_view eingebetteteSeite() {
    return {reinterpret_cast<const char*>(bytes), ${anzahl}};
}

}  // namespace quendrel
")
# Only a changed page touches the file, so an unchanged one costs no recompile.
file(COPY_FILE "${ZIEL}.neu" "${ZIEL}" ONLY_IF_DIFFERENT)
file(REMOVE "${ZIEL}.neu")
