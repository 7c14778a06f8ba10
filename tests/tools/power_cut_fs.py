#!/usr/bin/python3
"""tools/passthrough_fs.py that also keeps what a power cut would leave.

Programs see ROOT as on any file system. Beside it, the file system keeps the
durable state: a file's bytes as of its last fsync/fdatasync, a folder's
entries as of its last fsync. Everything in ROOT when it is mounted counts as
durable. After every sync, and once at the mount, it writes what a power cut
at that moment would leave into CUTS/NNNNNN/ (a file whose name is durable but
whose bytes never were reads as empty, as on ext4 with delayed allocation).
Between two syncs nothing durable changes, so these are all the cuts there are.

With --fail-file-syncs, every fsync of a file fails (EIO) and changes nothing.

usage: power_cut_fs.py ROOT MOUNTPOINT CUTS [--fail-file-syncs]
"""

import errno
import os
import stat
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from fusepy import FUSE, FuseOSError  # noqa: E402
from passthrough_fs import Passthrough  # noqa: E402


class PowerCut(Passthrough):
    def __init__(self, root, cuts, fail_file_syncs):
        super().__init__(root)
        self.cuts = cuts
        self.fail_file_syncs = fail_file_syncs
        self.data = {}     # inode -> bytes on disk
        self.folders = {}  # inode of a folder -> {name: (inode, is_folder)}
        self.count = 0
        self._take_all(root)
        self._cut()

    def _entries(self, folder):
        entries = {}
        for name in os.listdir(folder):
            st = os.lstat(os.path.join(folder, name))
            if stat.S_ISDIR(st.st_mode) or stat.S_ISREG(st.st_mode):
                entries[name] = (st.st_ino, stat.S_ISDIR(st.st_mode))
        return entries

    def _take_all(self, folder):
        self.folders[os.lstat(folder).st_ino] = self._entries(folder)
        for name, (ino, is_folder) in self.folders[os.lstat(folder).st_ino].items():
            path = os.path.join(folder, name)
            if is_folder:
                self._take_all(path)
            else:
                with open(path, "rb") as f:
                    self.data[ino] = f.read()

    def _write_tree(self, ino, at):
        os.mkdir(at)
        for name, (child, is_folder) in self.folders.get(ino, {}).items():
            if is_folder:
                self._write_tree(child, os.path.join(at, name))
            else:
                with open(os.path.join(at, name), "wb") as f:
                    f.write(self.data.get(child, b""))

    def _cut(self):
        at = os.path.join(self.cuts, "%06d" % self.count)
        self._write_tree(os.lstat(self.root).st_ino, at + ".tmp")
        os.rename(at + ".tmp", at)
        self.count += 1

    def fsync(self, path, datasync, fh):
        if self.fail_file_syncs:
            raise FuseOSError(errno.EIO)
        os.fsync(fh)
        # The program's handle may be write-only: read the file anew.
        with open("/proc/self/fd/%d" % fh, "rb") as f:
            self.data[os.fstat(fh).st_ino] = f.read()
        self._cut()

    def fsyncdir(self, path, datasync, fh):
        full = self._full(path)
        self.folders[os.lstat(full).st_ino] = self._entries(full)
        self._cut()
        return 0


def main():
    args = [a for a in sys.argv[1:] if a != "--fail-file-syncs"]
    if len(args) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    root, mountpoint, cuts = (os.path.abspath(a) for a in args)
    FUSE(PowerCut(root, cuts, "--fail-file-syncs" in sys.argv), mountpoint, foreground=True, nothreads=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
