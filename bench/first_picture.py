#!/usr/bin/env python3
"""Start-up and the first picture, whole process, against the command-line tools that do the least.

Usage: first_picture.py BUILD_DIR [RUNS]

Times BUILD_DIR/src/app/twinlook:
- `twinlook --version` against `diff --version`: what starting the program costs;
- the first picture without a display (TWINLOOK_BACKEND=headless, the window written as a PNG
  picture once drawn, TWINLOOK_SNAPSHOT) of a 100-line pair against `diff` on it, and of the
  16,000-line edited pair of twinlook-pairgen against `diff -w -i` on it (the program's default
  options ignore blanks and case).
The 100-line pair is the first 100 lines of each file of the edited pair.

Each run is one process started with posix_spawn and waited for with wait4, which returns the
moment it ends and gives its processor time (user and system); the program and its yardstick take
turns, three warm-up rounds first, and each leads every other round. Prints the median of RUNS runs
(default 21) of each, processor time and wall time, and the ratio program / yardstick of each.

Then lists the shared objects each program loads (the dynamic loader's own account, LD_DEBUG=files),
for `twinlook --version`, the headless picture of the 100-line pair and `twinlook-dde --version`.
"""
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from discard import Discard  # noqa: E402

WARMUP = 3
PICTURE_LINES = 100


def run_once(argv, env, discard):
    """Processor time and wall time of one run, in seconds; fails when the command does."""
    cpu, wall, code = discard.run(argv, env)
    # diff answers 1 for files that differ.
    if code not in (0, 1):
        sys.exit("%s failed with status %d" % (" ".join(argv), code))
    return cpu, wall


def compare(name, program, yardstick, env, runs, discard):
    times = [[[], []], [[], []]]
    commands = [program, yardstick]
    for round_number in range(WARMUP + runs):
        for turn in (0, 1):
            which = (turn + round_number) % 2
            cpu, wall = run_once(commands[which], env, discard)
            if round_number >= WARMUP:
                times[which][0].append(cpu)
                times[which][1].append(wall)
    ours, theirs = ([1000 * statistics.median(t) for t in which] for which in times)
    # The yardstick by its name and switches; the files are the program's.
    label = " ".join(word for word in yardstick if not os.path.isabs(word))
    print("%-30s %8.2f %8.2f ms   %-16s %8.2f %8.2f ms   %6.2fx %6.2fx" %
          (name, ours[0], ours[1], label, theirs[0], theirs[1], ours[0] / theirs[0], ours[1] / theirs[1]), flush=True)


def loaded_objects(argv, env, folder):
    """The file names of the shared objects a run loaded, in the order the loader took them."""
    log = os.path.join(folder, "loader")
    for name in os.listdir(folder):
        if name.startswith("loader."):
            os.unlink(os.path.join(folder, name))
    subprocess.run(argv, env=dict(env, LD_DEBUG="files", LD_DEBUG_OUTPUT=log), capture_output=True)
    names = []
    for name in sorted(os.listdir(folder)):
        if not name.startswith("loader."):
            continue
        with open(os.path.join(folder, name)) as text:
            for line in text:
                at = line.find("file=")
                if at >= 0 and "generating link map" in line:
                    loaded = os.path.basename(line[at + 5:].split()[0])
                    if loaded not in names:
                        names.append(loaded)
    return names


def head(source, target, lines):
    with open(source, "rb") as text, open(target, "wb") as out:
        for _ in range(lines):
            out.write(text.readline())


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 21
    program = os.path.abspath(os.path.join(build, "src/app/twinlook"))
    dde = os.path.abspath(os.path.join(build, "src/platform/ddeml/twinlook-dde"))
    with tempfile.TemporaryDirectory() as folder:
        discard = Discard(folder)
        subprocess.run([os.path.join(build, "bench/twinlook-pairgen"), folder], check=True, stdout=discard.fd)
        edited = [os.path.join(folder, "edited.%d" % k) for k in (1, 2)]
        small = [os.path.join(folder, "small.%d" % k) for k in (1, 2)]
        for source, target in zip(edited, small):
            head(source, target, PICTURE_LINES)
        config = os.path.join(folder, "config")
        os.makedirs(config)
        env = dict(os.environ, TWINLOOK_BACKEND="headless", XDG_CONFIG_HOME=config,
                   TWINLOOK_SNAPSHOT=os.path.join(folder, "shot.png"), TMPDIR=folder)
        print("output to %s; load average at the start: %.2f %.2f %.2f" % ((discard.what(),) + os.getloadavg()))
        print("%-30s %20s   %-16s %20s   %16s" % ("", "twinlook cpu, wall", "yardstick", "cpu, wall",
                                                   "ratio cpu, wall"))
        compare("--version", [program, "--version"], ["diff", "--version"], env, runs, discard)
        compare("first picture, %d lines" % PICTURE_LINES, [program] + small, ["diff"] + small, env, runs, discard)
        compare("first picture, 16,000 lines", [program] + edited, ["diff", "-w", "-i"] + edited, env, runs,
                discard)
        print("medians of %d runs each; load average at the end: %.2f %.2f %.2f" % ((runs,) + os.getloadavg()))
        for name, argv in (("twinlook --version", [program, "--version"]),
                           ("twinlook, headless picture", [program] + small),
                           ("twinlook-dde --version", [dde, "--version"])):
            if not os.path.exists(argv[0]):
                continue
            names = loaded_objects(argv, env, folder)
            print("%s: %d shared objects: %s" % (name, len(names), " ".join(names)))


if __name__ == "__main__":
    main()
