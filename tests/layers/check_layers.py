#!/usr/bin/env python3
"""Checks that includes in src/ point only downward.

Every folder under src/ is a library with a layer. A file may include headers
of its own library, of a lower layer, and a ui/ library may include the logic
beside it. Logic never includes widgets (a ui/ library), and libraries of one
layer do not include each other. Prints every offending include and exits 1.

    check_layers.py SRC_DIR
"""

import os
import re
import sys

# Lowest first. A ui/ library sits in the layer of its subsystem.
LAYERS = {
    "core": 0, "core/ui": 0,
    "text": 1,
    "store": 2, "art": 2, "profile": 2,
    "radioengine": 3,
    "clockface": 4, "clockface/ui": 4,
    "calendar": 4, "calendar/ui": 4,
    "radio": 4, "radio/ui": 4,
    "reminders": 4, "reminders/ui": 4,
    "timers": 4, "timers/ui": 4,
    "backup": 4, "backup/ui": 4,
    "placement": 4,
    "app": 5,
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def library_of(path):
    """The library a path relative to src/ belongs to, or None."""
    folder = os.path.dirname(path)
    while folder:
        if folder in LAYERS:
            return folder
        folder = os.path.dirname(folder)
    return None


def is_ui(library):
    return library.endswith("/ui") or library == "app"


def may_include(source, target):
    if source == target:
        return None
    if source.endswith("/ui") and target == source[: -len("/ui")]:
        return None
    if is_ui(target) and not is_ui(source):
        return "logic includes widgets"
    if LAYERS[target] >= LAYERS[source]:
        return "includes a library of the same or a higher layer"
    return None


def violations(src_dir):
    found = []
    for folder, _, names in os.walk(src_dir):
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.relpath(os.path.join(folder, name), src_dir)
            source = library_of(path)
            if source is None:
                found.append(f"{path}: lies in no known library; give its folder a layer")
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                if included.endswith(".moc") or included.startswith("moc_"):
                    continue
                target = library_of(included)
                if target is None or ".." in included.split("/"):
                    found.append(f'{path}: #include "{included}" names no library '
                                 f'(write it as "folder/Header.h")')
                    continue
                why = may_include(source, target)
                if why:
                    found.append(f'{path}: #include "{included}": {source} {why} ({target})')
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    found = violations(argv[1])
    for line in found:
        print(line)
    print(f"{len(found)} include(s) against the layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
