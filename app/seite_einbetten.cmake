# Writes the dashboard page into a C++ source file as a byte array, so the program carries it.
#   cmake -DQUELLE=<index.html> -DZIEL=<file.cpp> -P seite_einbetten.cmake
# A missing page (before the dashboard exists) embeds a placeholder that says so.
if(EXISTS "${QUELLE}")
  file(READ "${QUELLE}" inhalt HEX)
else()
  string(HEX "<!doctype html><meta charset=utf-8><title>Quendrel</title><body style=\"color:#f4f4f5\">Die Seite fehlt in diesem Build.</body>" inhalt)
endif()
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
