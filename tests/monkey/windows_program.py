"""The random user's Windows platform: vantrigo.exe under Wine on the same X
server, acted on with the same X tools, read by windows_reader.exe (Active
Accessibility and the window texts, from another Windows process), its
clicks found in what Wine's ALSA output wrote (tests/wine/asoundrc.in: a
file per opening of the device), and the objects it holds read every few
dozen actions: they must stay flat."""

import glob
import json
import os
import select
import shutil
import subprocess
import tempfile
import time

from monkey_common import ANSWER_S, START_S, Failure, end, how_it_ended, run

WINE_SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine")

# How far the objects may rise between the first sample and the end of a run
# before the run counts as one that leaks: the mixer's thread comes and goes
# with the clicks, and heaps grow in steps.
ALLOWED_RISE = {"gdi": 4, "user": 4, "threads": 3, "private_bytes": 8 << 20}


class Platform:
    """The Windows build tree: its program, reader and model under its Wine."""

    def __init__(self, build, state):
        self.build = build
        subprocess.run([os.path.join(WINE_SCRIPTS, "wine_prefix.sh"), "ensure", state],
                       check=True, stdout=subprocess.DEVNULL)
        printed = subprocess.run(
            ["bash", "-c", 'source "$1" "$2" >/dev/null && env -0', "_",
             os.path.join(WINE_SCRIPTS, "wine_env.sh"), state],
            check=True, capture_output=True).stdout
        self.env = dict(line.split("=", 1) for line in printed.decode().split("\0") if "=" in line)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.wine = self.env.get("VANTRIGO_WINE", "wine")

    def windows(self, *parts):
        return os.path.join(self.build, *parts)

    def model_command(self):
        return [self.wine, self.windows("tests", "monkey", "monkey_model.exe")]

    def model_env(self):
        return self.env

    def start(self, layout, other):
        return Program(self, layout, other)


