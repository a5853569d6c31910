# The Windows programs' resources (manifest, icon, version record) and the two downloads in
# dist/: the zip and the installer. Included by the Windows build only.

find_program(QUENDREL_ICOTOOL icotool REQUIRED)
find_program(QUENDREL_MAKENSIS makensis REQUIRED)

# Signing the downloads (tools/windows/signieren.sh): when QUENDREL_SIGN_PFX names a PKCS#12
# file as the build is configured, which `make windows` does each time. Its path, its content's
# hash and the time-stamp server go into a stamp that the downloads depend on, so a new
# certificate signs them again; its password is read from the environment only while they are
# made, and kept nowhere.
set(quendrel_sign_pfx "$ENV{QUENDREL_SIGN_PFX}")
set(quendrel_sign_zeit "$ENV{QUENDREL_SIGN_TIMESTAMP}")
set(quendrel_signatur_stand ${CMAKE_BINARY_DIR}/packaging/windows/signatur.txt)
if(quendrel_sign_pfx)
  get_filename_component(quendrel_sign_pfx "${quendrel_sign_pfx}" ABSOLUTE
                         BASE_DIR ${PROJECT_SOURCE_DIR})
  if(NOT EXISTS "${quendrel_sign_pfx}")
    message(FATAL_ERROR "QUENDREL_SIGN_PFX: ${quendrel_sign_pfx} does not exist")
  endif()
  file(SHA256 "${quendrel_sign_pfx}" quendrel_sign_pruefsumme)
  set(quendrel_signatur "${quendrel_sign_pfx}\n${quendrel_sign_pruefsumme}\n${quendrel_sign_zeit}\n")
  message(STATUS "Windows downloads are signed with ${quendrel_sign_pfx}")
else()
  set(quendrel_signatur "unsigned\n")
endif()
file(CONFIGURE OUTPUT ${quendrel_signatur_stand} CONTENT "${quendrel_signatur}")
if(quendrel_sign_pfx OR QUENDREL_TESTS)
  find_program(QUENDREL_OSSLSIGNCODE osslsigncode REQUIRED)
endif()

set(quendrel_win_quelle ${PROJECT_SOURCE_DIR}/packaging/windows)
set(quendrel_win_bau ${PROJECT_BINARY_DIR}/packaging/windows)
file(MAKE_DIRECTORY ${quendrel_win_bau})

# The icon group from the committed PNGs, largest first; the largest stays PNG-compressed,
# the others become 32-bit bitmaps, which every Windows version draws.
set(quendrel_symbol ${quendrel_win_bau}/quendrel.ico)
set(quendrel_symbol_bilder)
foreach(groesse 256 128 64 48 32 16)
  list(APPEND quendrel_symbol_bilder
       ${PROJECT_SOURCE_DIR}/packaging/symbole/quendrel-${groesse}.png)
endforeach()
list(POP_FRONT quendrel_symbol_bilder quendrel_symbol_gross)
add_custom_command(
  OUTPUT ${quendrel_symbol}
  COMMAND ${QUENDREL_ICOTOOL} -c -b 32 -o ${quendrel_symbol}
          -r ${quendrel_symbol_gross} ${quendrel_symbol_bilder}
  DEPENDS ${quendrel_symbol_gross} ${quendrel_symbol_bilder}
  COMMENT "Programmsymbol zusammenstellen"
  VERBATIM)

# One resource object linked into both programs. windres reads the manifest and the icon by
# name, from the folders given here; it also looks in its working folder, so that is the
# build's own.
set(quendrel_ressourcen ${quendrel_win_bau}/quendrel_ressourcen.o)
add_custom_command(
  OUTPUT ${quendrel_ressourcen}
  COMMAND ${CMAKE_RC_COMPILER} -I ${quendrel_win_bau} -I ${quendrel_win_quelle}
          -i ${quendrel_win_quelle}/quendrel.rc -o ${quendrel_ressourcen}
  DEPENDS ${quendrel_win_quelle}/quendrel.rc ${quendrel_win_quelle}/quendrel.manifest
          ${quendrel_symbol}
  WORKING_DIRECTORY ${quendrel_win_bau}
  COMMENT "Windows-Ressourcen übersetzen"
  VERBATIM)
add_custom_target(quendrel_ressourcen DEPENDS ${quendrel_ressourcen})
foreach(programm quendrel quendrel-status)
  if(TARGET ${programm})
    target_sources(${programm} PRIVATE ${quendrel_ressourcen})
    add_dependencies(${programm} quendrel_ressourcen)
  endif()
