#!/usr/bin/python3
"""tools/passthrough_fs.py that takes names in any letter case as one, keeping
the case a name was made with, as vfat, exFAT, NTFS and ext4's casefold
folders do. Inode numbers are the backing files', so two names of one file
give one identity. Runs in the foreground until MOUNTPOINT is unmounted.

usage: case_folding_fs.py ROOT MOUNTPOINT
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from fusepy import FUSE  # noqa: E402
from passthrough_fs import Passthrough  # noqa: E402


class CaseFolding(Passthrough):
    def _full(self, path):
        full = self.root
        for part in [p for p in path.split("/") if p]:
            here = os.path.join(full, part)
            if not os.path.lexists(here) and os.path.isdir(full):
                folded = part.casefold()
                same = [name for name in os.listdir(full) if name.casefold() == folded]
                if same:
                    here = os.path.join(full, same[0])
            full = here
        return full

    def rename(self, old, new):
        source = self._full(old)
        target = self._full(new)
        # A rename onto the same file in another case only changes the case.
        if os.path.lexists(target) and os.path.samefile(source, target) and source != target:
            os.rename(source, os.path.join(os.path.dirname(target), os.path.basename(new)))
            return
        os.rename(source, target)

    def readdir(self, path, fh):
        return [".", ".."] + os.listdir(self._full(path))


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    FUSE(CaseFolding(os.path.abspath(sys.argv[1])), sys.argv[2], foreground=True, nothreads=True, use_ino=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
