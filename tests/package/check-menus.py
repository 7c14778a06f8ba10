#!/usr/bin/env python3
"""The file managers' menu entries for Z8X33, as installed under SHARE (a
prefix's share/ folder): each entry's command is expanded for a selection of
odd names exactly as its file manager documents it, and run with a recorder in
place of the program; exactly the selected paths must arrive, each once,
after "--". Nautilus' extension runs against a stub of its module.

Usage: check-menus.py SHARE PROGRAM
  PROGRAM: what the entries must start ("z8x33", or the installed full path).
"""

import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import types

failures = 0


def check(what, ok, detail=""):
    global failures
    print(("ok    " if ok else "FAIL  ") + what + ("" if ok or not detail else "\n      " + detail))
    if not ok:
        failures += 1


# ---- the formats' own rules -------------------------------------------------

def key_file(path):
    """A GKeyFile / desktop entry file: {group: {key: value}} with the
    format's escapes (\\s \\n \\t \\r \\\\) undone in values."""
    groups, group = {}, None
    with open(path, "rb") as f:
        for raw in f.read().split(b"\n"):
            line = raw.decode("utf-8")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("["):
                group = groups.setdefault(line.strip()[1:-1], {})
                continue
            key, _, value = line.partition("=")
            out, i = [], 0
            while i < len(value):
                c = value[i]
                if c == "\\" and i + 1 < len(value):
                    out.append({"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(value[i + 1], "\\" + value[i + 1]))
                    i += 2
                else:
                    out.append(c)
                    i += 1
            group[key.strip()] = "".join(out)
    return groups


def desktop_exec_argv(exec_line, paths):
    """A desktop entry's Exec as freedesktop launchers read it: arguments split at spaces,
    double-quoted ones with \\" \\` \\$ \\\\ escaped; %F, a field of its own,
    becomes one argument per file (no quoting involved)."""
    args, current, quoted, i, started = [], [], False, 0, False
    while i < len(exec_line):
        c = exec_line[i]
        if quoted:
            if c == "\\" and i + 1 < len(exec_line) and exec_line[i + 1] in '"`$\\':
                current.append(exec_line[i + 1])
                i += 2
                continue
            if c == '"':
                quoted = False
            else:
                current.append(c)
        elif c == '"':
            quoted, started = True, True
        elif c == " ":
            if started or current:
                args.append("".join(current))
            current, started = [], False
        else:
            current.append(c)
        i += 1
    if started or current:
        args.append("".join(current))
    argv = []
    for arg in args:
        if arg == "%F":
            argv.extend(paths)
        else:
            argv.append(os.fsencode(arg))
    return argv


def g_shell_quote(path):
    return b"'" + path.replace(b"'", b"'\\''") + b"'"


def g_shell_parse_argv(command):
    """GLib's g_shell_parse_argv on bytes: words split at unquoted blanks and
    newlines; '...' literal; "..." with \\ escaping $ ` " \\ and a newline;
    an unquoted \\ escaping any byte (\\ newline: nothing); # starting a word:
    a comment to the end of the line."""
    argv, word, in_word, i = [], bytearray(), False, 0
    n = len(command)
    while i < n:
        c = command[i:i + 1]
        if c in (b" ", b"\t", b"\n"):
            if in_word:
                argv.append(bytes(word))
                word, in_word = bytearray(), False
            i += 1
        elif c == b"#" and not in_word:
            while i < n and command[i:i + 1] != b"\n":
                i += 1
        elif c == b"'":
            end = command.index(b"'", i + 1)
            word += command[i + 1:end]
            in_word, i = True, end + 1
        elif c == b'"':
            i += 1
            while command[i:i + 1] != b'"':
                if command[i:i + 1] == b"\\" and command[i + 1:i + 2] in (b"$", b"`", b'"', b"\\", b"\n"):
                    if command[i + 1:i + 2] != b"\n":
                        word += command[i + 1:i + 2]
                    i += 2
                else:
                    word += command[i:i + 1]
                    i += 1
            in_word, i = True, i + 1
        elif c == b"\\":
            if command[i + 1:i + 2] != b"\n":
                word += command[i + 1:i + 2]
                in_word = True
            i += 2
        else:
            word += c
            in_word, i = True, i + 1
    if in_word:
        argv.append(bytes(word))
    return argv


def fma_argv(exec_line, paths):
    """file-manager-actions (Caja, PCManFM-Qt): %F is the list of the
    selection's paths, each quoted as a shell word, then the command is split
    as a shell would, without one."""
    command = os.fsencode(exec_line).replace(b"%F", b" ".join(g_shell_quote(p) for p in paths))
    return g_shell_parse_argv(command)


def nemo_argv(exec_line, paths, escape_spaces):
    """Nemo: each path with its quotes (and, with EscapeSpaces, its spaces)
    escaped by a backslash, joined by spaces in place of %F, then the command
    split by g_shell_parse_argv (g_spawn_command_line_async)."""
    def escaped(path):
        path = path.replace(b"'", b"\\'").replace(b'"', b'\\"')
        return path.replace(b" ", b"\\ ") if escape_spaces else path
    command = os.fsencode(exec_line).replace(b"%F", b" ".join(escaped(p) for p in paths))
    return g_shell_parse_argv(command)


# ---- a selection and what arrives ---------------------------------------------

def make_selection(folder):
    names = [b"plain.txt", b"two  spaces.txt", b"it's.txt", b'say "hi".txt', b"new\nline.txt", b"$HOME.txt",
             b"`id`.txt", b"-rf", b"--version", b"caf\xe9-\xff.bin", b"\xed\x95\x9c\xea\xb8\x80.z8x", b"tab\there",
             b"back\\slash", b"semi;colon&amp|pipe>", b"#hash", b"%F and %U", b"a folder"]
    paths = []
    for name in names:
        path = os.path.join(os.fsencode(folder), name)
        if name == b"a folder":
            os.mkdir(path)
            open(os.path.join(path, b"inside.txt"), "wb").close()
        else:
            open(path, "wb").close()
        paths.append(path)
    return paths


RECORDER = r'''#!/usr/bin/env python3
import os, sys
args = [os.fsencode(a) for a in sys.argv[1:]]
extra = b""
if args[:2] == [b"--files-from", b"/dev/stdin"]:
    extra = sys.stdin.buffer.read()
# Whole or not at all: the harness may look while this runs.
with open(os.environ["Z8X_RECORD"] + ".part", "wb") as f:
    f.write(b"\0".join(args) + b"\0\0" + extra)
os.rename(os.environ["Z8X_RECORD"] + ".part", os.environ["Z8X_RECORD"])
'''


def run_recorded(argv, recorder, record):
    """Runs argv[1:] under the recorder; what it was given: (arguments, list)."""
    if os.path.exists(record):
        os.remove(record)
    subprocess.run([recorder] + argv[1:], check=True, env=dict(os.environ, Z8X_RECORD=record))
    return read_record(record)


def read_record(record):
    data = open(record, "rb").read()
    head, _, extra = data.partition(b"\0\0")
    return head.split(b"\0") if head else [], extra


def arrived(args, extra):
    """The paths the program was given, as it reads them."""
    if args[:2] == [b"--files-from", b"/dev/stdin"]:
        return [p for p in extra.split(b"\0") if p]
    if args[:1] != [b"--"]:
        return None
    return args[1:]


def main():
    share, program = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="z8x-menus.")
    recorder = os.path.join(work, "recorder")
    with open(recorder, "w") as f:
        f.write(RECORDER)
    os.chmod(recorder, 0o755)
    record = os.path.join(work, "record")
    selection_folder = os.path.join(work, "sel")
    os.mkdir(selection_folder)
    paths = make_selection(selection_folder)
    program_b = os.fsencode(program)

    def expect(what, argv, wanted):
        check(what + ": starts " + program, argv[:1] == [program_b], repr(argv[:1]))
        args, extra = run_recorded(argv, recorder, record)
        got = arrived(args, extra)
        check(what + ": exactly the selection arrives after --, each once", got == wanted,
              "got %r" % (got,))

    # Dolphin, KDE Frameworks 5 and 6: the same entry in both places.
    for place in ("kservices5/ServiceMenus", "kio/servicemenus"):
        path = os.path.join(share, place, "z8x33.desktop")
        check(place + ": installed", os.path.isfile(path))
        if not os.path.isfile(path):
            continue
        entry = key_file(path)
        top = entry.get("Desktop Entry", {})
        check(place + ": a service menu for files and folders",
              top.get("Type") == "Service" and set(top.get("MimeType", "").split(";")) >= {"all/allfiles", "inode/directory"})
        action = entry.get("Desktop Action " + top.get("Actions", "").rstrip(";"), {})
        check(place + ": its texts", action.get("Name") == "Scramble or restore with Z8X33"
              and action.get("Name[ko]") == "Z8X33로 변환")
        if place == "kio/servicemenus" and program != "z8x33":
            check(place + ": executable, as KF6 asks outside the system's folders", os.access(path, os.X_OK))
        expect(place, desktop_exec_argv(action.get("Exec", ""), paths), paths)

    # Caja and PCManFM-Qt.
    path = os.path.join(share, "file-manager/actions/z8x33.desktop")
    check("file-manager/actions: installed", os.path.isfile(path))
    if os.path.isfile(path):
        entry = key_file(path)
        top = entry.get("Desktop Entry", {})
        profiles = [p for p in top.get("Profiles", "").split(";") if p]
        check("file-manager/actions: an action with one profile for everything",
              top.get("Type") == "Action" and len(profiles) == 1
              and entry.get("X-Action-Profile " + profiles[0], {}).get("MimeTypes") == "all/all;")
        check("file-manager/actions: its texts", top.get("Name") == "Scramble or restore with Z8X33"
              and top.get("Name[ko]") == "Z8X33로 변환")
        profile = entry.get("X-Action-Profile " + profiles[0], {}) if profiles else {}
        expect("file-manager/actions", fma_argv(profile.get("Exec", ""), paths), paths)

    # Nemo: what its escaping carries whole (see the action's comment).
    path = os.path.join(share, "nemo/actions/z8x33.nemo_action")
    check("nemo/actions: installed", os.path.isfile(path))
    if os.path.isfile(path):
        action = key_file(path).get("Nemo Action", {})
        check("nemo/actions: any selection of files and folders",
              action.get("Selection") == "notnone" and action.get("Extensions") == "any;")
        check("nemo/actions: its texts", action.get("Name") == "Scramble or restore with Z8X33"
              and action.get("Name[ko]") == "Z8X33로 변환")
        carried = [p for p in paths if not any(c in os.path.basename(p) for c in (b"\n", b"\t", b"\\"))]
        check("nemo/actions: the names Nemo can carry are most of the selection", len(carried) == len(paths) - 3)
        expect("nemo/actions", nemo_argv(action.get("Exec", ""), carried, action.get("EscapeSpaces") == "true"),
               carried)

    # Nautilus, through a stub of its module.
    path = os.path.join(share, "nautilus-python/extensions/z8x33-nautilus.py")
    check("nautilus-python/extensions: installed", os.path.isfile(path))
    if os.path.isfile(path):
        check_nautilus(path, program_b, paths, recorder, record, work)

    shutil.rmtree(work)
    if failures:
        print("%d check(s) failed" % failures)
        sys.exit(1)
    print("File-manager menus: all checks passed")


class StubMenuItem:
    def __init__(self, name, label, tip, icon):
        self.name, self.label, self.tip, self.icon = name, label, tip, icon
        self.handlers = []

    def connect(self, signal, handler):
        self.handlers.append((signal, handler))

    def activate(self):
        for signal, handler in self.handlers:
            if signal == "activate":
                handler(self)


class StubFile:
    """A Nautilus.FileInfo: PyGObject gives a local path as str, its bytes
    that are not UTF-8 as surrogates (os.fsdecode)."""
    def __init__(self, path):
        self.path = path

    def get_location(self):
        path = self.path
        return types.SimpleNamespace(get_path=lambda: None if path is None else os.fsdecode(path))


def check_nautilus(path, program_b, paths, recorder, record, work):
    gi = types.ModuleType("gi")
    repository = types.ModuleType("gi.repository")
    repository.GObject = types.SimpleNamespace(GObject=type("GObject", (), {}))
    repository.Nautilus = types.SimpleNamespace(MenuProvider=type("MenuProvider", (), {}), MenuItem=StubMenuItem)
    gi.repository = repository
    sys.modules["gi"], sys.modules["gi.repository"] = gi, repository
    found = importlib.util.spec_from_file_location("z8x33_nautilus", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    check("nautilus: the extension names the program", os.fsencode(module.PROGRAM) == program_b, module.PROGRAM)
    module.PROGRAM = recorder
    os.environ["Z8X_RECORD"] = record
    provider = module.Z8X33MenuProvider()

    for language, label in (("C", "Scramble or restore with Z8X33"), ("ko_KR.UTF-8", "Z8X33로 변환"),
                            ("de_DE.UTF-8", "Scramble or restore with Z8X33")):
        os.environ["LANGUAGE"] = ""
        os.environ["LC_ALL"] = language
        items = provider.get_file_items([StubFile(p) for p in paths])
        check("nautilus: one item, in %s: %s" % (language, label), len(items) == 1 and items[0].label == label,
              repr([i.label for i in items]))
    os.environ.pop("LC_ALL")

    def activated(items):
        if os.path.exists(record):
            os.remove(record)
        items[0].activate()
        for _ in range(500):
            if os.path.exists(record) and os.path.getsize(record) > 0:
                break
            __import__("time").sleep(0.02)
        return arrived(*read_record(record)) if os.path.exists(record) else None

    items = provider.get_file_items([StubFile(p) for p in paths])
    got = activated(items)
    check("nautilus (43: files only): exactly the selection arrives after --, each once", got == paths, repr(got))
    items = provider.get_file_items(object(), [StubFile(p) for p in paths[:1]])
    got = activated(items)
    check("nautilus (older: window, files): the file arrives", got == paths[:1], repr(got))

    many = [os.path.join(os.fsencode(work), b"many", (b"%05d '\n\xff" % i) * 8) for i in range(10000)]
    items = provider.get_file_items([StubFile(p) for p in many])
    got = activated(items)
    check("nautilus: 10,000 long names arrive whole, in order", got == many,
          "got %d paths" % (len(got) if got else 0))
    check("nautilus: no item for a selection with a file that is not local",
          provider.get_file_items([StubFile(paths[0]), StubFile(None)]) == [])


if __name__ == "__main__":
    main()