endforeach()

# The downloads, remade whenever a program or a packaging file changes.
if(TARGET quendrel AND TARGET quendrel-status)
  set(quendrel_zip ${PROJECT_SOURCE_DIR}/dist/quendrel-${PROJECT_VERSION}-windows-x64.zip)
  set(quendrel_setup ${PROJECT_SOURCE_DIR}/dist/quendrel-${PROJECT_VERSION}-windows-x64-setup.exe)
  add_custom_command(
    OUTPUT ${quendrel_zip} ${quendrel_setup}
    COMMAND ${CMAKE_COMMAND} -E env CMAKE_COMMAND=${CMAKE_COMMAND} STRIP=${CMAKE_STRIP}
            MAKENSIS=${QUENDREL_MAKENSIS} OSSLSIGNCODE=${QUENDREL_OSSLSIGNCODE}
            QUENDREL_SIGN_PFX=${quendrel_sign_pfx} QUENDREL_SIGN_TIMESTAMP=${quendrel_sign_zeit}
            bash ${PROJECT_SOURCE_DIR}/tools/windows/paket.sh ${PROJECT_VERSION}
            $<TARGET_FILE:quendrel> $<TARGET_FILE:quendrel-status> ${quendrel_symbol}
            ${quendrel_win_bau}/paket ${quendrel_zip} ${quendrel_setup}
    DEPENDS quendrel quendrel-status ${quendrel_symbol}
            ${PROJECT_SOURCE_DIR}/tools/windows/paket.sh ${quendrel_win_quelle}/quendrel.nsi
            ${PROJECT_SOURCE_DIR}/tools/windows/signieren.sh ${quendrel_signatur_stand}
            ${quendrel_win_quelle}/LIESMICH.txt ${quendrel_win_quelle}/README.txt
    COMMENT "Windows-Downloads packen: dist/"
    VERBATIM)
  add_custom_target(quendrel_downloads ALL DEPENDS ${quendrel_zip} ${quendrel_setup})
endif()

# What Windows reads from the programs, checked in the files themselves; and the installer,
# silently in and out under Wine.
if(QUENDREL_TESTS)
  set(quendrel_win_pruefen)
  foreach(programm quendrel quendrel-status)
    if(TARGET ${programm})
      list(APPEND quendrel_win_pruefen $<TARGET_FILE:${programm}>)
    endif()
  endforeach()
  add_test(NAME windows_ressourcen
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/windows/ressourcen.py
            ${quendrel_win_pruefen})
  if(TARGET quendrel_downloads)
    # A running Quendrel is started on a stand-in runtime, with a window on a private X
    # server; another program of its name is the tests' stand-in program.
    add_test(NAME windows_installer
      COMMAND ${PROJECT_SOURCE_DIR}/tests/app/fenster/mit_xvfb.sh
              bash ${PROJECT_SOURCE_DIR}/tests/windows/installer.sh ${PROJECT_VERSION}
              ${quendrel_setup} ${quendrel_zip} $<TARGET_FILE:quendrel_falsche_webview2>
              $<TARGET_FILE:quendrel_stellvertreter>)
    # Signing with a throwaway certificate; the signed installer is tried in the same prefix.
    if(quendrel_sign_pfx)
      set(quendrel_signatur_erwartet signiert)
    else()
      set(quendrel_signatur_erwartet unsigniert)
    endif()
    add_test(NAME windows_signatur
      COMMAND ${CMAKE_COMMAND} -E env CMAKE_COMMAND=${CMAKE_COMMAND} STRIP=${CMAKE_STRIP}
              MAKENSIS=${QUENDREL_MAKENSIS} OSSLSIGNCODE=${QUENDREL_OSSLSIGNCODE}
              bash ${PROJECT_SOURCE_DIR}/tests/windows/signatur.sh ${PROJECT_VERSION}
              $<TARGET_FILE:quendrel> $<TARGET_FILE:quendrel-status> ${quendrel_symbol}
              ${quendrel_setup} ${quendrel_zip} ${quendrel_signatur_erwartet})
    # Their own Wine prefix is made on the first run; installing and removing take seconds.
    set_tests_properties(windows_installer windows_signatur PROPERTIES
      TIMEOUT 600 RESOURCE_LOCK wine-installer)
    set_tests_properties(windows_installer PROPERTIES LABELS xvfb)
  endif()
endif()
