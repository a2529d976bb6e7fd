#!/usr/bin/python3
"""A random user on the real window, held against a model after every action.

Run by Debian's own Python, as scripts/monkey does:

    monkey.py --build DIR [--platform linux|windows] [--wine-state DIR]
              [--seed N] [--actions N] [--replay FILE] [--cases DIR]

It starts DIR's program, acts at random from the seed (keys, typing, pastes
through another program's clipboard, mouse selections, mode buttons, the
auto-copy box, the background, the about notice, minimising), and after each
action polls what a user's tools read until it matches what DIR's
monkey_model says, or a second passes: a divergence. How the program is
started and read is the platform's: linux_program.py (the Qt program through
AT-SPI, on the desktop of tests/orca/with_screen_reader.sh -n) and
windows_program.py (vantrigo.exe under Wine, through Active Accessibility
and the window texts); both read the clipboard with xclip and find the
clicks in the sound captured. A window that does not answer within a second,
or a program that ends, is a crash. A failing run is shrunk (delta
debugging, each candidate on a fresh program) and written as a replayable
JSON file. The last line is always
"N actions, N divergences, N crashes".
"""

import argparse
import json
import os
import random
import subprocess
import sys
import time

from monkey_common import SETTLE_S, STILL_S, TICK_S, Failure, OtherProgram, run, xdotool


class Model:
    """monkey_model: the layout, then the expected state after each action."""

    def __init__(self, platform):
        self.process = subprocess.Popen(platform.model_command(), env=platform.model_env(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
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

    def __init__(self, platform, log):
        self.log = log
        self.platform = platform
        self.model = Model(platform)
        layout = self.model.layout
        self.other = OtherProgram()
        self.program = platform.start(layout, self.other)
        self.clicks = self.program.clicks
        self.client = layout["client"]
        # The first guard tick sets the length limit; then the box gets the focus.
        time.sleep(3 * TICK_S)
        self.act({"do": "click", "x": self.centre("input")[0]})
        # What a first notice loads once (the system's message box, its fonts
        # and icons) is loaded before the first count of what the program holds.
        self.about()
        self.program.sample()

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
            self.other.take(action["text"])
            self.settle(self.model.tell(model_lines(action)[0]), started)
            started = time.monotonic()
            xdotool("key", "shift+Insert")
            self.settle(self.model.tell("key shift+Insert"), started)
            return
        elif do == "clip":
            self.other.take(action["text"])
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
            if (state.get("caret"), state.get("anchor")) != placed:
                placed = (state.get("caret"), state.get("anchor"))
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
                state["clipboard"] = self.program.clipboard()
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
        self.other.stop()
        return self.program.stop()


def play(platform, actions, log, on_action=None):
    """Plays the actions on a fresh program: (actions done, failure or None, figures)."""
    done = 0
    figures = {}
    try:
        session = Session(platform, log)
    except Failure as failure:
        return 0, failure, figures
    failure = None
    started = time.monotonic()
    try:
        for action in actions:
            session.act(action)
            done += 1
            if done % 50 == 0:
                session.program.sample()
            if on_action:
                on_action(done, action)
    except Failure as caught:
        failure = caught
    figures["seconds"] = time.monotonic() - started
    figures["clicks"] = session.clicks.count
    try:
        figures["held"] = session.program.held()
    except Failure as caught:
        failure = failure or caught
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


def shrink(platform, actions, failure, log, budget=150):
    """Delta debugging: drops halves, then smaller parts, then single actions,
    keeping every candidate that still fails the same way on a fresh program."""
    tries = 0
    wanted = signature(failure)

    def fails(candidate):
        nonlocal tries
        tries += 1
        _, failure, _ = play(platform, candidate, log)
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
    parser.add_argument("--platform", choices=("linux", "windows"), default="linux")
    parser.add_argument("--wine-state", help="the Wine prefix's state folder (windows)")
    parser.add_argument("--seed", type=int)
    parser.add_argument("--actions", type=int, default=200)
    parser.add_argument("--replay")
    parser.add_argument("--cases", default=".", help="where a shrunk failure is written")
    parser.add_argument("--no-shrink", action="store_true")
    parser.add_argument("--verbose", action="store_true", help="prints each action")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    if args.platform == "linux":
        import linux_program
        platform = linux_program.Platform(build)
    else:
        import windows_program
        platform = windows_program.Platform(build, os.path.abspath(args.wine_state or
                                                                   os.path.join(build, "wine")))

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

    if actions is None:
        # The actions are drawn as the run goes, from the model's state.
        rng = random.Random(seed)
        drawn = []

        def generate():
            model = Model(platform)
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

        done, failure, figures = play(platform, generate(), log, progress)
        actions = drawn[:done + 1]
    else:
        done, failure, figures = play(platform, actions, log)

    if figures.get("seconds"):
        log("%.1f actions/s, %d clicks heard; %s" % (done / figures["seconds"], figures["clicks"],
                                                     figures.get("held", "")))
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
                json.dump({"platform": args.platform, "seed": seed, "failure": str(failure),
                           "actions": actions}, f, ensure_ascii=False)
            log("the whole run: %s" % path)
        if not args.no_shrink:
            os.makedirs(args.cases, exist_ok=True)
            shrunk = shrink(platform, actions, failure, log)
            name = "seed-%d" % seed if seed is not None else \
                os.path.basename(args.replay).rsplit(".", 1)[0] + ".shrunk"
            path = os.path.join(args.cases, name + ".json")
            with open(path, "w") as f:
                json.dump({"platform": args.platform, "seed": seed, "failure": str(failure),
                           "actions": shrunk}, f, ensure_ascii=False, indent=1)
                f.write("\n")
            log("shrunk to %d actions: %s (replay with --replay)" % (len(shrunk), path))
    print("%d actions, %d divergences, %d crashes" % (done, divergences, crashes), flush=True)
    return 1 if failure else 0


if __name__ == "__main__":
    sys.exit(main())
