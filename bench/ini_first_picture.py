#!/usr/bin/env python3
"""Time to the first picture of the program in INI mode against normal mode, whole process.

Usage: ini_first_picture.py BUILD_DIR [RUNS]

Runs BUILD_DIR/src/app/twinlook without a display (TWINLOOK_BACKEND=headless), which writes the
window as a picture the first time it has nothing left to do (TWINLOOK_SNAPSHOT) and ends, on INI
pairs: the shuffled 1,000-section pair of twinlook-pairgen, and files of 8,191 and of 16,383 section
headers alone in shuffled order. Each pair runs with a profile that leaves INI mode off and with
one that turns it on (the sorted copies are written and compared before the first picture).

Each run is one process started with posix_spawn and waited for with wait4, which returns the
moment it ends and gives its processor time (user and system); the two modes take turns, three
warm-up rounds first. Prints the median of RUNS runs (default 9) of each, processor time and wall
time, and the ratio INI / normal of each.
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from discard import Discard  # noqa: E402

WARMUP = 3


def header_pair(folder, count):
    rng = random.Random(count)
    names = ["[section %05d]" % k for k in range(count)]
    shuffled = names[:]
    rng.shuffle(shuffled)
    paths = [os.path.join(folder, "headers%d.%d" % (count, k)) for k in (1, 2)]
    for path, lines in zip(paths, (names, shuffled)):
        with open(path, "w") as out:
            out.write("".join(line + "\n" for line in lines))
    return paths


def run_once(program, files, config, discard):
    """Processor time and wall time of one run, in seconds; fails when the program does."""
    env = dict(os.environ, TWINLOOK_BACKEND="headless", XDG_CONFIG_HOME=config,
               TWINLOOK_SNAPSHOT=os.path.join(config, "shot.png"), TMP=config)
    argv = [program] + files
    cpu, wall, code = discard.run(argv, env)
    if code != 0:
        sys.exit("%s failed with status %d" % (" ".join(argv), code))
    return cpu, wall


def profile(folder, ini_mode):
    config = os.path.join(folder, "ini" if ini_mode else "normal")
    os.makedirs(os.path.join(config, "twinlook"), exist_ok=True)
    with open(os.path.join(config, "twinlook", "orbcfg.ini"), "w") as out:
        out.write("[TWINLOOK Display]\nIniMode=%d\n" % ini_mode)
    return config


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 9
    program = os.path.abspath(os.path.join(build, "src/app/twinlook"))
    with tempfile.TemporaryDirectory() as folder:
        discard = Discard(folder)
        subprocess.run([os.path.join(build, "bench/twinlook-pairgen"), folder], check=True,
                       stdout=discard.fd)
        pairs = [("ini 1000 sections", [os.path.join(folder, "ini.1"), os.path.join(folder, "ini.2")]),
                 ("8191 headers", header_pair(folder, 8191)),
                 ("16383 headers", header_pair(folder, 16383))]
        configs = [profile(folder, 0), profile(folder, 1)]
        print("output to %s; load average at the start: %.2f %.2f %.2f" % ((discard.what(),) + os.getloadavg()))
        print("%-20s %22s %22s %16s" % ("pair", "normal (cpu, wall)", "INI mode (cpu, wall)", "ratio cpu, wall"))
        for name, files in pairs:
            times = [[[], []], [[], []]]
            for round_number in range(WARMUP + runs):
                for turn in (0, 1):
                    mode = (turn + round_number) % 2      # each mode leads a round in turn
                    cpu, wall = run_once(program, files, configs[mode], discard)
                    if round_number >= WARMUP:
                        times[mode][0].append(cpu)
                        times[mode][1].append(wall)
            normal, ini = ([1000 * statistics.median(t) for t in mode] for mode in times)
            print("%-20s %9.1f %9.1f ms %9.1f %9.1f ms %7.2fx %6.2fx" %
                  (name, normal[0], normal[1], ini[0], ini[1], ini[0] / normal[0], ini[1] / normal[1]), flush=True)
        print("medians of %d runs each; load average at the end: %.2f %.2f %.2f" % ((runs,) + os.getloadavg()))


if __name__ == "__main__":
    main()
