#!/usr/bin/env python3
"""The benchmark's table: every figure of one scripts/bench run beside its baseline.

    bench_table.py RESULTS --startup-runs N --wine-runs N --idle-seconds N
                   --sweep-scale N --machine TEXT --load-before L --load-sweep L
                   --load-after L [--quick]

Reads what the run left in RESULTS (the engine's rows, first_map's lines, the
idle samples of idle_sample.py, the sweep's line) and prints the Markdown
table. A missed goal is marked in the table; it is a measurement, not a test.
"""

import argparse
import json
import pathlib
import re
import statistics
import sys


def median(values):
    return statistics.median(values) if values else float("nan")


def quartiles(values):
    """The first and third quartiles, between the nearest ranks as the median."""
    if len(values) < 2:
        return (values[0], values[0]) if values else (float("nan"), float("nan"))
    q1, _, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, q3


def first_map_lines(path):
    """The fields of each "first_map: name=value ..." line of the file."""
    lines = []
    for line in pathlib.Path(path).read_text().splitlines():
        if line.startswith("first_map:"):
            lines.append(dict(field.split("=", 1) for field in line.split()[1:] if "=" in field))
    return lines


def figure(lines, name):
    return [float(line[name]) for line in lines]


def met(value, goal, below=False):
    return "yes" if (value < goal if below else value <= goal) else "**no**"


class Table:
    def __init__(self):
        self.rows = []

    def row(self, *cells):
        self.rows.append("| " + " | ".join(str(cell) for cell in cells) + " |")


def startup_rows(table, results, runs):
    vantrigo = first_map_lines(results / "startup_vantrigo.txt")
    bare = first_map_lines(results / "startup_bare.txt")
    names = ("map_ms", "map_cpu_ms", "drawn_ms", "rss_kb", "anon_kb")
    v = {name: median(figure(vantrigo, name)) for name in names}
    b = {name: median(figure(bare, name)) for name in names}
    ratio = {name: v[name] / b[name] for name in names}
    how = f"median of {runs}, alternating"
    table.row(f"Start-up: time to first map of the window, ms ({how})", f"{v['map_ms']:.1f}",
              f"bare window: {b['map_ms']:.1f}", f"{ratio['map_ms']:.2f}", "≤ 1.05",
              met(round(ratio["map_ms"], 2), 1.05))
    table.row(f"Start-up: CPU time of all threads until the first map, ms ({how})",
              f"{v['map_cpu_ms']:.1f}", f"bare window: {b['map_cpu_ms']:.1f}",
              f"{ratio['map_cpu_ms']:.2f}", "≤ 1.05", met(round(ratio["map_cpu_ms"], 2), 1.05))
    table.row(f"Start-up: time to the first drawing after the map, ms ({how})",
              f"{v['drawn_ms']:.1f}", f"bare window: {b['drawn_ms']:.1f}",
              f"{ratio['drawn_ms']:.2f}", "–", "–")
    table.row("Resident memory once drawn (VmRSS), MiB", f"{v['rss_kb'] / 1024:.2f}",
              f"bare window: {b['rss_kb'] / 1024:.2f}", f"{ratio['rss_kb']:.3f}", "≤ 1.10",
              met(round(ratio["rss_kb"], 3), 1.10))
    table.row("of which anonymous (RssAnon), MiB", f"{v['anon_kb'] / 1024:.2f}",
              f"bare window: {b['anon_kb'] / 1024:.2f}", f"{ratio['anon_kb']:.2f}", "–", "–")


def wine_startup_rows(table, results, runs):
    vantrigo = first_map_lines(results / "startup_wine_vantrigo.txt")
    bare = first_map_lines(results / "startup_wine_bare.txt")
    v_map, b_map = figure(vantrigo, "map_ms"), figure(bare, "map_ms")
    v_q1, v_q3 = quartiles(v_map)
    b_q1, b_q3 = quartiles(b_map)
    ratio = median(v_map) / median(b_map)
    # Wine's start-up varies more than a Linux program's: the quartiles show how much.
    table.row(f"Start-up under Wine: time to first map of vantrigo.exe's window, ms "
              f"(median of {runs}, alternating; quartiles)",
              f"{median(v_map):.1f} ({v_q1:.1f} – {v_q3:.1f})",
              f"bare Win32 window: {median(b_map):.1f} ({b_q1:.1f} – {b_q3:.1f})",
              f"{ratio:.2f}", "≤ 1.10", met(round(ratio, 2), 1.10))
    v_cpu, b_cpu = median(figure(vantrigo, "map_cpu_ms")), median(figure(bare, "map_cpu_ms"))
    table.row(f"Start-up under Wine: CPU time of vantrigo.exe's own process until the first map, "
              f"ms (median of {runs})", f"{v_cpu:.1f}", f"bare Win32 window: {b_cpu:.1f}",
              f"{v_cpu / b_cpu:.2f}", "–", "–")


# The states idle_states in scripts/bench measures, in its order, and whether
# each has the goal of no wake-up and at most 0.05 % of a core.
IDLE_STATES = [
    ("off", "auto-copy off", True),
    ("on", "auto-copy on", True),
    ("caret", "auto-copy on, a digit typed, the input box focused, from the digit on "
     "(its caret blinks)", False),
    ("rested", "auto-copy on, a digit typed, the input box focused, past its caret's blink timeout",
     True),
    ("notice", "auto-copy on, a digit typed, about notice open", True),
]


