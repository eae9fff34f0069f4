#!/usr/bin/env python3
"""Start-up of the real game, from process start to the first frame of "Game".

Runs `kestrel` several times on a fresh data folder each (a first launch) with
KESTREL_STARTUP_TRACE=1 and reads the milestones it prints (see
engine/platform/headless/startup_trace.h) against the clock read just before the
process was started. Prints the median of each milestone in milliseconds.

  headless  `kestrel --headless --frames 60`: fixed 1/60 s frames as fast as the machine
            goes, so the game's own waits (the boot delay, the loading screen's cycles,
            the background load) cost frames, not time; their length on the game clock
            is shown as "designed wait".
  windowed  `kestrel --frames 90` with SDL_VIDEODRIVER=offscreen: the real clock drives
            the game at up to 60 frames a second, so the designed waits pass in real
            time; "excluding designed waits" subtracts the game clock at that milestone.

Usage: bench/startup.py BUILD/kestrel [--runs 10] [--mode headless|windowed|both]
       [--taskset CPU]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(kestrel, windowed, cpu):
    data = tempfile.mkdtemp(prefix="k15-perf-startup-")
    env = dict(os.environ, KESTREL_STARTUP_TRACE="1")
    args = [kestrel, "--data-dir", data, "--seed", "1"]
    if windowed:
        env["SDL_VIDEODRIVER"] = "offscreen"
        args += ["--frames", "90"]
    else:
        args += ["--headless", "--frames", "60"]
    if cpu is not None:
        args = ["taskset", "-c", str(cpu)] + args
    try:
        start = time.monotonic()
        done = subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=60)
        end = time.monotonic()
    finally:
        shutil.rmtree(data, ignore_errors=True)
    marks = {}
    for line in done.stderr.splitlines():
        parts = line.split()
        if not parts or parts[0] != "startup":
            continue
        # startup <what...> <clock> frame <n> game <seconds>
        name = " ".join(parts[1:-5])
        if name not in marks:
            marks[name] = (float(parts[-5]) - start, int(parts[-3]), float(parts[-1]))
    marks["exit"] = (end - start, 0, 0.0)
    return marks


def report(kestrel, windowed, runs, cpu):
    samples = [run_once(kestrel, windowed, cpu) for _ in range(runs)]
    mode = "windowed (offscreen)" if windowed else "headless"
    print(f"{mode}, {runs} runs, medians:")
    names = ["start", "window", "renderer", "frame", "scene Boot", "scene Loading", "scene Game", "present", "scene LevelBase",
             "exit"]
    for name in names:
        have = [s[name] for s in samples if name in s]
        if not have:
            continue
        wall = statistics.median(h[0] for h in have) * 1000
        game = statistics.median(h[2] for h in have) * 1000
        frames = statistics.median(h[1] for h in have)
        line = f"  {name:16s} {wall:8.1f} ms from process start"
        if name != "exit":
            line += f"   frame {frames:4.0f}   designed wait (game clock) {game:6.1f} ms"
            if windowed:
                line += f"   excluding designed waits {wall - game:7.1f} ms"
        print(line)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("kestrel")
    p.add_argument("--runs", type=int, default=10)
    p.add_argument("--mode", choices=["headless", "windowed", "both"], default="both")
    p.add_argument("--taskset", type=int, default=None, help="pin the game to this CPU")
    a = p.parse_args()
    if a.mode in ("headless", "both"):
        report(a.kestrel, False, a.runs, a.taskset)
    if a.mode in ("windowed", "both"):
        report(a.kestrel, True, a.runs, a.taskset)
    return 0


if __name__ == "__main__":
    sys.exit(main())
