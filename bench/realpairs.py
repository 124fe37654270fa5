"""The real pairs of the benchmarks: texts the system keeps, read where they are, never copied.

Each pair is (name, first path, second path). The licence texts of /usr/share/common-licenses are
on every Debian system; modules of the Python standard library are taken from every Python
version found on the machine (the system's and those of a version manager), each module compared
from one version to the next and to the one after it. A pair whose file is missing is left out.
"""
import glob
import os

LICENCES = "/usr/share/common-licenses"
LICENCE_PAIRS = [("GPL-2", "GPL-3"), ("LGPL-2", "LGPL-2.1"), ("LGPL-2.1", "LGPL-3")]
PYTHON_MODULES = ["argparse.py", "textwrap.py", "difflib.py", "shutil.py", "typing.py", "inspect.py"]


def python_libraries():
    """The standard library folder of each Python version found, oldest version first."""
    patterns = ["/usr/lib/python3.*", "/usr/local/lib/python3.*",
                os.path.expanduser("~/.pyenv/versions/*/lib/python3.*")]
    found = {}
    for pattern in patterns:
        for folder in glob.glob(pattern):
            version = os.path.basename(folder)[len("python"):]
            if os.path.isfile(os.path.join(folder, "textwrap.py")) and version not in found:
                found[version] = folder
    return [found[v] for v in sorted(found, key=lambda v: tuple(int(p) for p in v.split(".")))]


def real_pairs():
    pairs = []
    for first, second in LICENCE_PAIRS:
        a, b = os.path.join(LICENCES, first), os.path.join(LICENCES, second)
        if os.path.isfile(a) and os.path.isfile(b):
            pairs.append(("%s>%s" % (first, second), a, b))
    libraries = python_libraries()
    steps = list(zip(libraries, libraries[1:])) + list(zip(libraries, libraries[2:]))
    for module in PYTHON_MODULES:
        for older, newer in steps:
            a, b = os.path.join(older, module), os.path.join(newer, module)
            if os.path.isfile(a) and os.path.isfile(b):
                name = "%s %s>%s" % (module[:-3], os.path.basename(older)[6:], os.path.basename(newer)[6:])
                pairs.append((name, a, b))
    return pairs
