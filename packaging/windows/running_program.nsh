; A Vantrigo that runs from the folder the installer writes into, or the
; uninstaller removes, is closed first: Windows cannot replace or delete the
; program of a running process. Included by NSIS.template.in after its
; languages, whose strings it adds to.
;
;   !insertmacro VantrigoCloseIn FOLDER UN
;
; closes every copy that runs from FOLDER and aborts when one still runs,
; before anything changed, saying why: it could not be ended, or the user
; chose to keep it. With /S it asks each window to close as the
; window's own close does (WM_CLOSE), and ends the process only if it has not
; ended some seconds later; otherwise it asks the user to close it, again and
; again, until it is closed or the user cancels. A copy that runs from another
; folder (one unpacked from the ZIP) is left alone: no file of it changes. A
; copy without a window this session sees (another user's) is found by the
; program file it holds open: asked about too, and with /S waited for a
; while, then given up. The error flag is clear after it.

!include LogicLib.nsh
!include WinMessages.nsh

; The class of the program's window, as the program registers it.
!define VANTRIGO_WINDOW_CLASS "VantrigoWindow"
; How long a copy has to end after its window was asked to close (a few
; hundredths of a second are usual), and after its process was ended, in ms.
!define VANTRIGO_CLOSE_WAIT 10000
!define VANTRIGO_END_WAIT 5000
; The exit status of a process that had to be ended.
!define VANTRIGO_ENDED_STATUS 1

; OpenProcess: PROCESS_QUERY_LIMITED_INFORMATION to read its program,
; with PROCESS_TERMINATE and SYNCHRONIZE to end it and wait for it.
!define VANTRIGO_QUERY_RIGHTS 0x1000
!define VANTRIGO_CLOSE_RIGHTS 0x101001

LangString VantrigoRunningSetup ${LANG_ENGLISH} \
  "Vantrigo is running. Close it, then click Retry to go on, or click Cancel to quit Setup."
LangString VantrigoRunningSetup ${LANG_SIMPCHINESE} \
  "Vantrigo 正在运行。请先关闭它，然后单击“重试”继续；或单击“取消”退出安装程序。"
LangString VantrigoRunningUninstall ${LANG_ENGLISH} \
  "Vantrigo is running. Close it, then click Retry to go on, or click Cancel to quit the uninstall."
LangString VantrigoRunningUninstall ${LANG_SIMPCHINESE} \
  "Vantrigo 正在运行。请先关闭它，然后单击“重试”继续；或单击“取消”退出卸载程序。"
; Why it stopped: in a silent run, a copy that could not be ended; when
; asked, the user's Cancel.
LangString VantrigoNotEnded ${LANG_ENGLISH} "Vantrigo is still running and could not be ended."
LangString VantrigoNotEnded ${LANG_SIMPCHINESE} "Vantrigo 仍在运行，无法结束它。"
LangString VantrigoKeptSetup ${LANG_ENGLISH} \
  "You chose not to close Vantrigo, so Setup stopped before installing anything."
LangString VantrigoKeptSetup ${LANG_SIMPCHINESE} \
  "您选择了不关闭 Vantrigo，安装程序已停止，未安装任何内容。"
LangString VantrigoKeptUninstall ${LANG_ENGLISH} \
  "You chose not to close Vantrigo, so the uninstall stopped before removing anything."
LangString VantrigoKeptUninstall ${LANG_SIMPCHINESE} \
  "您选择了不关闭 Vantrigo，卸载已停止，未删除任何内容。"

; The installer's other questions, CMake's own texts in both languages.
LangString VantrigoAlreadyInstalled ${LANG_ENGLISH} \
  "Vantrigo is already installed. $\n$\nDo you want to uninstall the old version before installing the new one?"
LangString VantrigoAlreadyInstalled ${LANG_SIMPCHINESE} \
  "Vantrigo 已经安装。$\n$\n安装新版本之前，要先卸载旧版本吗？"
LangString VantrigoUninstallFailed ${LANG_ENGLISH} "Uninstall failed."
LangString VantrigoUninstallFailed ${LANG_SIMPCHINESE} "卸载失败。"

Var VantrigoFolder   ; where the copies to close run from
Var VantrigoWindow   ; the window of one, or 0
Var VantrigoProcess  ; a handle on its process, or 0
Var VantrigoWait     ; how long to wait for it to end, in ms
Var VantrigoEnded    ; 1 when it ended in that time
Var VantrigoRetry    ; 1 when the user answered Retry
Var VantrigoHeld     ; 1 when a process runs the folder's vantrigo.exe
Var VantrigoWaited   ; how long a copy without a window was waited for, in ms
Var VantrigoCancelled ; 1 when the user answered Cancel

!macro VANTRIGO_CLOSING_FUNCTIONS UN

; Sets VantrigoWindow to the window of a copy that runs from VantrigoFolder,
; or to 0. A copy whose program cannot be read counts as one: better asked to
; close once too often than changed while it runs.
Function ${UN}VantrigoFindWindow
  Push $0
  Push $1
  StrCpy $VantrigoWindow 0
  ${Do}
    FindWindow $VantrigoWindow "${VANTRIGO_WINDOW_CLASS}" "" 0 $VantrigoWindow
    ${IfThen} $VantrigoWindow = 0 ${|} ${ExitDo} ${|}
    StrCpy $1 ""
    System::Call 'user32::GetWindowThreadProcessId(p $VantrigoWindow, *i .r0)'
    System::Call 'kernel32::OpenProcess(i ${VANTRIGO_QUERY_RIGHTS}, i 0, i r0) p .r0'
    ${If} $0 P<> 0
      System::Call 'kernel32::QueryFullProcessImageNameW(p r0, i 0, w .r1, *i ${NSIS_MAX_STRLEN})'
      System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
    ${If} $1 == ""
    ${OrIf} $1 == "$VantrigoFolder\vantrigo.exe"
      ${ExitDo}
    ${EndIf}
  ${Loop}
  Pop $1
  Pop $0
FunctionEnd

; Sets VantrigoEnded to 1 when the process of VantrigoProcess (or, with no
; handle on it, the window VantrigoWindow) ends within VantrigoWait ms.
Function ${UN}VantrigoAwaitEnd
  Push $0
  StrCpy $VantrigoEnded 0
  ${If} $VantrigoProcess P<> 0
    System::Call 'kernel32::WaitForSingleObject(p $VantrigoProcess, i $VantrigoWait) i .r0'
    ${IfThen} $0 = 0 ${|} StrCpy $VantrigoEnded 1 ${|}
  ${Else}
    ${Do}
      System::Call 'user32::IsWindow(p $VantrigoWindow) i .r0'
      ${If} $0 = 0
        StrCpy $VantrigoEnded 1
        ${ExitDo}
      ${EndIf}
      ${IfThen} $VantrigoWait <= 0 ${|} ${ExitDo} ${|}
      Sleep 100
      IntOp $VantrigoWait $VantrigoWait - 100
    ${Loop}
  ${EndIf}
  Pop $0
FunctionEnd

; Asks the user to close the program; sets VantrigoRetry to 1 when they
; answer Retry, to 0 when Cancel (and VantrigoCancelled to 1).
Function ${UN}VantrigoAsk
  StrCpy $VantrigoRetry 1
  !if "${UN}" == "un."
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(VantrigoRunningUninstall)" IDRETRY retry
  !else
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(VantrigoRunningSetup)" IDRETRY retry
  !endif
  StrCpy $VantrigoRetry 0
  StrCpy $VantrigoCancelled 1
retry:
FunctionEnd

; Sets VantrigoHeld to 1 when a process runs VantrigoFolder's vantrigo.exe:
; Windows then refuses to open it for writing.
Function ${UN}VantrigoCheckHeld
  Push $0
  Push $1
  StrCpy $VantrigoHeld 0
  ; GENERIC_WRITE, sharing everything, OPEN_EXISTING.
  System::Call 'kernel32::CreateFileW(w "$VantrigoFolder\vantrigo.exe", i 0x40000000, i 7, p 0, \
    i 3, i 0, p 0) p .r0 ?e'
  Pop $1
  ${If} $0 P= -1
    ; ERROR_SHARING_VIOLATION; no such file, or any other refusal, is not this.
    ${IfThen} $1 = 32 ${|} StrCpy $VantrigoHeld 1 ${|}
  ${Else}
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Closes the copy of VantrigoWindow as the top of this file says; sets
; VantrigoEnded to 1 when it ended, to 0 when it still runs.
Function ${UN}VantrigoCloseWindow
  Push $0
  System::Call 'user32::GetWindowThreadProcessId(p $VantrigoWindow, *i .r0)'
  System::Call 'kernel32::OpenProcess(i ${VANTRIGO_CLOSE_RIGHTS}, i 0, i r0) p .r0'
  StrCpy $VantrigoProcess $0
  ${If} ${Silent}
    System::Call 'user32::PostMessageW(p $VantrigoWindow, i ${WM_CLOSE}, p 0, p 0)'
    StrCpy $VantrigoWait ${VANTRIGO_CLOSE_WAIT}
    Call ${UN}VantrigoAwaitEnd
    ; It does not answer: nothing of it is lost when its process ends.
    ${If} $VantrigoEnded = 0
    ${AndIf} $VantrigoProcess P<> 0
      System::Call 'kernel32::TerminateProcess(p $VantrigoProcess, i ${VANTRIGO_ENDED_STATUS})'
      StrCpy $VantrigoWait ${VANTRIGO_END_WAIT}
      Call ${UN}VantrigoAwaitEnd
    ${EndIf}
  ${Else}
    ${Do}
      Call ${UN}VantrigoAsk
      ${If} $VantrigoRetry = 0
        StrCpy $VantrigoEnded 0
        ${ExitDo}
      ${EndIf}
      ; A window that is still there is asked about again; the process of one
      ; that was closed ends a moment after it.
      System::Call 'user32::IsWindow(p $VantrigoWindow) i .r0'
      ${If} $0 = 0
        StrCpy $VantrigoWait ${VANTRIGO_CLOSE_WAIT}
        Call ${UN}VantrigoAwaitEnd
        ${IfThen} $VantrigoEnded = 1 ${|} ${ExitDo} ${|}
      ${EndIf}
    ${Loop}
  ${EndIf}
  ${If} $VantrigoProcess P<> 0
    System::Call 'kernel32::CloseHandle(p $VantrigoProcess)'
  ${EndIf}
  Pop $0
FunctionEnd

; Closes every copy that runs from VantrigoFolder; sets VantrigoEnded to 1
; when none runs there any more.
Function ${UN}VantrigoCloseAll
  Push $0
  Push $1
  ; The folder as a process names its program: in full, without short names
  ; (when it exists).
  System::Call 'kernel32::GetLongPathNameW(w "$VantrigoFolder", w .r0, i ${NSIS_MAX_STRLEN}) i .r1'
  ${IfThen} $1 <> 0 ${|} StrCpy $VantrigoFolder $0 ${|}
  Pop $1
  Pop $0
  StrCpy $VantrigoEnded 1
  StrCpy $VantrigoWaited 0
  StrCpy $VantrigoCancelled 0
  ${Do}
    Call ${UN}VantrigoFindWindow
    ${If} $VantrigoWindow <> 0
      Call ${UN}VantrigoCloseWindow
      ${IfThen} $VantrigoEnded = 0 ${|} ${ExitDo} ${|}
      ${Continue}
    ${EndIf}
    ; No window of it is left, but a copy without one may still run the
    ; program: one that is starting, or another user's, whose windows this
    ; session does not see.
    Call ${UN}VantrigoCheckHeld
    ${IfThen} $VantrigoHeld = 0 ${|} ${ExitDo} ${|}
    ${If} ${Silent}
      ; A window may yet come; after a while, it is given up.
      ${If} $VantrigoWaited >= ${VANTRIGO_CLOSE_WAIT}
        StrCpy $VantrigoEnded 0
        ${ExitDo}
      ${EndIf}
      Sleep 500
      IntOp $VantrigoWaited $VantrigoWaited + 500
    ${Else}
      Call ${UN}VantrigoAsk
      ${If} $VantrigoRetry = 0
        StrCpy $VantrigoEnded 0
        ${ExitDo}
      ${EndIf}
    ${EndIf}
  ${Loop}
FunctionEnd

!macroend
!insertmacro VANTRIGO_CLOSING_FUNCTIONS ""
!insertmacro VANTRIGO_CLOSING_FUNCTIONS "un."

!macro VantrigoCloseIn FOLDER UN
  StrCpy $VantrigoFolder "${FOLDER}"
  Call ${UN}VantrigoCloseAll
  ${If} $VantrigoCancelled = 1
    !if "${UN}" == "un."
      DetailPrint "$(VantrigoKeptUninstall)"
      Abort "$(VantrigoKeptUninstall)"
    !else
      DetailPrint "$(VantrigoKeptSetup)"
      Abort "$(VantrigoKeptSetup)"
    !endif
  ${ElseIf} $VantrigoEnded = 0
    DetailPrint "$(VantrigoNotEnded)"
    Abort "$(VantrigoNotEnded)"
  ${EndIf}
  ClearErrors
!macroend
