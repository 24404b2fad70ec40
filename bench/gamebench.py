#!/usr/bin/env python3
"""Times `vorpex ed` on the game-scale input of gamegen.py.

    bench/gamebench.py [--runs N] [--folder DIR] [--vs OTHER_VORPEX] VORPEX

Makes the game in DIR (default: build/bench-game/ in the source tree; reused
while its stamp matches), then runs VORPEX there N times (default 5) after
one run that is not counted, each time without an earlier archive, and
prints for each run and as medians: wall time, CPU time (user + system),
peak memory, the time before the archive phase and the archive phase.
With --vs a second executable runs in turn with the first (A B A B ...) and
the medians of both and their ratios are printed.

The archive phase is read from the program's own progress lines, unchanged:
the program runs on a pseudo-terminal, so that its standard output is line
buffered, and each line is stamped as it arrives. The phase runs from the
line "Generating BRX Archive..." to the first line after "Unload", which
comes once the archive has been closed (the process's end when none does).
"""

import argparse
import os
import pty
import statistics
import sys
import time

import gamegen

ED_ARGS = ["ed", "-i", "xml", "-b", "rom", "-fl", "lists", "-rconf", "cfg.xml", "-se", "BRX",
           "-o", "out", "-osf", "out"]


def run_once(exe, folder):
    """One run in the folder: (wall s, cpu s, peak MiB, time before the
    archive phase s, archive phase s)."""
    archive = os.path.join(folder, "vq.bzx")
    if os.path.exists(archive):
        os.remove(archive)
    start = time.monotonic()
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.execv(exe, [exe, *ED_ARGS])
    pending = b""
    phase_start = phase_end = None
    unloaded = False
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the terminal's other side has closed
            chunk = b""
        now = time.monotonic()
        if not chunk:
            break
        pending += chunk
        *lines, pending = pending.split(b"\n")
        for line in lines:
            text = line.rstrip(b"\r")
            if phase_end is None and unloaded:
                phase_end = now
            if text == b"Generating BRX Archive...":
                phase_start = now
            elif text == b"Unload":
                unloaded = True
    _, status, usage = os.wait4(pid, 0)
    wall = time.monotonic() - start
    os.close(master)
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        raise SystemExit(f"{exe} failed with status {status}")
    if phase_start is None:
        raise SystemExit(f"{exe} printed no archive phase")
    phase = (phase_end if phase_end is not None else start + wall) - phase_start
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024, phase_start - start, phase


FIELDS = ("wall s", "cpu s", "peak MiB", "before s", "archive s")


def row(label, values):
    return f"{label:<12}" + "".join(f"{v:>12.3f}" for v in values)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("vorpex")
    parser.add_argument("--vs", help="a second executable, run in turn with the first")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--folder", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build",
                                                         "bench-game"))
    args = parser.parse_args(argv[1:])

    os.makedirs(args.folder, exist_ok=True)
    if gamegen.write_game(args.folder):
        print(f"made the game in {args.folder}")
    exes = {"A": os.path.abspath(args.vorpex)}
    if args.vs:
        exes["B"] = os.path.abspath(args.vs)
    for exe in exes.values():
        run_once(exe, args.folder)  # warm-up: the file cache, not counted

    print(f"{os.cpu_count()} hardware threads; A = {exes['A']}" + (f"; B = {exes['B']}" if args.vs else ""))
    print(f"{'run':<12}" + "".join(f"{f:>12}" for f in FIELDS))
    results = {key: [] for key in exes}
    for n in range(args.runs):
        for key, exe in exes.items():
            results[key].append(run_once(exe, args.folder))
            print(row(f"{key} {n + 1}", results[key][-1]))
    medians = {key: [statistics.median(r[i] for r in runs) for i in range(len(FIELDS))]
               for key, runs in results.items()}
    for key in exes:
        print(row(f"{key} median", medians[key]))
    if args.vs:
        # B / A: how many times faster (or smaller) A is.
        print(row("B/A", [b / a if a else float("nan") for a, b in zip(medians["A"], medians["B"])]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
