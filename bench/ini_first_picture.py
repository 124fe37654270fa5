#!/usr/bin/env python3
"""Time to the first picture of the program in INI mode against normal mode, whole process.

Usage: ini_first_picture.py BUILD_DIR [RUNS]

Runs BUILD_DIR/src/app/twinlook without a display (TWINLOOK_BACKEND=headless), which writes the
window as a picture the first time it has nothing left to do (TWINLOOK_SNAPSHOT) and ends, on INI
pairs: the shuffled 1,000-section pair of twinlook-pairgen, and files of 8,191 and of 16,383 section
headers alone in shuffled order. Each pair runs with a profile that leaves INI mode off and with
one that turns it on (the sorted copies are written and compared before the first picture); the
median of RUNS runs (default 7) of each, the two modes taking turns, and the ratio INI / normal.
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time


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


def run_once(program, files, config):
    env = dict(os.environ, TWINLOOK_BACKEND="headless", XDG_CONFIG_HOME=config,
               TWINLOOK_SNAPSHOT=os.path.join(config, "shot.png"), TMP=config)
    start = time.perf_counter()
    subprocess.run([program] + files, env=env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=600)
    return time.perf_counter() - start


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
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 7
    program = os.path.join(build, "src/app/twinlook")
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([os.path.join(build, "bench/twinlook-pairgen"), folder], check=True,
                       stdout=subprocess.DEVNULL)
        pairs = [("ini 1000 sections", [os.path.join(folder, "ini.1"), os.path.join(folder, "ini.2")]),
                 ("8191 headers", header_pair(folder, 8191)),
                 ("16383 headers", header_pair(folder, 16383))]
        configs = [profile(folder, 0), profile(folder, 1)]
        print("%-20s %12s %12s %8s" % ("pair", "normal", "INI mode", "ratio"))
        for name, files in pairs:
            times = [[], []]
            for _ in range(runs):
                for mode in (0, 1):
                    times[mode].append(run_once(program, files, configs[mode]))
            normal, ini = (1000 * statistics.median(t) for t in times)
            print("%-20s %9.1f ms %9.1f ms %7.2fx" % (name, normal, ini, ini / normal), flush=True)


if __name__ == "__main__":
    main()
