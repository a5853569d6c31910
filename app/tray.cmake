# The tray icon, the limit warnings and the stored choice about them. What shows them (the
# tray's and the notifications' platform part) is added in cmake/backends.cmake.
set(quendrel_tray_quelle ${PROJECT_SOURCE_DIR}/app)
set(quendrel_tray_bau ${CMAKE_BINARY_DIR}/app)
add_library(quendrel_tray STATIC
  ${quendrel_tray_quelle}/einstellungen.cpp
  ${quendrel_tray_quelle}/tray.cpp
  ${quendrel_tray_quelle}/tray_dienst.cpp
  ${quendrel_tray_quelle}/tray_symbol.cpp
  ${quendrel_tray_quelle}/warnungen.cpp
)
target_link_libraries(quendrel_tray PUBLIC quendrel_app)

# The tray's icons, one per colour level, drawn from the program's icon when building. They
# land in symbole/ beside the program (the program is built in app/), where the tray looks
# first; an installation puts them into the icon theme.
set(quendrel_tray_stufen gruen hellgruen gelb orange rot)
set(quendrel_tray_symbole ${quendrel_tray_bau}/symbole/quendrel.svg)
foreach(stufe ${quendrel_tray_stufen})
  list(APPEND quendrel_tray_symbole ${quendrel_tray_bau}/symbole/quendrel-tray-${stufe}.svg)
endforeach()
add_custom_command(
  OUTPUT ${quendrel_tray_symbole}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${quendrel_tray_bau}/symbole
  COMMAND ${CMAKE_COMMAND} -DQUELLE=${PROJECT_SOURCE_DIR}/packaging/quendrel.svg
          -DZIEL=${quendrel_tray_bau}/symbole -P ${quendrel_tray_quelle}/tray_symbole.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/quendrel.svg ${quendrel_tray_quelle}/tray_symbole.cmake
  COMMENT "Tray-Symbole zeichnen"
  VERBATIM)
add_custom_target(quendrel_tray_symbole DEPENDS ${quendrel_tray_symbole})
add_dependencies(quendrel_tray quendrel_tray_symbole)
