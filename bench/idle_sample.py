#!/usr/bin/env python3
"""What a running program costs over a while: its wake-ups and its CPU time.

    idle_sample.py PID SECONDS OUT.json

Reads /proc for every thread of the process before and after SECONDS and
writes OUT.json: the wall time, the run time of all threads (schedstat, in
ns) and, per thread, its name and its voluntary context switches in that
time. The scheduler counts run time exactly; utime + stime are sampled at
clock ticks, and a process that wakes ten times a second for a fraction of a
millisecond is charged whole ticks by chance. Each voluntary switch is a
thread going to sleep of its own accord, which the next wake-up ends.
"""

import json
import pathlib
import sys
import time


def threads(pid):
    """{tid: (name, voluntary switches, run time in ns)} of the live threads."""
    found = {}
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        try:
            run_ns = int((task / "schedstat").read_text().split()[0])
            name = (task / "comm").read_text().strip()
            status = (task / "status").read_text()
        except (OSError, IndexError, ValueError):
            continue  # the thread ended while it was read
        switches = 0
        for line in status.splitlines():
            if line.startswith("voluntary_ctxt_switches:"):
                switches = int(line.split(":")[1])
        found[task.name] = (name, switches, run_ns)
    return found


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: idle_sample.py PID SECONDS OUT.json")
    pid, seconds, out = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    before = threads(pid)
    start = time.monotonic()
    time.sleep(seconds)
    after = threads(pid)
    wall = time.monotonic() - start
    # A thread that came up meanwhile counts whole; one that ended is lost
    # with its last switches, as it was before.
    per_thread = [
        {"tid": tid, "name": name, "wakeups": switches - before.get(tid, (name, 0, 0))[1]}
        for tid, (name, switches, _) in sorted(after.items(), key=lambda item: int(item[0]))
    ]
    run_ns = sum(run for _, _, run in after.values()) - sum(
        before[tid][2] for tid in after if tid in before
    )
    pathlib.Path(out).write_text(
        json.dumps({"seconds": wall, "run_ns": run_ns, "threads": per_thread}, indent=1) + "\n"
    )


if __name__ == "__main__":
    main()
