#!/usr/bin/env python3
"""clang-tidy over the tree with the checks of .clang-tidy (what `bash scripts/tidy` runs).

Reads the default build's compile database, where each folder bundle is one translation
unit, so the heavy headers are read once per folder. A translation unit found clean is
stamped under the build folder with a key of everything its result depends on: the
clang-tidy program, .clang-tidy, its compile command, and the contents of every file it
includes as the build's dependency lists name them. A stamped unit is not checked again
until one of those changes. Any finding fails the run, and each distinct finding is
listed once at the end (a header read through several floors counts once).

Settings from the environment:
  TIDY_BUILD_DIR  the build folder (build/default)
  TIDY_JOBS       units checked at once (as many as the cores it may run on)
  TIDY_BIN        the clang-tidy program (clang-tidy)
  TIDY_STAMPS=0   check every unit, stamped or not
  TIDY_ONLY       a regular expression: only the units whose path matches it (a folder
                  bundle names its library and folder: unity_kestrel_engine_ai_engine_ai_cxx)
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = (ROOT / os.environ.get("TIDY_BUILD_DIR", "build/default")).resolve()
JOBS = int(os.environ.get("TIDY_JOBS", len(os.sched_getaffinity(0))))
TIDY = os.environ.get("TIDY_BIN", "clang-tidy")
USE_STAMPS = os.environ.get("TIDY_STAMPS", "1") != "0"
STAMPS = BUILD / "tidy-stamps"
# The probes of tests/layers are made not to build (one reaches up a floor on purpose).
SKIP = re.compile(r"/tests/layers/")
ONLY = re.compile(os.environ.get("TIDY_ONLY", ""))
# The build's flags are g++'s; clang-tidy is told not to stop on the ones it lacks.
EXTRA = ["--quiet", "--extra-arg=-Wno-unknown-warning-option"]
FINDING = re.compile(r"^(\S+?):(\d+):(\d+): (?:warning|error): (.*\[[\w.,-]+\])$")


def dependencies():
    """Object file (relative to the build folder) -> the files it was compiled from."""
    text = subprocess.run(["ninja", "-C", str(BUILD), "-t", "deps"], capture_output=True, text=True).stdout
    deps, current = {}, None
    for line in text.splitlines():
        if line and not line[0].isspace():
            current = line.split(":", 1)[0]
            deps[current] = [] if "(VALID)" in line else None
        elif line.strip() and current and deps[current] is not None:
            deps[current].append(line.strip())
    return deps


def file_digest(path, memo={}):
    if path not in memo:
        try:
            memo[path] = hashlib.sha256(Path(path).read_bytes()).hexdigest()
        except OSError:
            memo[path] = "missing"
    return memo[path]


def stamp_key(entry, deps, base):
    words = shlex.split(entry["command"])
    output = words[words.index("-o") + 1] if "-o" in words else None
    files = deps.get(output) if output else None
    if not files:
        return None  # not built yet: no way to know what it reads
    h = hashlib.sha256(base)
    h.update(entry["command"].encode())
    for f in files:
        h.update(f.encode() + b"\0" + file_digest(f).encode())
    return h.hexdigest()


def check(entry):
    run = subprocess.run([TIDY, "-p", str(BUILD), *EXTRA, entry["file"]], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def main():
    if not (BUILD / "compile_commands.json").exists():
        subprocess.run(["cmake", "--preset", "default"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    entries = [e for e in json.loads((BUILD / "compile_commands.json").read_text()) if not SKIP.search(e["file"]) and ONLY.search(e["file"])]
    version = subprocess.run([TIDY, "--version"], capture_output=True, text=True, check=True).stdout
    base = (version + (ROOT / ".clang-tidy").read_text()).encode()
    deps = dependencies() if USE_STAMPS else {}
    STAMPS.mkdir(parents=True, exist_ok=True)

    todo = []
    for e in entries:
        key = stamp_key(e, deps, base) if USE_STAMPS else None
        if key and (STAMPS / key).exists():
            continue
        todo.append((e, key))
    print(f"tidy: {len(todo)} of {len(entries)} translation units to check ({len(entries) - len(todo)} unchanged "
          f"since found clean), {JOBS} at once", flush=True)

    findings, failed = set(), []
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        for (e, key), (rc, out) in zip(todo, pool.map(lambda t: check(t[0]), todo)):
            if rc == 0:
                if key:
                    (STAMPS / key).touch()
                continue
            failed.append(e["file"])
            print(out, end="", flush=True)
            for line in out.splitlines():
                m = FINDING.match(re.sub(r"\x1b\[[0-9;]*m", "", line))
                if m:
                    # A header reached through a floor's include root is the same file.
                    path = re.sub(r"/floors/[^/]+/", "/", os.path.realpath(m.group(1)))
                    findings.add(f"{os.path.relpath(path, ROOT)}:{m.group(2)}:{m.group(3)}: {m.group(4)}")
    if failed:
        print(f"\ntidy: {len(failed)} translation units failed; the distinct findings:")
        for f in sorted(findings):
            print("  " + f)
        return 1
    print("tidy: clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
