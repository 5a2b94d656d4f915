#!/usr/bin/env python3
"""Checks that every include between the program's folders points down.

The folders stand in layers, in pipeline order. A source file may include
headers of its own folder and of folders on lower layers, never of a folder
on its own layer or above. Every folder that holds program sources must be
listed, so that a new folder is placed deliberately.

    check_layers.py [ROOT]          check the tree (default: this checkout)
    check_layers.py --self-test     check that the rule catches a bad include
"""
import os
import re
import sys
import tempfile

# Lowest layer first. Folders on one layer do not include each other.
LAYERS = [
    ["support"],             # diagnostics, files, settings, output buffer
    ["grammar"],             # the packed grammar every later stage reads
    ["reader"],
    ["automaton"],
    ["lalr"],
    ["messages"],            # error states and the messages file: one table for the writer
    ["writer", "report", "explain"],
    ["driver"],              # the command line and main.cpp: nothing includes it
]
# Folders that hold no program sources of the layered kind.
NOT_LAYERED = {"tests", "bench", "examples", "cmake", "doc", "skeletons", "build", ".git", ".ci"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"')
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")


def layer_of():
    return {folder: level for level, folders in enumerate(LAYERS) for folder in folders}


def check(root):
    layers = layer_of()
    problems = []
    for folder in sorted(os.listdir(root)):
        path = os.path.join(root, folder)
        if not os.path.isdir(path) or folder in NOT_LAYERED or folder.startswith("build"):
            continue
        sources = [name for name in sorted(os.listdir(path)) if name.endswith(SOURCE_SUFFIXES)]
        if not sources:
            continue
        if folder not in layers:
            problems.append(f"{folder}/: a folder of sources that has no layer")
            continue
        for name in sources:
            with open(os.path.join(path, name), encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    where = f"{folder}/{name}:{number}"
                    if target == folder:
                        continue
                    if target not in layers:
                        problems.append(f'{where}: includes "{target}/...", a folder that has no layer')
                    elif layers[target] >= layers[folder]:
                        direction = "across" if layers[target] == layers[folder] else "back up"
                        problems.append(f'{where}: includes "{target}/...", which points {direction} '
                                        f"({folder} is on layer {layers[folder]}, {target} on layer {layers[target]})")
    return problems


def self_test():
    """A tree with one good and three bad includes must give exactly three problems."""
    files = {
        "support/a.h": '#pragma once\n',
        "reader/r.cpp": '#include "support/a.h"\n#include "reader/r.h"\n',
        "grammar/g.h": '#include "reader/r.h"\n',          # back up
        "writer/w.cpp": '#include "report/report.h"\n',    # across
        "newfolder/n.cpp": '#include "support/a.h"\n',     # no layer
    }
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as out:
                out.write(text)
        problems = check(root)
    expected = ["grammar/g.h:1: includes \"reader/...\", which points back up",
                "newfolder/: a folder of sources that has no layer",
                "writer/w.cpp:1: includes \"report/...\", which points across"]
    found = sorted(problems)
    ok = len(found) == len(expected) and all(p.startswith(e) for p, e in zip(found, expected))
    if not ok:
        print("self-test failed; problems found:", *found, sep="\n  ")
    return ok


def main(argv):
    if argv[1:] == ["--self-test"]:
        return 0 if self_test() else 1
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    problems = check(root)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
