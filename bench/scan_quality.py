#!/usr/bin/env python3
"""How the engine's rows read on the real pairs (realpairs.py), beside git's histogram diff.

Usage: scan_quality.py BUILD_DIR [-v]

For every pair: the changed pairs twinlook-scan shows side by side, how many of them share less
than 30% of the longer line's words (words are runs of letters, digits and underscores, counted
as a multiset) and the smallest share; the moved lines and moved blocks; and the lines shown as not
in place (only in one file, or moved, counted in both files) beside the lines git diff --histogram
shows as deleted or added. With -v every pair under 45% is printed.
"""
import collections
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from realpairs import real_pairs  # noqa: E402

WORD = re.compile(r"\w+")
LOW_SHARE = 0.30


def decode(data):
    """The file's text under the engine's rule: UTF-8 when valid with a multi-byte character."""
    try:
        text = data.decode("utf-8")
        if any(ord(c) > 127 for c in text):
            return text
    except UnicodeDecodeError:
        pass
    return data.decode("cp1251", "replace")


def lines_of(path):
    text = decode(open(path, "rb").read())
    lines = re.split(r"\r\n|\n|\r", text)
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def word_share(a, b):
    wa, wb = collections.Counter(WORD.findall(a)), collections.Counter(WORD.findall(b))
    longer = max(sum(wa.values()), sum(wb.values()))
    if longer == 0:
        return 1.0
    return sum((wa & wb).values()) / longer


def scan_rows(scan, a, b):
    out = subprocess.run([scan, a, b], capture_output=True, text=True, check=True).stdout.split("\n")
    rows = [tuple(map(int, line.split())) for line in out[1:] if line and not line.startswith("stats")]
    stats = [int(v) for v in out[-2].split()[1:]]
    return rows, stats


def git_changed(a, b):
    out = subprocess.run(["git", "diff", "--no-index", "--no-color", "--histogram", "-U0", a, b],
                         capture_output=True, text=True, errors="replace").stdout
    return sum(1 for line in out.split("\n")
               if line[:1] and line[0] in "+-" and not line.startswith(("+++", "---")))


def moved_blocks(rows):
    """Runs of first-file lines reported moved whose partners are consecutive."""
    blocks, last = 0, None
    for left, left_partner, right, _ in rows:
        if left >= 0 and right < 0 and left_partner >= 0:
            if last is None or left_partner != last + 1:
                blocks += 1
            last = left_partner
        elif left >= 0:
            last = None
    return blocks


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    scan = os.path.join(sys.argv[1], "src/support/scan/twinlook-scan")
    verbose = len(sys.argv) == 3 and sys.argv[2] == "-v"
    print("%-22s %6s %6s %6s %6s %7s %9s %9s %6s" % ("pair", "pairs", "<30%", "%", "min", "moved",
                                                     "blocks", "changed", "git"))
    for name, a, b in real_pairs():
        rows, stats = scan_rows(scan, a, b)
        la, lb = lines_of(a), lines_of(b)
        shares = []
        for left, left_partner, right, right_partner in rows:
            if left >= 0 and right >= 0 and left_partner != right:
                share = word_share(la[left], lb[right])
                shares.append(share)
                if verbose and share < 0.45:
                    print("   %3.0f%%  %-50.50s | %-50.50s" % (100 * share, la[left].strip(), lb[right].strip()))
        low = sum(1 for s in shares if s < LOW_SHARE)
        changed = stats[1] + stats[2] + 2 * stats[3]
        print("%-22s %6d %6d %5.1f%% %5.0f%% %7d %9d %9d %6d" % (
            name, len(shares), low, 100 * low / max(1, len(shares)), 100 * min(shares, default=1),
            stats[3], moved_blocks(rows), changed, git_changed(a, b)))


if __name__ == "__main__":
    main()
