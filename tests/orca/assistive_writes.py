#!/usr/bin/python3
"""What assistive technology writes into the input box of the running program.

Run by Debian's own Python, the one python3-pyatspi installs into.

On-screen keyboards, Accerciser and automation tools write through AT-SPI's
EditableText interface (insert, delete, cut, paste, set the whole text). Each
write must act as a paste: unfiltered, within the length limit in whole GBK
characters, the first line only, converted at once. Runs inside
with_screen_reader.sh (-n: the desktop and the AT-SPI bus, no screen reader):

    with_screen_reader.sh -n -- assistive_writes.py PROGRAM
"""

import os
import subprocess
import sys
import time

import pyatspi

PATIENCE = 60  # seconds; reached only when something is wrong on a busy machine

failures = 0


def fail(message):
    global failures
    failures += 1
    print("FAIL: " + message, file=sys.stderr)


def wait_for(what, condition, timeout=PATIENCE):
    """The first true value condition() gives, asked until the timeout."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except (LookupError, RuntimeError):
            value = None  # the tree is still being built
        if value:
            return value
        if time.monotonic() > deadline:
            raise SystemExit("FAIL: timed out waiting for " + what)
        time.sleep(0.05)


def find(root, role, name=None, prefix=None):
    """The first object under root of the role, named name or starting with prefix."""
    def matches(accessible):
        if accessible is None or accessible.getRole() != role:
            return False
        if name is not None:
            return accessible.name == name
        return prefix is None or accessible.name.startswith(prefix)
    return pyatspi.findDescendant(root, matches, breadth_first=True)


def main():
    program = sys.argv[1]
    process = subprocess.Popen([program], stdin=subprocess.DEVNULL)
    try:
        run(process.pid)
    finally:
        process.terminate()
        status = process.wait(PATIENCE)
    if status != 0:
        fail("the program ended with status %d" % status)
    if failures:
        raise SystemExit("%d check(s) failed" % failures)
    print("every assistive write was a paste")


def run(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("the program on the AT-SPI bus",
                   lambda: next((a for a in desktop if a is not None and a.get_process_id() == pid),
                                None))
    box = wait_for("the input box", lambda: find(app, pyatspi.ROLE_ENTRY, name="待转换的数")
                   or find(app, pyatspi.ROLE_TEXT, name="待转换的数"))
    result = wait_for("the result line", lambda: find(app, pyatspi.ROLE_STATUS_BAR,
                                                      prefix="转换结果"))
    dec_to_hex = wait_for("十转十六", lambda: find(app, pyatspi.ROLE_RADIO_BUTTON, name="十转十六"))

    text = box.queryText()
    editable = box.queryEditableText()

    def shown():
        name = result.name
        return name.split("：", 1)[1] if "：" in name else ""

    def check(label, expected_text, expected_result):
        now = text.getText(0, -1)
        if now != expected_text or shown() != expected_result:
            fail("%s: the box holds %r and the result line %r, not %r and %r"
                 % (label, now, shown(), expected_text, expected_result))
        else:
            print("ok: %s: %r -> %s" % (label, now, shown()))

    # Choose 十转十六 as a click would, then wait for the guard's tick to set
    # the decimal limit, 10: until then a longer text goes in whole.
    dec_to_hex.queryAction().doAction(0)
    wait_for("十转十六 checked",
             lambda: dec_to_hex.getState().contains(pyatspi.STATE_CHECKED))
    wait_for("the decimal length limit",
             lambda: editable.setTextContents("12345678901") and text.getText(0, -1) == "1234567890")
    check("a text beyond the limit is cut to it", "1234567890", "499602D2")

    # xclip takes the clipboard from its background child, a moment after it
    # returns: wait until another client reads it.
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"99", check=True)
    wait_for("99 on the clipboard",
             lambda: subprocess.run(["xclip", "-selection", "clipboard", "-o"],
                                    capture_output=True).stdout == b"99")

    # What is checked, the writes (EditableText's methods and their
    # arguments), then what the box and the result line hold.
    steps = [
        ("set to 5", [("setTextContents", "5")], "5", "5"),
        ("77 in place of 5", [("setTextContents", "77")], "77", "4D"),
        ("an insertion keeps what fits",
         [("setTextContents", "12"), ("insertText", 2, "34567890123", 11)],
         "1234567890", "499602D2"),
        ("a deletion", [("deleteText", 0, 2)], "34567890", "20F76D2"),
        ("full-width digits count two bytes each", [("setTextContents", "１２３４５６")],
         "１２３４５", "3039"),
        ("the first line only", [("setTextContents", "12\n34")], "12", "C"),
        ("unfiltered, as a paste", [("setTextContents", "1a")], "1a", "1"),
        ("a character that does not fit whole stays out",
         [("setTextContents", "123456789"), ("insertText", 9, "１", 1)], "123456789", "75BCD15"),
        ("a paste from the clipboard", [("setTextContents", "12345678"), ("pasteText", 8)],
         "1234567899", "499602DB"),
        ("a cut", [("cutText", 0, 8)], "99", "63"),
        ("an insertion of a whole character", [("insertText", 2, "１", 1)], "99１", "3DF"),
        ("everything deleted", [("deleteText", 0, 3)], "", "0"),
    ]
    for label, writes, expected_text, expected_result in steps:
        for method, *arguments in writes:
            getattr(editable, method)(*arguments)
        check(label, expected_text, expected_result)


if __name__ == "__main__":
    main()
