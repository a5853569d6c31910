# Writes a file's bytes into a C++ source as an array behind a function that returns them.
#   cmake -DQUELLE=<file> -DZIEL=<file.cpp> -DKOPF=<header> -DFUNKTION=<name> -P bytes_einbetten.cmake
# The function is `std::string_view quendrel::<name>()`, declared in <header>. Also included by
# other embedding scripts, which may name the file's origin in HERKUNFT.
if(NOT DEFINED HERKUNFT)
  set(HERKUNFT "${QUELLE} by bytes_einbetten.cmake")
endif()
file(READ "${QUELLE}" inhalt HEX)
string(LENGTH "${inhalt}" laenge)
math(EXPR anzahl "${laenge} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${inhalt}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${ZIEL}.neu" "// Generated from ${HERKUNFT}; do not edit.
#include \"${KOPF}\"

namespace quendrel {

namespace {
constexpr unsigned char bytes[] = {
${bytes}0};
}  // namespace

std::string_view ${FUNKTION}() {
    return {reinterpret_cast<const char*>(bytes), ${anzahl}};
}

}  // namespace quendrel
")
# Only changed bytes touch the file, so an unchanged one costs no recompile.
file(COPY_FILE "${ZIEL}.neu" "${ZIEL}" ONLY_IF_DIFFERENT)
file(REMOVE "${ZIEL}.neu")
