# Prints what Orca spoke, one utterance per line, from an Orca debug log.
#   awk -f orca_speech.awk [-v from=LINE] [-v kind=1] ORCA_DEBUG_FILE
# from=N  ignore log lines up to and including line N
# kind=1  prefix each utterance with "echo:" for key and character echo or "say:" otherwise.
#         Orca 43 writes an echo as 'TEXT' {voice}, with a space before the voice, and
#         speech as 'TEXT'{voice}. Orca 48 puts the space before every voice, but logs
#         "SPEECH: Speak" before what it speaks as speech and not before an echo.
# An utterance that spans lines (Orca indents continuation lines by 18
# spaces) is printed with "\n" in place of each line break.
function finish(   t, k) {
    if (!open_) return
    t = cur
    k = "say:"
    if (!spoken_ && match(t, /' (\{.*\}|None)$/)) k = "echo:"
    sub(/'( voice=[A-Za-z_]+)? ?(\{.*\}|None)?$/, "", t)
    print (kind ? k " " : "") t
    open_ = 0
}
NR <= from + 0 { next }
open_ && /^                  / && cur !~ /'( voice=[A-Za-z_]+)? ?(\{.*\}|None)$/ {
    cur = cur "\\n" substr($0, 19)
    next
}
{ finish() }
/^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9]+ - SPEECH: Speak / { speak_ = 1 }
/^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9]+ - SPEECH OUTPUT: '/ {
    cur = $0
    sub(/^[^']*'/, "", cur)
    open_ = 1
    spoken_ = speak_
    speak_ = 0
}
END { finish() }
