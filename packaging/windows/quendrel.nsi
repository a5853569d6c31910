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
!include LogicLib.nsh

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
; Quendrel of this user is ended before its files are replaced or removed: first asked, as
; "quendrel --beenden" asks it, so that it ends as it ends itself (tray icon, display, web
; view); only when the copy in the install folder is still running a few seconds later is
; that copy, and no other program of the same name, ended by force, with its tree (the web
; view's processes).
!define WARTEN_SCHRITTE 20  ; of 250 ms: five seconds
!macro QuendrelFunktionen PRAEFIX
; $0: how many processes run $INSTDIR\quendrel.exe; with $1 = 1 each is ended by force.
Function ${PRAEFIX}QuendrelProzesse
  StrCpy $0 0
  System::Call 'kernel32::GetLongPathNameW(w "$INSTDIR\quendrel.exe", w .R5, i ${NSIS_MAX_STRLEN}) i .R6'
  StrCmp $R6 0 fertig
  System::Alloc 65536
  Pop $R0
  System::Call 'kernel32::K32EnumProcesses(p R0, i 65536, *i .R1) i .R2'
  StrCmp $R2 0 frei
  IntOp $R1 $R1 / 4
  StrCpy $R2 0
  naechster:
    IntCmp $R2 $R1 frei 0 frei
    IntOp $R3 $R2 * 4
    IntPtrOp $R3 $R0 + $R3
    System::Call '*$R3(i .R4)'
    IntOp $R2 $R2 + 1
    ; PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE
    System::Call 'kernel32::OpenProcess(i 0x1001, i 0, i R4) p .R7'
    IntPtrCmp $R7 0 naechster
    System::Call 'kernel32::QueryFullProcessImageNameW(p R7, i 0, w .R8, *i ${NSIS_MAX_STRLEN}) i .R9'
    System::Call 'kernel32::CloseHandle(p R7)'
    StrCmp $R9 0 naechster
    System::Call 'kernel32::lstrcmpiW(w R8, w R5) i .R9'
    StrCmp $R9 0 0 naechster
    IntOp $0 $0 + 1
    StrCmp $1 1 0 naechster
    nsExec::Exec '"$SYSDIR\taskkill.exe" /F /T /PID $R4'
    Pop $R9
    ; Where taskkill knows no /T (Wine), the process alone.
    StrCmp $R9 0 naechster
    nsExec::Exec '"$SYSDIR\taskkill.exe" /F /PID $R4'
    Pop $R9
    Goto naechster
  frei:
  System::Free $R0
  fertig:
FunctionEnd

; Waits until no process runs $INSTDIR\quendrel.exe, for up to ${WARTEN_SCHRITTE} steps; $0 as
; above.
Function ${PRAEFIX}WarteAufQuendrel
  StrCpy $2 0
  nochmal:
    StrCpy $1 0
    Call ${PRAEFIX}QuendrelProzesse
    StrCmp $0 0 fertig
    IntCmp $2 ${WARTEN_SCHRITTE} fertig 0 fertig
    Sleep 250
    IntOp $2 $2 + 1
    Goto nochmal
  fertig:
FunctionEnd

Function ${PRAEFIX}BeendeQuendrel
  IfFileExists "$INSTDIR\quendrel.exe" 0 fertig
  ; A copy that hangs must not hold the installer up.
  nsExec::Exec /TIMEOUT=10000 '"$INSTDIR\quendrel.exe" --beenden'
  Pop $0
  Call ${PRAEFIX}WarteAufQuendrel
  StrCmp $0 0 fertig
  StrCpy $1 1
  Call ${PRAEFIX}QuendrelProzesse
  Call ${PRAEFIX}WarteAufQuendrel
  fertig:
FunctionEnd
!macroend
!insertmacro QuendrelFunktionen ""
!insertmacro QuendrelFunktionen "un."

; The program's AppUserModelID (the process sets the same) on the Start-menu shortcut, so the
; system files the program's notifications and its window under this entry, with its name and
; icon. Through the shortcut's property store (IShellLinkW, IPersistFile, IPropertyStore);
; NSIS has COM running already. A step that fails leaves the shortcut as it was.
!define ANWENDUNGSKENNUNG "de.quendrel.Quendrel"
!macro SetzeAnwendungsKennung VERKNUEPFUNG
  ; CLSID_ShellLink, IID_IShellLinkW
  System::Call 'ole32::CoCreateInstance(g "{00021401-0000-0000-C000-000000000046}", p 0, i 1, g "{000214F9-0000-0000-C000-000000000046}", *p .r1) i .r0'
  ${If} $0 = 0
    ; IID_IPersistFile: Load (read and write)
    System::Call '$1->0(g "{0000010b-0000-0000-C000-000000000046}", *p .r2) i .r0'
    ${If} $0 = 0
      System::Call '$2->5(w "${VERKNUEPFUNG}", i 2) i .r0'
      ${If} $0 = 0
        ; IID_IPropertyStore
        System::Call '$1->0(g "{886d8eeb-8cf2-4446-8d02-cdba1dbdcf99}", *p .r3) i .r0'
        ${If} $0 = 0
          ; PKEY_AppUserModel_ID: the format id, then the property id 5
          System::Alloc 20
          Pop $4
          System::Call 'ole32::CLSIDFromString(w "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}", p r4)'
          IntOp $5 $4 + 16
          System::Call '*$5(i 5)'
          ; A PROPVARIANT of type VT_LPWSTR (31) with the text
          System::Call '*(w "${ANWENDUNGSKENNUNG}") p .r6'
          System::Alloc 24
          Pop $7
          System::Call '*$7(&i2 31)'
          IntOp $5 $7 + 8
          System::Call '*$5(p r6)'
          System::Call '$3->6(p r4, p r7) i .r0'
          ${If} $0 = 0
            System::Call '$3->7() i .r0'
            ${If} $0 = 0
              System::Call '$2->6(w "${VERKNUEPFUNG}", i 1)'
            ${EndIf}
          ${EndIf}
          System::Free $7
          System::Free $6
          System::Free $4
          System::Call '$3->2()'
        ${EndIf}
      ${EndIf}
      System::Call '$2->2()'
    ${EndIf}
    System::Call '$1->2()'
  ${EndIf}
!macroend

Section
  Call BeendeQuendrel
  SetOutPath "$INSTDIR"
  File "${QUELLE}/quendrel.exe"
  File "${QUELLE}/quendrel-status.exe"
  File "${QUELLE}/LIESMICH.txt"
  File "${QUELLE}/README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\Quendrel.lnk" "$INSTDIR\quendrel.exe"
  !insertmacro SetzeAnwendungsKennung "$SMPROGRAMS\Quendrel.lnk"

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
  Call un.BeendeQuendrel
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
