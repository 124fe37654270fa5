"""Where the benchmarks send the output of the commands they time: a null device of their own, made
in their temporary folder (making a device needs the privilege to), so that the machine's own is
never touched; without the privilege, a file there, emptied before each run.
"""
import os
import stat
import time


class Discard:
    def __init__(self, folder):
        path = os.path.join(folder, "discard")
        try:
            os.mknod(path, stat.S_IFCHR | 0o600, os.makedev(1, 3))
            self.fd = os.open(path, os.O_WRONLY)
            self.device = True
        except OSError:
            if os.path.lexists(path):
                os.unlink(path)
            self.fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
            self.device = False

    def what(self):
        return "a null device of its own" if self.device else "a file of its own, emptied before each run"

    def empty(self):
        """Before a run: the file starts empty again (a device needs nothing)."""
        if not self.device:
            os.ftruncate(self.fd, 0)
            os.lseek(self.fd, 0, os.SEEK_SET)

    def run(self, argv, env):
        """Runs argv (looked up on PATH) once, its output and errors sent here: its processor time
        (user and system, from wait4) and its wall time, in seconds, and its exit code."""
        self.empty()
        start = time.perf_counter()
        pid = os.posix_spawnp(argv[0], argv, env, file_actions=[
            (os.POSIX_SPAWN_DUP2, self.fd, 1), (os.POSIX_SPAWN_DUP2, self.fd, 2)])
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
        return usage.ru_utime + usage.ru_stime, wall, os.waitstatus_to_exitcode(status)
