; The Windows installer: a per-user install without elevation into the user's own programs
; folder, a Start-menu entry and an uninstaller registered for the current user.
; Built by tools/windows/paket.sh, which passes
;   VERSION  the program's version, e.g. 1.1.0
;   QUELLE   the folder with quendrel.exe, quendrel-status.exe, LIESMICH.txt and README.txt
;   SYMBOL   the icon (.ico) of the programs
;   AUSGABE  the installer to write
;   SIGNIEREN (only when a certificate is given) the script that signs a program in place

Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all
SetCompressor /SOLID lzma

; With a certificate, the uninstaller is signed as makensis makes it, before it is packed into
; the installer (which writes it out unchanged, so Windows sees the signed copy), and the
; installer once it is written.
!ifdef SIGNIEREN
  !uninstfinalize '"${SIGNIEREN}" "%1"' = 0
  !finalize '"${SIGNIEREN}" "%1"' = 0
!endif

!include MUI2.nsh
!include FileFunc.nsh

!define DEINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quendrel"
; The program writes its autostart value here; nothing else would remove it.
!define AUTOSTART "Software\Microsoft\Windows\CurrentVersion\Run"

Name "Quendrel"
OutFile "${AUSGABE}"
InstallDir "$LOCALAPPDATA\Programs\Quendrel"
InstallDirRegKey HKCU "${DEINSTALLATION}" "InstallLocation"
BrandingText "Quendrel ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Quendrel"
VIAddVersionKey /LANG=0 "FileDescription" "Quendrel Setup"
VIAddVersionKey /LANG=0 "CompanyName" "Quendrel"
VIAddVersionKey /LANG=0 "LegalCopyright" "Quendrel"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"

!define MUI_ICON "${SYMBOL}"
!define MUI_UNICON "${SYMBOL}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quendrel.exe"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the fall-back for systems in neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

; Quendrel keeps running with its window closed and holds its files open, so a running
; instance of this user is ended before its files are replaced or removed; the tree takes the
; web view's helper processes along.
!macro BeendeQuendrel
  nsExec::Exec '"$SYSDIR\taskkill.exe" /F /T /IM quendrel.exe'
  Pop $0
!macroend

Section
  !insertmacro BeendeQuendrel
  SetOutPath "$INSTDIR"
  File "${QUELLE}/quendrel.exe"
  File "${QUELLE}/quendrel-status.exe"
  File "${QUELLE}/LIESMICH.txt"
  File "${QUELLE}/README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\Quendrel.lnk" "$INSTDIR\quendrel.exe"

  WriteRegStr HKCU "${DEINSTALLATION}" "DisplayName" "Quendrel"
  WriteRegStr HKCU "${DEINSTALLATION}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${DEINSTALLATION}" "Publisher" "Quendrel"
  WriteRegStr HKCU "${DEINSTALLATION}" "DisplayIcon" "$INSTDIR\quendrel.exe,0"
  WriteRegStr HKCU "${DEINSTALLATION}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${DEINSTALLATION}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${DEINSTALLATION}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${DEINSTALLATION}" "NoModify" 1
  WriteRegDWORD HKCU "${DEINSTALLATION}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${DEINSTALLATION}" "EstimatedSize" $0
SectionEnd

; Removes what the installer put in place and the autostart value; the folder .quendrel in the
; user's profile (the first-start marker) stays, so a later install does not switch autostart
; on again behind the user's back. Files are named one by one: the folder may have been
; chosen by the user and hold other things.
Section "Uninstall"
  !insertmacro BeendeQuendrel
  Delete "$SMPROGRAMS\Quendrel.lnk"
  DeleteRegValue HKCU "${AUTOSTART}" "Quendrel"
  DeleteRegKey HKCU "${DEINSTALLATION}"

  Delete "$INSTDIR\quendrel.exe"
  Delete "$INSTDIR\quendrel-status.exe"
  Delete "$INSTDIR\LIESMICH.txt"
  Delete "$INSTDIR\README.txt"
  ; The web view's profile (cache, site storage): below the user's local application data, or
  ; beside the program where that folder is unknown.
  RMDir /r "$LOCALAPPDATA\Quendrel\WebView2"
  RMDir "$LOCALAPPDATA\Quendrel"
  RMDir /r "$INSTDIR\quendrel.exe.WebView2"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
