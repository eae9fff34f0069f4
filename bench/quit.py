#!/usr/bin/env python3
"""Time from the window runner's last frame to the end of the process.

    python3 bench/quit.py build/default/kestrel --runs 10

Runs the game windowed (SDL_VIDEODRIVER=offscreen, --frames 60) on a fresh data folder
each time with KESTREL_STARTUP_TRACE=1, reads the "last-frame" milestone (the steady
clock, CLOCK_MONOTONIC, which time.monotonic reads too) and notes when the process has
ended. After the last frame the game saves its records, shuts the renderer and the sound
device and ends the process, leaving the window's driver to the operating system
(engine/platform/process/process_end.h). Prints the median and the range in milliseconds.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time


def one_run(binary, frames):
    with tempfile.TemporaryDirectory(prefix="kestrel-quit-") as data:
        env = dict(os.environ, KESTREL_STARTUP_TRACE="1", SDL_VIDEODRIVER="offscreen")
        proc = subprocess.Popen([binary, "--data-dir", data, "--frames", str(frames)], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        last = None
        for line in proc.stderr:
            parts = line.split()
            if len(parts) >= 3 and parts[0] == "startup" and parts[1] == "last-frame":
                last = float(parts[2])
        proc.wait()
        ended = time.monotonic()
        if proc.returncode != 0 or last is None:
            raise SystemExit(f"run failed (exit {proc.returncode}, last frame seen: {last is not None})")
        return (ended - last) * 1000.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--frames", type=int, default=60)
    args = parser.parse_args()
    times = sorted(one_run(args.binary, args.frames) for _ in range(args.runs))
    print(f"last frame to process end: median {statistics.median(times):.1f} ms, "
          f"range {times[0]:.1f}-{times[-1]:.1f} ms over {len(times)} runs")


if __name__ == "__main__":
    main()