class ClickCounter:
    """Counts the whole clicks in each recording Wine wrote, one per opening
    of the device. The mixer sums overlapping clicks, so a recording is a
    saturated sum of whole clicks at any offsets; Wine's audio thread also
    puts frames of silence in when it falls behind, amid a click too. A
    recording with a later one beside it is complete and counted once; the
    last is counted as far as it holds whole clicks."""

    MOST_STARTING = 16  # clicks that may start on one frame

    def __init__(self, name, click):
        self.name = name
        self.click = click
        self.done = 0  # clicks in the complete recordings
        self.complete = 0  # how many recordings are complete
        self.last = (None, 0)  # the last recording's size and count
        self.count = 0
        self.error = None

    def files(self):
        return sorted(glob.glob(glob.escape(self.name) + "*"))

    def advance(self):
        files = self.files()
        while self.error is None and self.complete < len(files) - 1:
            counted = self.count_in(files[self.complete])
            if counted is None:
                self.error = "recording %s holds no whole clicks" % files[self.complete]
                return self.count
            self.done += counted
            self.complete += 1
            self.last = (None, 0)
        if self.error is None and self.complete < len(files):
            size = os.path.getsize(files[self.complete])
            if size != self.last[0]:
                self.last = (size, self.count_in(files[self.complete], True) or 0)
        self.count = self.done + self.last[1]
        return self.count

    def count_in(self, path, still_written=False):
        with open(path, "rb") as f:
            data = f.read()
        frames = memoryview(data[:len(data) // 2 * 2]).cast("h")
        return self.walk(frames, still_written)

    def walk(self, recording, still_written):
        """The whole clicks in a recording, or None when it holds anything
        else. A frame that differs from the sum of the clicks sounding starts
        one or more (a click's first frame is silent, so it shows in its
        second), or, when silent, is silence Wine put in, during which the
        clicks stand still; a silent frame that matches the sum may be
        either, and the walk comes back to try the second. A recording still
        being written may end inside clicks: those started are heard."""
        click = self.click
        if len(click) < 2 or click[0] != 0 or click[1] == 0:
            return None

        def clamp(value):
            return max(-32768, min(32767, value))

        budget = 64 * (len(recording) + 1)
        choices = []
        at, positions, started = 0, [], 0
        while True:
            budget -= 1
            if budget < 0:
                return None
            failed = False
            if at == len(recording):
                if not positions or still_written:
                    return started
                failed = True
            else:
                total = sum(click[p] for p in positions)
                frame = recording[at]
                if clamp(total) == frame:
                    if frame == 0 and positions:
                        choices.append((at + 1, list(positions), started))
                    positions = [p + 1 for p in positions if p + 1 < len(click)]
                    at += 1
                    continue
                starting = next((n for n in range(1, self.MOST_STARTING + 1)
                                 if clamp(total + n * click[1]) == frame), None)
                if starting is not None and at > 0:
                    positions = [p + 1 for p in positions + [1] * starting if p + 1 < len(click)]
                    started += starting
                    at += 1
                    continue
                if frame == 0:
                    at += 1
                    continue
                failed = True
            if failed:
                if not choices:
                    return None
                at, positions, started = choices.pop()


class Program:
    """vantrigo.exe under Wine with a sound folder of its own, and the reader
    beside it."""

    def __init__(self, platform, layout, other):
        self.platform = platform
        self.other = other
        self.layout = layout
        self.home = tempfile.mkdtemp(prefix="vantrigo-monkey.")
        sound = os.path.join(self.home, "sound", "played.raw")
        os.makedirs(os.path.dirname(sound))
        self.clicks = ClickCounter(sound, layout["click"])
        env = dict(platform.env, VANTRIGO_WINE_AUDIO=sound)
        self.output = open(os.path.join(self.home, "output"), "wb")
        self.process = subprocess.Popen(
            [platform.wine, platform.windows("src", "win32", "vantrigo.exe")], env=env,
            stdin=subprocess.DEVNULL, stdout=self.output, stderr=self.output)
        found = run(["timeout", str(int(START_S)), "xdotool", "search", "--sync", "--onlyvisible",
                     "--name", "^%s$" % layout["title"]]).stdout.split()
        if not found:
            raise Failure("crash", "the window did not appear" + self.ended())
        self.window = found[0].decode()
        # Wine's clipboard outlives the program that copied (its server
        # serves it): the run starts from an empty one, as the model does.
        # A window that opens beside the last run's may not get the focus.
        self.other.take("")
        run(["xdotool", "windowactivate", "--sync", self.window])
        self.reader = subprocess.Popen(
            [platform.wine, platform.windows("tests", "monkey", "windows_reader.exe")],
            env=platform.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL)
        hello = self.answer(START_S)
        if hello is None or "pid" not in hello:
            raise Failure("crash", "the reader found no window: %s" % hello + self.ended())
        self.samples = []

    def ended(self):
        return how_it_ended(self.process, self.output, os.path.join(self.home, "output"))

    def ask(self, command):
        if self.process.poll() is not None:
            raise Failure("crash", "the program ended" + self.ended())
        try:
            self.reader.stdin.write(command.encode() + b"\n")
            self.reader.stdin.flush()
        except BrokenPipeError:
            raise Failure("crash", "the reader ended")
        started = time.monotonic()
        answer = self.answer(ANSWER_S)
        if answer is None:
            raise Failure("crash", "the window did not answer within %.0f s" % ANSWER_S
                          + self.ended())
        if answer.get("hung"):
            raise Failure("crash", "the window hung (%.1f s)" % (time.monotonic() - started))
        if answer.get("gone"):
            raise Failure("crash", "the window is gone" + self.ended())
        return answer

    def answer(self, patience):
        ready, _, _ = select.select([self.reader.stdout], [], [], patience)
        if not ready:
            return None
        line = self.reader.stdout.readline()
        return json.loads(line) if line.strip() else None

    def read(self):
        state = self.ask("read")
        # An edit control keeps its selection, hidden, while another control
        # has the focus; a user sees neither it nor the caret until a click
        # in the box puts them anew.
        if not state["input_focused"]:
            del state["caret"], state["anchor"]
        return state

    def clipboard(self):
        """The clipboard as a Windows user's tools read it: through Wine's
        own clipboard, not its bridge to X's. A line break from X comes as
        Windows writes one, CR LF."""
        text = self.ask("clipboard")["clipboard"]
        return text.replace("\r\n", "\n") if text is not None else None

    def sample(self):
        self.samples.append(self.ask("objects"))
        return self.samples[-1]

    def held(self):
        """The objects at the first sample and now, and peak memory; a rise
        past the allowance is a divergence from a program that holds them
        flat."""
        last = self.sample()
        first = self.samples[0]
        peak = max(s["peak_working_set"] for s in self.samples)
        text = "; ".join("%s %d -> %d" % (k, first[k], last[k])
                         for k in ("gdi", "user", "threads", "private_bytes"))
        text += "; peak working set %d kB" % (peak // 1024)
        if len(self.samples) > 2:
            risen = [k for k, allowed in ALLOWED_RISE.items()
                     if first[k] >= 0 and last[k] - first[k] > allowed]
            if risen:
                raise Failure("divergence", "held objects rose: " + text)
        return text

    def stop(self):
        try:
            self.reader.stdin.write(b"quit\n")
            self.reader.stdin.close()
            self.reader.wait(START_S)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.reader.kill()
            self.reader.wait()
        crashed = self.process.poll() is not None
        if not crashed:
            # Closed as a user closes it, so that Wine's server keeps no
            # window of it for the next run.
            run(["xdotool", "windowactivate", "--sync", self.window, "key", "alt+F4"])
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                pass
        if self.process.poll() is None:
            end(self.process)
        self.output.close()
        shutil.rmtree(self.home, ignore_errors=True)
        return None
