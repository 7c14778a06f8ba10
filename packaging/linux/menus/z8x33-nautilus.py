"""Nautilus' menu item for Z8X33 (python3-nautilus): "Z8X33로 변환" on the
selected files and folders starts `z8x33 -- PATH...`, with no shell in
between, so every name arrives as it is; the window already open takes them.
A selection too long for one command line goes through --files-from as a
NUL-separated list on the program's standard input."""

import os
import subprocess

from gi.repository import GObject, Nautilus

# The installed program; a per-user install writes its full path here.
PROGRAM = "z8x33"

# Linux allows 2 MiB of arguments and environment together; stay well below.
ARGUMENT_BYTES = 256 * 1024

LABELS = {
    "ko": ("Z8X33로 변환", "고른 파일과 폴더를 Z8X33 창의 목록에 넣습니다"),
    "": ("Scramble or restore with Z8X33", "Queue the selected files and folders in the Z8X33 window"),
}


def _languages():
    """The user's languages in gettext's order: LANGUAGE, then the locale."""
    for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"):
        value = os.environ.get(name, "")
        if value:
            return [part.split(".")[0].split("@")[0] for part in value.split(":") if part]
    return []


def _texts():
    for language in _languages():
        if language in ("C", "POSIX"):
            break
        for key in (language, language.split("_")[0]):
            if key in LABELS:
                return LABELS[key]
    return LABELS[""]


def _local_path(item):
    """The item's path as the file system names it (bytes), or None when the
    item is not a local file (a remote share, the trash)."""
    location = item.get_location()
    path = location.get_path() if location is not None else None
    if path is None:
        return None
    return path if isinstance(path, bytes) else os.fsencode(path)


def start(paths):
    """Starts the program with `paths` (bytes), no shell in between."""
    if sum(len(path) + 1 for path in paths) <= ARGUMENT_BYTES:
        subprocess.Popen([os.fsencode(PROGRAM), b"--"] + paths, stdin=subprocess.DEVNULL, close_fds=True)
        return
    child = subprocess.Popen([os.fsencode(PROGRAM), b"--files-from", b"/dev/stdin"], stdin=subprocess.PIPE,
                             close_fds=True)
    with child.stdin:
        child.stdin.write(b"".join(path + b"\0" for path in paths))


class Z8X33MenuProvider(GObject.GObject, Nautilus.MenuProvider):
    def get_file_items(self, *arguments):
        # Nautilus 43 passes the selection alone, older ones the window first.
        files = arguments[-1]
        paths = [_local_path(item) for item in files]
        if not paths or None in paths:
            return []
        label, tip = _texts()
        item = Nautilus.MenuItem(name="Z8X33::convert", label=label, tip=tip, icon="z8x33")
        item.connect("activate", lambda _item: start(paths))
        return [item]

    def get_background_items(self, *arguments):
        return []
