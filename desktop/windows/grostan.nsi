; The Windows installer: per machine under Program Files, a Start-menu
; shortcut with the game's icon, an uninstaller listed in Apps. Its pages speak
; Russian on a Russian system and English elsewhere. The player's files
; (%APPDATA%\Grostan) stay unless the player asks for them to go.
; makensis -DVERSION=1.0.0 -DGAME=dir -DICON=grostan.ico -DWIZARD=wizard.bmp -DOUTFILE=setup.exe grostan.nsi
; A 64-bit installer for a 64-bit game (and Wine64 runs it).
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

Name "Гростан"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Grostan"
RequestExecutionLevel admin
ShowInstDetails nevershow

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Grostan"
; Longer folders leave too little of Windows' 260 characters for the game's own names.
!define MAX_FOLDER_LENGTH 150

; Our icon and our picture on the welcome and finish pages, none of NSIS's own.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE RefuseAbsurdFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; "Запустить Гростан": the language file's own words with the game's name.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for systems that speak neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString FolderIsRoot ${LANG_ENGLISH} "Choose a folder for the game, not the root of a drive."
LangString FolderIsRoot ${LANG_RUSSIAN} "Выберите для игры папку, а не корень диска."
LangString FolderOfWindows ${LANG_ENGLISH} "The game cannot be installed into the Windows folder."
LangString FolderOfWindows ${LANG_RUSSIAN} "Игру нельзя установить в папку Windows."
LangString FolderTooLong ${LANG_ENGLISH} "The folder's name is too long: choose one of at most ${MAX_FOLDER_LENGTH} characters."
LangString FolderTooLong ${LANG_RUSSIAN} "Слишком длинное имя папки: выберите папку не длиннее ${MAX_FOLDER_LENGTH} знаков."
LangString FolderNotEmpty ${LANG_ENGLISH} "The folder already holds other files. Choose an empty or new folder for the game."
LangString FolderNotEmpty ${LANG_RUSSIAN} "В этой папке уже есть другие файлы. Выберите для игры пустую или новую папку."
LangString KeepPlayerFiles ${LANG_ENGLISH} "Also remove your settings and high scores?$\r$\n$\r$\n$0"
LangString KeepPlayerFiles ${LANG_RUSSIAN} "Удалить также ваши настройки и рекорды?$\r$\n$\r$\n$0"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

; $0: why $INSTDIR cannot hold the game, or empty. A drive's root, Windows'
; own folder, a name too long for the game's files, or a folder holding files
; of others (which the uninstaller would then have to tell apart) is refused.
Function CheckFolder
  Push $1
  StrCpy $0 ""
  StrLen $1 "$INSTDIR"
  ${If} $1 > ${MAX_FOLDER_LENGTH}
    StrCpy $0 "$(FolderTooLong)"
  ${ElseIf} $1 <= 3
    StrCpy $0 "$(FolderIsRoot)"
  ${Else}
    StrLen $1 "$WINDIR"
    StrCpy $1 "$INSTDIR" $1
    ${If} $1 == "$WINDIR"
      StrCpy $0 "$(FolderOfWindows)"
    ${ElseIfNot} ${FileExists} "$INSTDIR\grostan.exe"
    ${AndIf} ${FileExists} "$INSTDIR\*.*"
      ; An existing folder: only an empty one will do.
      FindFirst $1 $2 "$INSTDIR\*.*"
      ${DoUntil} $2 == ""
        ${If} $2 != "."
        ${AndIf} $2 != ".."
          StrCpy $0 "$(FolderNotEmpty)"
          ${Break}
        ${EndIf}
        FindNext $1 $2
      ${Loop}
      FindClose $1
    ${EndIf}
  ${EndIf}
  Pop $1
FunctionEnd

Function RefuseAbsurdFolder
  Call CheckFolder
  ${If} $0 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "$0"
    Abort
  ${EndIf}
FunctionEnd

; Started through Explorer, so the game runs as the player, not as the
; installer's administrator, and keeps its files in the player's %APPDATA%.
Function StartGame
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\grostan.exe"'
FunctionEnd

Section "Game"
  ; A silent install has no folder page to refuse a folder on.
  Call CheckFolder
  ${If} $0 != ""
    DetailPrint "$0"
    SetErrorLevel 2
    Quit
  ${EndIf}
  SetOutPath "$INSTDIR\share"
  File /r "${GAME}\share\*"
  ; The shortcut starts where SetOutPath last pointed: the program's folder.
  SetOutPath "$INSTDIR"
  File "${GAME}\grostan.exe"
  File "${GAME}\grostan-data.exe"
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
  ; Only what was installed: a player's portable files beside the data stay.
  RMDir /r "$INSTDIR\share\Data"
  RMDir /r "$INSTDIR\share\Music"
  RMDir "$INSTDIR\share"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The player's settings and high scores: only when asked, No by default
  ; (and never when silent), naming the real folder.
  SetShellVarContext current
  StrCpy $0 "$APPDATA\Grostan"
  ${If} ${FileExists} "$0\*.*"
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(KeepPlayerFiles)" /SD IDNO IDNO keep
      RMDir /r "$0"
    keep:
  ${EndIf}
SectionEnd
