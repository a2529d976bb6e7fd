"""The random user's Linux platform: the Qt program with a HOME of its own,
read through AT-SPI, its clicks found in what ALSA's file plugin wrote."""

import os
import shutil
import struct
import subprocess
import tempfile
import time

import pyatspi

from gi.repository import Atspi

from monkey_common import ANSWER_S, START_S, Failure, clipboard_text, end, how_it_ended, run


class Platform:
    """The Qt program and the model of a Linux build tree."""

    def __init__(self, build):
        self.build = build
        Atspi.set_timeout(int(ANSWER_S * 1500), int(START_S * 1000))

    def model_command(self):
        return [os.path.join(self.build, "tests", "monkey", "monkey_model")]

    def model_env(self):
        return None

    def start(self, layout, other):
        return Program(os.path.join(self.build, "src", "qt", "vantrigo"), layout)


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
        self.peak_kb = 0
        self.clicks = ClickCounter(self.sound, layout["click"], layout["period"])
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
        return how_it_ended(self.process, self.stderr, os.path.join(self.home, "stderr"))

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

    def clipboard(self):
        return clipboard_text()

    def held(self):
        return "peak memory (VmHWM) %d kB" % self.sample()

    def sample(self):
        try:
            with open("/proc/%d/status" % self.process.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        self.peak_kb = max(self.peak_kb, int(line.split()[1]))
        except OSError:
            pass
        return self.peak_kb

    def stop(self):
        crashed = self.process.poll() is not None
        if not crashed:
            end(self.process)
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
