; The Windows installer: per machine under Program Files, a Start-menu
; shortcut with the game's icon, an uninstaller listed in Apps. The player's
; files (%APPDATA%\Grostan) stay unless the player asks for them to go.
; makensis -DVERSION=1.0.0 -DGAME=dir -DICON=grostan.ico -DOUTFILE=setup.exe grostan.nsi
; A 64-bit installer for a 64-bit game (and Wine64 runs it).
Target amd64-unicode
SetCompressor /SOLID lzma
!include "x64.nsh"

Name "Гростан"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Grostan"
RequestExecutionLevel admin
ShowInstDetails nevershow

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Grostan"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Game"
  SetOutPath "$INSTDIR"
  File "${GAME}\grostan.exe"
  File "${GAME}\grostan-data.exe"
  SetOutPath "$INSTDIR\share"
  File /r "${GAME}\share\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Гростан.lnk" "$INSTDIR\grostan.exe" "" "$INSTDIR\grostan.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Гростан"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Grostan developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\grostan.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Гростан.lnk"
  Delete "$INSTDIR\grostan.exe"
  Delete "$INSTDIR\grostan-data.exe"
  RMDir /r "$INSTDIR\share"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The player's settings and high scores: only when asked (never when silent).
  MessageBox MB_YESNO|MB_ICONQUESTION "Удалить также настройки и рекорды (%APPDATA%\Grostan)?" /SD IDNO IDNO keep
    SetShellVarContext current
    RMDir /r "$APPDATA\Grostan"
  keep:
SectionEnd
