#!/usr/bin/python3
"""tools/passthrough_fs.py whose reads fail (EIO) from a byte offset on, as a
disk going bad under a pass would. Runs in the foreground until MOUNTPOINT is
unmounted.

usage: failing_fs.py ROOT MOUNTPOINT FAIL_FROM
"""

import errno
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))

from fusepy import FUSE, FuseOSError  # noqa: E402
from passthrough_fs import Passthrough  # noqa: E402


class FailingReads(Passthrough):
    def __init__(self, root, fail_from):
        super().__init__(root)
        self.fail_from = fail_from

    def read(self, path, size, offset, fh):
        if offset + size > self.fail_from:
            raise FuseOSError(errno.EIO)
        return super().read(path, size, offset, fh)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    FUSE(FailingReads(os.path.abspath(sys.argv[1]), int(sys.argv[3])), sys.argv[2], foreground=True, nothreads=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
