"""What the random user's platforms share: its bounds, its failures, and the
X tools it acts and reads with."""

import os
import select
import subprocess
import time

ANSWER_S = 1.0  # a window that does not answer within this is hung
SETTLE_S = 1.0  # an effect the model expects comes within this, or never
TICK_S = 0.12  # one copy and guard tick of the program, with a margin
STILL_S = 0.15  # a caret a mouse action placed has stood still this long
START_S = 60.0  # the program's start on a busy machine


class Failure(Exception):
    def __init__(self, kind, message):
        super().__init__(message)
        self.kind = kind  # "divergence" or "crash"


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, timeout=START_S, **kwargs)


def xdotool(*args):
    run(["xdotool"] + [str(a) for a in args])


def clipboard_text():
    """The clipboard's text, or None when its owner did not answer within a
    second: an owner that is just taking it anew (Wine, when the program
    copies) may drop a request; the caller asks again."""
    try:
        done = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                              timeout=ANSWER_S)
    except subprocess.TimeoutExpired:
        return None
    return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else ""


def how_it_ended(process, output, path):
    """Nothing while the process runs; else its status and the end of what
    it printed into output, the open file at path."""
    if process.poll() is None:
        return ""
    output.flush()
    with open(path, "rb") as f:
        printed = f.read().decode("utf-8", "replace")
    return "; it ended with status %d:\n%s" % (process.returncode, printed[-4000:])


def end(process):
    """Ends the process with TERM, or KILL when TERM is not enough."""
    process.terminate()
    try:
        process.wait(START_S)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class OtherProgram:
    """Another program on the desktop that takes the clipboard."""

    def __init__(self):
        self.owners = []

    def take(self, text):
        """Another program takes the clipboard with the text: xclip, in the
        foreground, which says when it owns the selection and ends when it
        loses it."""
        xclip = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-verbose"],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT)
        xclip.stdin.write(text.encode("utf-8"))
        xclip.stdin.close()
        deadline = time.monotonic() + START_S
        said = b""
        while b"Waiting for selection requests" not in said and time.monotonic() < deadline:
            ready, _, _ = select.select([xclip.stdout], [], [], 0.5)
            if ready:
                chunk = os.read(xclip.stdout.fileno(), 4096)
                if not chunk:
                    break
                said += chunk
        self.owners.append(xclip)
        self.owners = [x for x in self.owners if x.poll() is None]

    def stop(self):
        for xclip in self.owners:
            if xclip.poll() is None:
                xclip.kill()
            xclip.wait()
