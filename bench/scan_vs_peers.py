#!/usr/bin/env python3
"""Whole-process timings of twinlook-scan against diff and git on the synthetic and the real pairs.

Usage: scan_vs_peers.py BUILD_DIR [RUNS]

Writes the synthetic pairs with BUILD_DIR/bench/twinlook-pairgen into a temporary folder (and a
pair of empty files, which times start-up alone), finds the real pairs where the system keeps them
(realpairs.py), then runs every command on every pair RUNS times (default 31, after three warm-up
runs), output to /dev/null, and prints the median wall time of each and the ratio of each peer's
median to twinlook-scan -s's (above 1: the peer is slower), for the wall time and for the processor
time (user and system, from wait4), which a busy machine disturbs less.
The commands take turns within each round, so that the load of a shared machine weighs on all.
Each run is one process started with posix_spawn and waited for, as a shell or a test would.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from realpairs import real_pairs  # noqa: E402

PAIRS = ["empty", "edited", "braces", "disjoint", "onechange", "ini", "shuffled", "eightlines",
         "collide", "longlines", "nearruns"]
WARMUP = 3


def peers(scan):
    return [
        ("twinlook-scan -s", [scan, "-s"]),
        ("twinlook-scan", [scan]),
        ("diff", ["diff"]),
        ("git --no-index", ["git", "diff", "--no-index", "--no-color"]),
        ("git --histogram", ["git", "diff", "--no-index", "--no-color", "--histogram"]),
        ("git --color-moved", ["git", "diff", "--no-index", "--color=always", "--color-moved=zebra"]),
    ]


def time_once(argv, devnull):
    """Wall time and processor time (user and system) of one run."""
    start = time.perf_counter()
    pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=[
        (os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)])
    _, _, usage = os.wait4(pid, 0)
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime


def medians_ms(commands, files, runs, devnull):
    """Runs the commands in turn, round after round, so that a change in the machine's load
    touches all of them alike; returns each command's median wall time and median processor
    time."""
    times = [([], []) for _ in commands]
    for round_number in range(WARMUP + runs):
        for turn in range(len(commands)):
            k = (turn + round_number) % len(commands)    # each command leads a round in turn
            wall, cpu = time_once(commands[k][1] + files, devnull)
            if round_number >= WARMUP:
                times[k][0].append(wall)
                times[k][1].append(cpu)
    return [(1000 * statistics.median(w), 1000 * statistics.median(c)) for w, c in times]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 31
    scan = os.path.join(build, "src/support/scan/twinlook-scan")
    commands = peers(scan)
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([os.path.join(build, "bench/twinlook-pairgen"), folder], check=True,
                       stdout=subprocess.DEVNULL)
        for name in ("empty.1", "empty.2"):     # start-up alone
            open(os.path.join(folder, name), "w").close()
        devnull = os.open(os.devnull, os.O_WRONLY)
        names = [name for name, _ in commands]
        print("%-20s" % "pair" + "".join("%19s" % n for n in names))
        pairs = [(p, os.path.join(folder, p + ".1"), os.path.join(folder, p + ".2")) for p in PAIRS]
        for pair, first, second in pairs + real_pairs():
            times = medians_ms(commands, [first, second], runs, devnull)
            for what, k in (("wall", 0), ("cpu", 1)):
                base = times[0][k]
                cells = ["%9.2f ms" % base]
                cells += ["%9.2f ms x%5.1f" % (t[k], t[k] / base) for t in times[1:]]
                print("%-16s%4s" % (pair if k == 0 else "", what) + "".join("%19s" % c for c in cells),
                      flush=True)
        print("median of %d runs each, wall time and processor time (user and system); "
              "xN = that command's time / twinlook-scan -s's" % runs)


if __name__ == "__main__":
    main()
