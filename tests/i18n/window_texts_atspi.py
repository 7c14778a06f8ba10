#!/usr/bin/env python3
"""Reads the Linux window as a screen reader does and checks that every text it
shows or names is in the language chosen: English under LANGUAGE=en and for a
language without a catalog (German, French), and exactly the Korean source
texts under LANGUAGE=ko and in the C locale.

Usage (needs a display and a session bus):
  dbus-run-session -- xvfb-run -a python3 window_texts_atspi.py PROGRAM [AT_SPI_BUS_LAUNCHER]
"""
import os
import subprocess
import sys
import time

import pyatspi

KOREAN = {
    ("push button", "닫기"), ("push button", "시작"),
    ("label", "파일을 드래그 앤 드롭하시고 시작하세요. 같은 폴더에 파일이 만들어집니다."),
    ("label", "확장자가 Z8X인 파일은 자동으로 복원되고 확장자가 Z8X가 아닌파일은 변조됩니다"),
    ("label", "Z8X는 파일의 앞뒤만 변조하는 방식이 아니기 때문에 더 많은 시간을 필요로합니다"),
    ("label", "진행상태"), ("label", "진행시간"),
    ("list", "파일 목록"), ("progress bar", "진행률"),
}
ENGLISH = {
    ("push button", "Close"), ("push button", "Start"),
    ("label", "Drop files here, then press Start. New files go in the same folder."),
    ("label", "Files ending in Z8X are restored; all other files are scrambled."),
    ("label", "Z8X scrambles the whole file, not just its ends, so it takes longer."),
    ("label", "Status"), ("label", "Elapsed"),
    ("list", "File list"), ("progress bar", "Progress"),
}
CASES = [
    ("LANGUAGE=en", {"LANGUAGE": "en"}, ENGLISH),
    ("LANG=en_US.UTF-8", {"LANG": "en_US.UTF-8"}, ENGLISH),
    ("LANG=de_DE.UTF-8", {"LANG": "de_DE.UTF-8"}, ENGLISH),
    ("LANGUAGE=fr", {"LANGUAGE": "fr"}, ENGLISH),
    ("LANGUAGE=ko", {"LANGUAGE": "ko"}, KOREAN),
    ("LC_ALL=C", {"LC_ALL": "C"}, KOREAN),
]


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def texts_of(node, found):
    for child in node:
        if child is None:
            continue
        role = child.getRoleName()
        if role in ("push button", "label", "list", "progress bar"):
            found.add((role, child.name))
        texts_of(child, found)


def read_window(program, env):
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            time.sleep(0.1)
            app = find_app(process.pid)
            if app is not None and app.childCount > 0:
                dialog = app[0]
                found = set()
                texts_of(dialog, found)
                if len(found) >= len(KOREAN):
                    return dialog.name, found
        return None, set()
    finally:
        process.terminate()
        process.wait(10)


def main():
    program = sys.argv[1]
    bus_launcher = sys.argv[2] if len(sys.argv) > 2 else "/usr/libexec/at-spi-bus-launcher"
    launcher = subprocess.Popen([bus_launcher, "--launch-immediately"])
    failed = False
    try:
        time.sleep(1)
        for name, variables, expected in CASES:
            env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")}
            env.update(variables)
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            env["QT_ACCESSIBILITY"] = "1"
            env["QT_QPA_PLATFORM"] = "xcb"  # the display xvfb-run made, not offscreen
            title, found = read_window(program, env)
            if title != "Z8X33" or found != expected:
                failed = True
                print(f"FAIL {name}: title {title!r}")
                for role, text in sorted(expected - found):
                    print(f"  missing  {role}: {text}")
                for role, text in sorted(found - expected):
                    print(f"  unwanted {role}: {text}")
            else:
                print(f"ok {name}: {len(found)} texts as expected")
    finally:
        launcher.terminate()
        launcher.wait(10)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
