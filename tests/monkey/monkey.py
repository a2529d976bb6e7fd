#!/usr/bin/python3
"""A random user on the real window, held against a model after every action.

Run by Debian's own Python (python3-pyatspi) inside the desktop of
tests/orca/with_screen_reader.sh -n, as scripts/monkey does:

    monkey.py --build DIR [--seed N] [--actions N] [--replay FILE] [--cases DIR]

It starts DIR's program with a HOME of its own whose .asoundrc sends the
clicks into a file, acts at random from the seed (keys, typing, pastes
through another program's clipboard, mouse selections, mode buttons, the
auto-copy box, the background, the about notice, minimising), and after each
action polls what a user's tools read (AT-SPI for the controls, xclip for the
clipboard, the captured sound for the clicks) until it matches what
DIR's monkey_model says, or a second passes: a divergence. A window that does
not answer within a second, or a program that ends, is a crash. A failing
run is shrunk (delta debugging, each candidate on a fresh program) and
written as a replayable JSON file. The last line is always
"N actions, N divergences, N crashes".
"""

import argparse
import json
import os
import random
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi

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
    try:
        done = run(["xclip", "-o", "-selection", "clipboard"])
    except subprocess.TimeoutExpired:
        return None
    return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else ""


class Model:
    """monkey_model: the layout, then the expected state after each action."""

    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, encoding="utf-8")
        self.layout = json.loads(self.process.stdout.readline())
        self.state = json.loads(self.process.stdout.readline())

    def tell(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        self.state = json.loads(self.process.stdout.readline())
        return self.state

    def close(self):
        self.process.stdin.close()
        self.process.wait()


class ClickCounter:
    """Finds each click in the sound the program wrote. ALSA's file plugin
    writes each stream the mixer opens into a file of its own (FILE, then
    FILE.0001, ...); in a stream the mixer sums the click's samples period by
    period from the period each starts in, and a new click after silence
    starts right where the last write ended."""

    def __init__(self, path, click, period):
        self.path = path
        self.click = click
        self.period = period
        self.energy = sum(c * c for c in click[:period])
        self.stream = 0  # the file of the stream being read
        self.frames = []
        self.at = 0  # frames understood so far
        self.voices = []  # places in the click of the ones playing
        self.count = 0
        self.error = None

    def file(self, stream):
        return self.path if stream == 0 else "%s.%04d" % (self.path, stream)

    def read(self):
        try:
            with open(self.file(self.stream), "rb") as f:
                f.seek(len(self.frames) * 2)
                data = f.read()
        except FileNotFoundError:
            return
        data = data[:len(data) // 2 * 2]
        self.frames.extend(struct.unpack("<%dh" % (len(data) // 2), data))

    def advance(self):
        while self.error is None:
            # A later stream's file says this one is closed and complete.
            closed = os.path.exists(self.file(self.stream + 1))
            self.read()
            self.understand()
            if not closed or self.error is not None:
                break
            if self.voices or self.at < len(self.frames):
                self.error = "stream %d ends inside a click" % self.stream
                break
            self.stream += 1
            self.frames = []
            self.at = 0
        return self.count

    def understand(self):
        while self.error is None:
            period = self.period
            if len(self.frames) - self.at < (self.longest_left() or period):
                return
            window = self.frames[self.at:self.at + period]
            tail = [sum(self.click[v + i] for v in self.voices if v + i < len(self.click))
                    for i in range(len(window))]
            residual = [w - t for w, t in zip(window, tail)]
            usable = [(r, self.click[i]) for i, r in enumerate(residual)
                      if abs(window[i]) < 32767 and i < len(self.click)]
            projection = sum(r * c for r, c in usable)
            new = max(0, round(projection / self.energy)) if self.energy else 0
            if not self.voices and new == 0:
                self.error = "sound at frame %d of stream %d starts no click" % (self.at,
                                                                                  self.stream)
                return
            expected = [max(-32768, min(32767, t + new * self.click[i]))
                        for i, t in enumerate(tail)]
            if any(abs(e - w) > 1 for e, w in zip(expected, window)):
                self.error = "sound at frame %d of stream %d is no sum of clicks" % (
                    self.at, self.stream)
                return
            self.count += new
            self.voices += [0] * new
            filled = self.longest_left()
            self.at += filled
            self.voices = [v + filled for v in self.voices if v + filled < len(self.click)]

    def longest_left(self):
        return min(self.period, max((len(self.click) - v for v in self.voices), default=0))


class Program:
    """The program under test, with its own HOME, read through AT-SPI."""

    def __init__(self, path, layout):
        self.layout = layout
        self.home = tempfile.mkdtemp(prefix="vantrigo-monkey.")
        self.sound = os.path.join(self.home, "sound.raw")
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write('pcm.!default {\n type file\n slave.pcm "null"\n file "%s"\n'
                    ' format "raw"\n truncate false\n}\n' % self.sound)
        env = dict(os.environ, HOME=self.home, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("WAYLAND_DISPLAY", None)
        self.stderr = open(os.path.join(self.home, "stderr"), "wb")
        self.process = subprocess.Popen([path], env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.stderr, stderr=self.stderr)
        self.xclips = []
        self.peak_kb = 0
        found = run(["timeout", str(int(START_S)), "xdotool", "search", "--sync", "--onlyvisible",
                     "--pid", str(self.process.pid)]).stdout.split()
        if not found:
            raise Failure("crash", "the window did not appear" + self.ended())
        self.window = found[0].decode()
        self.find_controls()

    def find_controls(self):
        desktop = pyatspi.Registry.getDesktop(0)
        deadline = time.monotonic() + START_S
        while True:
            try:
                app = next((a for a in desktop
                            if a is not None and a.get_process_id() == self.process.pid), None)
                if app is not None:
                    self.controls(app)
                    return
            except (LookupError, RuntimeError, StopIteration, AttributeError):
                pass
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise Failure("crash", "the window's controls did not appear on AT-SPI"
                              + self.ended())
            time.sleep(0.1)

    def controls(self, app):
        layout = self.layout

        def find(roles, name=None, prefix=None):
            def matches(a):
                if a is None or a.getRole() not in roles:
                    return False
                return a.name == name if name is not None else a.name.startswith(prefix)
            found = pyatspi.findDescendant(app, matches, breadth_first=True)
            if found is None:
                raise LookupError(name or prefix)
            return found

        self.input = find((pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT), name=layout["input"]["name"])
        self.text = self.input.queryText()
        self.result = find((pyatspi.ROLE_STATUS_BAR, pyatspi.ROLE_LABEL),
                           prefix=layout["result"]["name"])
        self.modes = [(m["mode"], find((pyatspi.ROLE_RADIO_BUTTON,), name=m["caption"]))
                      for m in layout["modes"]]
        self.autocopy = find((pyatspi.ROLE_CHECK_BOX,), name=layout["autocopy"]["caption"])

    def ended(self):
        if self.process.poll() is None:
            return ""
        self.stderr.flush()
        with open(os.path.join(self.home, "stderr"), "rb") as f:
            printed = f.read().decode("utf-8", "replace")
        return "; it ended with status %d:\n%s" % (self.process.returncode, printed[-4000:])

    def read(self):
        """What the user's tools read now; the clipboard only when asked."""
        if self.process.poll() is not None:
            raise Failure("crash", "the program ended" + self.ended())
        start = time.monotonic()
        try:
            caret = self.text.caretOffset
            if self.text.getNSelections() > 0:
                first, last = self.text.getSelection(0)
                anchor = first if caret == last else last
            else:
                anchor = caret
            name = self.result.name
            separator = self.layout["result"]["separator"]
            state = {
                "input": self.text.getText(0, -1),
                "caret": caret,
                "anchor": anchor,
                "mode": next((m for m, b in self.modes
                              if b.getState().contains(pyatspi.STATE_CHECKED)), 0),
                "result": name.split(separator, 1)[1] if separator in name else "",
                "autocopy": self.autocopy.getState().contains(pyatspi.STATE_CHECKED),
                "input_focused": self.input.getState().contains(pyatspi.STATE_FOCUSED),
            }
        except Exception as error:  # a D-Bus timeout or a vanished program
            if self.process.poll() is not None:
                raise Failure("crash", "the program ended" + self.ended())
            raise Failure("crash", "the window did not answer AT-SPI: %s" % error)
        took = time.monotonic() - start
        if took > ANSWER_S:
            raise Failure("crash", "the window took %.1f s to answer" % took)
        return state

    def memory(self):
        try:
            with open("/proc/%d/status" % self.process.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        self.peak_kb = max(self.peak_kb, int(line.split()[1]))
        except OSError:
            pass
        return self.peak_kb

    def take_clipboard(self, text):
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
        self.xclips.append(xclip)
        self.xclips = [x for x in self.xclips if x.poll() is None]

    def stop(self):
        for xclip in self.xclips:
            if xclip.poll() is None:
                xclip.kill()
            xclip.wait()
        crashed = self.process.poll() is not None
        if not crashed:
            self.process.terminate()
            try:
                self.process.wait(START_S)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.stderr.close()
        with open(os.path.join(self.home, "stderr"), "rb") as f:
            printed = f.read().decode("utf-8", "replace")
        shutil.rmtree(self.home, ignore_errors=True)
        if "ERROR: AddressSanitizer" in printed or "runtime error:" in printed \
                or "ERROR: LeakSanitizer" in printed:
            return "the sanitizer reported:\n" + printed[-6000:]
        if not crashed and self.process.returncode not in (0, -15):
            return "the program ended with status %d on TERM:\n%s" % (
                self.process.returncode, printed[-4000:])
        return None


# --- actions ----------------------------------------------------------------

HEX = "0123456789abcdefABCDEF"
OTHERS = "ghxzGXZ -+.,:"
FULL_WIDTH = "０１２３４５６７８９"
PASTES = ["", " 12 ", "-5", "+7", "１２３", "12\n34", "FFFFFFFF", "80000000", "7FFFFFFF",
          "2147483647", "2147483648", "9999999999", "17777777777", "20000000000", "1" * 31,
          "1" * 32, "1" * 80, "0x1F", "0XfF", "1a", "\t5", "12 34"]


def random_paste(rng):
    if rng.random() < 0.5:
        return rng.choice(PASTES)
    digits = rng.choice(["01", "01234567", "0123456789", "0123456789ABCDEFabcdef"])
    text = "".join(rng.choice(digits) for _ in range(rng.randint(1, 14)))
    return rng.choice(["", "", "0x"]) + text


def input_point(layout, rng):
    x, y, w, h = layout["input"]["place"]
    return x + rng.randint(1, w - 2)


def next_action(rng, layout, state):
    """One action, weighted toward paths that interact."""
    focused = state["input_focused"]
    choices = [
        (25 if focused else 3, lambda: {"do": "type", "text": rng.choice(HEX[:10])}),
        (10 if focused else 2, lambda: {"do": "type", "text": rng.choice(HEX[10:])}),
        (3, lambda: {"do": "type", "text": rng.choice(OTHERS)}),
        (3, lambda: {"do": "type", "text": rng.choice(FULL_WIDTH)}),
        (8, lambda: {"do": "key", "name": "BackSpace"}),
        (4, lambda: {"do": "key", "name": "Delete"}),
        (6, lambda: {"do": "key", "name": rng.choice(["Home", "End", "Left", "Right"])}),
        (6, lambda: {"do": "key", "name": "shift+" + rng.choice(["Home", "End", "Left",
                                                                 "Right"])}),
        (2, lambda: {"do": "key", "name": rng.choice(["ctrl+z", "ctrl+a", "ctrl+v",
                                                      "ctrl+BackSpace", "space"])}),
        (9, lambda: {"do": "paste", "text": random_paste(rng)}),
        (2, lambda: {"do": "clip", "text": random_paste(rng)}),
        (3, lambda: {"do": "key", "name": "shift+Insert"}),
        (4 if focused else 12, lambda: {"do": "click", "x": input_point(layout, rng)}),
        (5, lambda: {"do": "drag", "x": input_point(layout, rng),
                     "to": input_point(layout, rng)}),
        (3, lambda: {"do": "double", "x": input_point(layout, rng)}),
        (6, lambda: {"do": "mode", "mode": state["mode"] if rng.random() < 0.25
                     else rng.randint(1, 12)}),
        (3, lambda: {"do": "autocopy"}),
        (2, lambda: {"do": "blank", "at": rng.choice([[2, 2], [340, 366], [20, 200],
                                                       [320, 260]])}),
        (1, lambda: {"do": "key", "name": "Return"}),
        (1, lambda: {"do": "minimise"}),
    ]
    total = sum(w for w, _ in choices)
    pick = rng.uniform(0, total)
    for weight, make in choices:
        pick -= weight
        if pick <= 0:
            return make()
    return choices[-1][1]()


def hex_utf8(text):
    return text.encode("utf-8").hex()


def model_lines(action):
    """The model's lines for an action; mouse actions in the input box are
    told after the driver reads their caret back."""
    do = action["do"]
    if do == "type":
        return ["type " + hex_utf8(action["text"])]
    if do == "key":
        return ["key " + action["name"]]
    if do == "paste":
        return ["clip " + hex_utf8(action["text"]), "key shift+Insert"]
    if do == "clip":
        return ["clip " + hex_utf8(action["text"])]
    if do == "mode":
        return ["mode %d" % action["mode"]]
    if do in ("autocopy", "blank", "minimise"):
        return [do]
    return []


class Session:
    """One program and one model, acted on and compared."""

    def __init__(self, build, log):
        self.log = log
        self.model = Model(os.path.join(build, "tests", "monkey", "monkey_model"))
        layout = self.model.layout
        self.program = Program(os.path.join(build, "src", "qt", "vantrigo"), layout)
        self.clicks = ClickCounter(self.program.sound, layout["click"], layout["period"])
        self.client = layout["client"]
        # The first guard tick sets the length limit; then the box gets the focus.
        time.sleep(3 * TICK_S)
        self.act({"do": "click", "x": self.centre("input")[0]})

    def centre(self, control, place=None):
        x, y, w, h = place or self.model.layout[control]["place"]
        return x + w // 2, y + h // 2

    def click_at(self, x, y, repeat=1):
        xdotool("mousemove", "--window", self.program.window, x, y, "click", "--repeat", repeat,
                "--delay", 60, 1)

    def act(self, action):
        do = action["do"]
        layout = self.model.layout
        started = time.monotonic()
        input_y = self.centre("input")[1]
        if do == "type":
            xdotool("type", "--delay", 0, action["text"])
        elif do == "key" and action["name"] == "Return":
            self.about()
        elif do == "key":
            xdotool("key", action["name"])
        elif do == "paste":
            self.program.take_clipboard(action["text"])
            self.settle(self.model.tell(model_lines(action)[0]), started)
            started = time.monotonic()
            xdotool("key", "shift+Insert")
            self.settle(self.model.tell("key shift+Insert"), started)
            return
        elif do == "clip":
            self.program.take_clipboard(action["text"])
        elif do == "mode":
            place = next(m["place"] for m in layout["modes"] if m["mode"] == action["mode"])
            self.click_at(*self.centre(None, place))
        elif do == "autocopy":
            self.click_at(*self.centre("autocopy"))
        elif do == "blank":
            self.click_at(*action["at"])
        elif do == "minimise":
            xdotool("windowminimize", "--sync", self.program.window)
            xdotool("windowactivate", "--sync", self.program.window)
        elif do == "click":
            self.click_at(action["x"], input_y)
        elif do == "double":
            self.click_at(action["x"], input_y, repeat=2)
        elif do == "drag":
            xdotool("mousemove", "--window", self.program.window, action["x"], input_y,
                    "mousedown", 1)
            for step in range(1, 4):
                x = action["x"] + (action["to"] - action["x"]) * step // 3
                xdotool("mousemove", "--window", self.program.window, x, input_y)
            xdotool("mouseup", 1)
        else:
            raise SystemExit("unknown action %r" % action)
        if do in ("click", "double", "drag"):
            self.sync(started)
            return
        lines = model_lines(action)
        expected = self.model.tell(lines[0]) if lines else self.model.state
        self.settle(expected, started)

    def about(self):
        xdotool("key", "Return")
        title = "^%s$" % self.model.layout["about"]
        found = run(["timeout", "5", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                     title]).stdout.split()
        if not found:
            raise Failure("divergence", "Return opened no about notice")
        xdotool("windowactivate", "--sync", found[0].decode())
        xdotool("key", "Escape")
        deadline = time.monotonic() + SETTLE_S
        while run(["xdotool", "search", "--onlyvisible", "--name", title]).stdout.strip():
            if time.monotonic() > deadline:
                raise Failure("divergence", "Escape did not close the about notice")
            time.sleep(0.02)
        if run(["xdotool", "getactivewindow"]).stdout.strip().decode() != self.program.window:
            xdotool("windowactivate", "--sync", self.program.window)

    def sync(self, started):
        """A mouse action in the box: the caret and selection are the toolkit's
        to place; everything else must stand as it was. xdotool returns once
        the X server has the events, maybe before the program has them: the
        caret is taken once it has stood still for STILL_S."""
        expected = dict(self.model.state, input_focused=True)
        deadline = time.monotonic() + SETTLE_S
        placed = None
        still_since = time.monotonic()
        while True:
            state = self.program.read()
            now = time.monotonic()
            if (state["caret"], state["anchor"]) != placed:
                placed = (state["caret"], state["anchor"])
                still_since = now
            if all(state[k] == expected[k] for k in ("input", "mode", "result", "autocopy",
                                                     "input_focused")) \
                    and now - still_since >= STILL_S:
                break
            if now > deadline:
                self.diverge(expected, state)
            time.sleep(0.01)
        self.settle(self.model.tell("sync %d %d" % placed), started)

    def settle(self, expected, started):
        deadline = time.monotonic() + SETTLE_S
        while True:
            state = self.program.read()
            matches = all(state[k] == expected[k] for k in state)
            if matches:
                state["clipboard"] = clipboard_text()
                matches = state["clipboard"] == expected["clipboard"]
            counted = self.clicks.advance()
            if self.clicks.error:
                raise Failure("divergence", self.clicks.error)
            state["clicks"] = counted
            if counted > expected["clicks"]:
                self.diverge(expected, state)
            if matches and counted == expected["clicks"]:
                break
            if time.monotonic() > deadline:
                self.diverge(expected, state)
            time.sleep(0.01)
        # The program's ticks at the change come before the next action.
        rest = started + TICK_S - time.monotonic()
        if rest > 0:
            time.sleep(rest)

    def diverge(self, expected, state):
        diff = ["%s: window %r, model %r" % (k, state.get(k), expected[k])
                for k in expected if state.get(k, expected[k]) != expected[k]]
        raise Failure("divergence", "; ".join(diff))

    def close(self):
        self.model.close()
        return self.program.stop()


def play(build, actions, log, on_action=None):
    """Plays the actions on a fresh program: (actions done, failure or None, figures)."""
    done = 0
    figures = {}
    try:
        session = Session(build, log)
    except Failure as failure:
        return 0, failure, figures
    failure = None
    started = time.monotonic()
    try:
        for action in actions:
            session.act(action)
            done += 1
            if done % 50 == 0:
                session.program.memory()
            if on_action:
                on_action(done, action)
    except Failure as caught:
        failure = caught
    figures["seconds"] = time.monotonic() - started
    figures["vmhwm_kb"] = session.program.memory()
    figures["clicks"] = session.clicks.count
    problem = session.close()
    if failure is None and problem is not None:
        failure = Failure("crash", problem)
    return done, failure, figures


def signature(failure):
    """What a failure is about: its kind and the parts of the state that
    differ, so that shrinking keeps to the same fault."""
    text = str(failure)
    fields = sorted(part.split(":", 1)[0] for part in text.split("; ")) \
        if failure.kind == "divergence" and ": window " in text else [text.split(":", 1)[0]]
    return failure.kind, tuple(fields)


def shrink(build, actions, failure, log, budget=150):
    """Delta debugging: drops halves, then smaller parts, then single actions,
    keeping every candidate that still fails the same way on a fresh program."""
    tries = 0
    wanted = signature(failure)

    def fails(candidate):
        nonlocal tries
        tries += 1
        _, failure, _ = play(build, candidate, log)
        same = failure is not None and signature(failure) == wanted
        log("  shrinking: %d actions %s" % (len(candidate), "fail: %s" % failure if same else
                                             "other failure: %s" % failure if failure else "pass"))
        return same

    parts = 2
    while len(actions) >= 2 and tries < budget:
        size = max(1, len(actions) // parts)
        reduced = False
        for start in range(0, len(actions), size):
            candidate = actions[:start] + actions[start + size:]
            if candidate and fails(candidate):
                actions = candidate
                parts = max(parts - 1, 2)
                reduced = True
                break
            if tries >= budget:
                break
        if not reduced:
            if size == 1:
                break
            parts = min(len(actions), parts * 2)
    return actions


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--actions", type=int, default=200)
    parser.add_argument("--replay")
    parser.add_argument("--cases", default=".", help="where a shrunk failure is written")
    parser.add_argument("--no-shrink", action="store_true")
    parser.add_argument("--verbose", action="store_true", help="prints each action")
    args = parser.parse_args()
    Atspi.set_timeout(int(ANSWER_S * 1500), int(START_S * 1000))

    def log(message):
        print(message, flush=True)

    if args.replay:
        with open(args.replay) as f:
            actions = json.load(f)["actions"]
        log("replay %s: %d actions" % (args.replay, len(actions)))
        seed = None
    else:
        seed = args.seed if args.seed is not None else random.randrange(1 << 31)
        log("seed %d" % seed)
        actions = None

    build = os.path.abspath(args.build)
    if actions is None:
        # The actions are drawn as the run goes, from the model's state.
        rng = random.Random(seed)
        drawn = []

        def generate():
            model = Model(os.path.join(build, "tests", "monkey", "monkey_model"))
            state = model.state
            for _ in range(args.actions):
                action = next_action(rng, model.layout, state)
                drawn.append(action)
                yield action
                for line in model_lines(action):
                    state = model.tell(line)
                if action["do"] in ("click", "double", "drag"):
                    state = dict(state, input_focused=True)
            model.close()

        def progress(done, action):
            if args.verbose:
                log("  %d %s" % (done, json.dumps(action, ensure_ascii=False)))
            elif done % 500 == 0:
                log("  %d actions" % done)

        done, failure, figures = play(build, generate(), log, progress)
        actions = drawn[:done + 1]
    else:
        done, failure, figures = play(build, actions, log)

    if figures.get("seconds"):
        log("%.1f actions/s, peak memory (VmHWM) %d kB, %d clicks heard" % (
            done / figures["seconds"], figures["vmhwm_kb"], figures["clicks"]))
    divergences = crashes = 0
    if failure is not None:
        if args.verbose and done < len(actions):
            log("  failing: %s" % json.dumps(actions[done], ensure_ascii=False))
        log("%s after action %d: %s" % (failure.kind.upper(), done + 1, failure))
        if failure.kind == "crash":
            crashes = 1
        else:
            divergences = 1
        if not args.replay:
            os.makedirs(args.cases, exist_ok=True)
            path = os.path.join(args.cases, "seed-%d.full.json" % seed)
            with open(path, "w") as f:
                json.dump({"platform": "linux", "seed": seed, "failure": str(failure),
                           "actions": actions}, f, ensure_ascii=False)
            log("the whole run: %s" % path)
        if not args.no_shrink:
            os.makedirs(args.cases, exist_ok=True)
            shrunk = shrink(build, actions, failure, log)
            name = "seed-%d" % seed if seed is not None else \
                os.path.basename(args.replay).rsplit(".", 1)[0] + ".shrunk"
            path = os.path.join(args.cases, name + ".json")
            with open(path, "w") as f:
                json.dump({"platform": "linux", "seed": seed, "failure": str(failure),
                           "actions": shrunk}, f, ensure_ascii=False, indent=1)
                f.write("\n")
            log("shrunk to %d actions: %s (replay with --replay)" % (len(shrunk), path))
    print("%d actions, %d divergences, %d crashes" % (done, divergences, crashes), flush=True)
    return 1 if failure else 0


if __name__ == "__main__":
    sys.exit(main())
