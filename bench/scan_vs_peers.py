#!/usr/bin/env python3
"""Whole-process timings of twinlook-scan against diff and git, and against the floor, on the
synthetic and the real pairs.

Usage: scan_vs_peers.py BUILD_DIR [RUNS] [PAIR...]

Writes the synthetic pairs with BUILD_DIR/bench/twinlook-pairgen into a temporary folder (and a
pair of empty files, which times start-up alone), finds the real pairs where the system keeps them
(realpairs.py), then runs every command on every pair (or on the pairs named) RUNS times (default
31, after three warm-up runs), output to a null device of its own (discard.py). The commands:

  without options  twinlook-scan -s; twinlook-scan (printing every row); diff; git diff --no-index
                   (Myers), with --histogram and with --color-moved=zebra
  the program's    twinlook-scan -a -i -s (blanks and case ignored, the program's default options);
  default options  diff -w -i; git diff --no-index -w (git has no option to ignore case)
  the floor        cat and wc -l of both files: reading them and nothing else

For each command it prints the median processor time (user and system, from wait4, which a busy
machine disturbs less than the wall clock) and, on a second line, the median wall time; then the
ratios: twinlook-scan -s over the faster of diff and git --no-index ("peers"), twinlook-scan -a -i
-s over the faster of diff -w -i and git -w ("peers -w"), and each of the two over the faster of
cat and wc -l ("floor", "floor -w"). Below 1, Twinlook is the faster.

The commands take turns within each round, each leading one round in turn, so that the load of a
shared machine weighs on all; each run is one process started with posix_spawn and waited for with
wait4, as a shell or a test would.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from discard import Discard  # noqa: E402
from realpairs import real_pairs  # noqa: E402

# overlimit is refused (32,767 lines of 542 characters in each file): twinlook-scan's time there
# is that of the refusal, the peers' that of a whole comparison.
PAIRS = ["empty", "edited", "braces", "disjoint", "onechange", "ini", "shuffled", "eightlines",
         "collide", "longlines", "nearruns", "middle", "repeats", "lastchar", "sharedhead",
         "overlimit"]
WARMUP = 3


def commands(scan):
    git = ["git", "diff", "--no-index", "--no-color"]
    return [
        ("scan -s", [scan, "-s"]),
        ("scan", [scan]),
        ("diff", ["diff"]),
        ("git", git),
        ("git hist", git + ["--histogram"]),
        ("git moved", ["git", "diff", "--no-index", "--color=always", "--color-moved=zebra"]),
        ("scan -ais", [scan, "-a", "-i", "-s"]),
        ("diff -wi", ["diff", "-w", "-i"]),
        ("git -w", git + ["-w"]),
        ("cat", ["cat"]),
        ("wc -l", ["wc", "-l"]),
    ]


def time_once(argv, discard):
    """Wall time and processor time (user and system) of one run."""
    cpu, wall, _ = discard.run(argv, os.environ)
    return wall, cpu


def medians_ms(argvs, files, runs, discard):
    """Runs the commands in turn, round after round, so that a change in the machine's load
    touches all of them alike; returns each command's median processor time and median wall
    time."""
    times = [([], []) for _ in argvs]
    for round_number in range(WARMUP + runs):
        for turn in range(len(argvs)):
            k = (turn + round_number) % len(argvs)    # each command leads a round in turn
            wall, cpu = time_once(argvs[k] + files, discard)
            if round_number >= WARMUP:
                times[k][0].append(cpu)
                times[k][1].append(wall)
    return [(1000 * statistics.median(c), 1000 * statistics.median(w)) for c, w in times]


def ratios(t):
    """The four ratios of one pair's medians t (by command name)."""
    floor = min(t["cat"], t["wc -l"])
    return [t["scan -s"] / min(t["diff"], t["git"]), t["scan -ais"] / min(t["diff -wi"], t["git -w"]),
            t["scan -s"] / floor, t["scan -ais"] / floor]


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    build = args[0]
    runs = int(args[1]) if len(args) > 1 else 31
    wanted = set(args[2:])
    scan = os.path.join(build, "src/support/scan/twinlook-scan")
    table = commands(scan)
    names = [name for name, _ in table]
    with tempfile.TemporaryDirectory() as folder:
        discard = Discard(folder)
        subprocess.run([os.path.join(build, "bench/twinlook-pairgen"), folder], check=True,
                       stdout=discard.fd)
        for name in ("empty.1", "empty.2"):     # start-up alone
            open(os.path.join(folder, name), "w").close()
        print("output to %s; load average at the start: %.2f %.2f %.2f" % ((discard.what(),) + os.getloadavg()))
        print("%-22s" % "pair (ms)" + "".join("%10s" % n for n in names) +
              "%8s%9s%8s%9s" % ("peers", "peers -w", "floor", "floor -w"))
        pairs = [(p, os.path.join(folder, p + ".1"), os.path.join(folder, p + ".2")) for p in PAIRS]
        for pair, first, second in pairs + real_pairs():
            if wanted and pair not in wanted:
                continue
            medians = medians_ms([argv for _, argv in table], [first, second], runs, discard)
            for what, k in (("cpu", 0), ("wall", 1)):
                t = {name: m[k] for name, m in zip(names, medians)}
                cells = "".join("%10.2f" % t[n] for n in names)
                r = "%8.2f%9.2f%8.2f%9.2f" % tuple(ratios(t))
                print("%-18s%4s" % (pair if k == 0 else "", what) + cells + r, flush=True)
        print("medians of %d runs each (processor time: user and system; then wall time); load "
              "average at the end: %.2f %.2f %.2f" % ((runs,) + os.getloadavg()))


if __name__ == "__main__":
    main()