def idle_use(path):
    """(wake-ups, % of one core, CPU ms) of one idle_sample.py file."""
    sample = json.loads(pathlib.Path(path).read_text())
    wakeups = sum(thread["wakeups"] for thread in sample["threads"])
    return wakeups, sample["run_ns"] / 1e7 / sample["seconds"], sample["run_ns"] / 1e6


def idle_rows(table, results, seconds, what, name, bare_name, bare_what, caret_rests=True):
    """caret_rests: whether the program's caret stops blinking by itself, so
    that the state past the blink timeout has the idle goal too."""
    b_wakeups, b_percent, b_ms = idle_use(results / f"idle-{bare_name}.json")
    for state, label, has_goal in IDLE_STATES:
        has_goal = has_goal and (caret_rests or state != "rested")
        wakeups, percent, ms = idle_use(results / f"idle-{name}-{state}.json")
        table.row(f"{what} idle {seconds} s, {label}: wake-ups (voluntary context switches, all threads)",
                  wakeups, f"{bare_what}: {b_wakeups}", "–", 0 if has_goal else "–",
                  met(wakeups, 0) if has_goal else "–")
        table.row(f"{what} idle {seconds} s, {label}: CPU, % of one core (run time of all threads)",
                  f"{percent:.3f} ({ms:.1f} ms)", f"{bare_what}: {b_percent:.3f} ({b_ms:.1f} ms)", "–",
                  "≤ 0.05" if has_goal else "–", met(round(percent, 3), 0.05) if has_goal else "–")


def click_rows(table, results):
    """The click under Wine on the shared mixer: bench/win32_sound_bench's line."""
    text = (results / "win32_sound_bench.txt").read_text().replace("\r", "")
    line = next(line for line in text.splitlines() if line.startswith("win32_sound_bench:"))
    f = dict(field.split("=", 1) for field in line.split()[1:] if "=" in field)
    table.row(f"Click under Wine: play() to the first frame at the device, ms "
              f"(median of {f['latency_runs']}; fastest – slowest)",
              f"{f['latency_median_ms']} ({f['latency_min_ms']} – {f['latency_max_ms']})",
              "–", "–", "–", "–")
    table.row(f"Click under Wine, idle {f['idle_s']} s: threads of the process; processor time, "
              f"ms (Wine's 10 ms ticks)", f"{f['idle_threads']}; {f['idle_cpu_ms']}",
              "–", "–", "–", "–")
    table.row(f"Click under Wine, {f['burst_clicks']} clicks {f['burst_spacing_ms']} ms apart: "
              f"threads added at most; waveOut handles opened; processor time until idle, ms",
              f"{f['burst_threads_added']}; {f['burst_openings']}; {f['burst_cpu_ms']}",
              "–", "–", "–", "–")


def sweep_row(table, results, scale):
    line = (results / "roundtrip_all.txt").read_text().splitlines()[0]
    seconds = float(re.search(r" in ([0-9.]+) s ", line).group(1))
    threads = re.search(r" on ([0-9]+) threads", line).group(1)
    if scale == 1:
        label = f"Full sweep `roundtrip_all`: 2^31 values × 4 bases on {threads} threads, s"
    else:
        label = (f"Full sweep `roundtrip_all`, estimated: 1/{scale} of it ({seconds} s) × {scale}, "
                 f"{threads} threads, s")
    total = seconds * scale
    table.row(label, f"{total:.0f}", "–", "–", "< 300", met(total, 300, below=True))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("results", type=pathlib.Path)
    for option in ("--startup-runs", "--wine-runs", "--idle-seconds", "--sweep-scale"):
        parser.add_argument(option, type=int, required=True)
    for option in ("--machine", "--load-before", "--load-sweep", "--load-after"):
        parser.add_argument(option, required=True)
    parser.add_argument("--quick", action="store_true")
    args = parser.parse_args()
    results = args.results

    table = Table()
    table.rows += (results / "engine_rows.md").read_text().splitlines()
    startup_rows(table, results, args.startup_runs)
    wine_startup_rows(table, results, args.wine_runs)
    idle_rows(table, results, args.idle_seconds, "Vantrigo", "vantrigo", "bare", "bare window")
    # The Win32 box's caret is the system's: Windows stops its blink after
    # the user's caret timeout, Wine's never does.
    idle_rows(table, results, args.idle_seconds, "vantrigo.exe under Wine", "wine", "wine-bare",
              "bare Win32 window", caret_rests=False)
    click_rows(table, results)
    sweep_row(table, results, args.sweep_scale)

    out = ["| Figure | Vantrigo | Baseline | Ratio | Goal | Met |", "|---|---|---|---|---|---|"]
    out += table.rows
    out += ["", f"Machine: {args.machine}.",
            f"Load average (1, 5, 15 min) before: {args.load_before}; before the sweep: "
            f"{args.load_sweep}; after the sweep, which loads every core itself: {args.load_after}."]
    if args.quick:
        out.append("Quick run (scripts/bench --quick): fewer repetitions, shorter idle windows, "
                   "part of the sweep.")
    text = "\n".join(out) + "\n"
    (results / "table.md").write_text(text)
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
