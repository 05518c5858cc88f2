#!/usr/bin/env python3
"""Fails when a source file of src/ includes a folder of a higher layer.

Usage: check_layers.py SRC_DIR LAYER...  (the layers from the bottom up)

A folder may include itself and the folders listed before it; a subfolder (db/embedded)
counts as its top folder. Every folder of src/ that holds sources must be listed.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/', re.M)


def main() -> int:
    src = pathlib.Path(sys.argv[1])
    layers = sys.argv[2:]
    rank = {name: i for i, name in enumerate(layers)}
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in rank:
            problems.append(f"{path}: folder '{folder}' is not in the list of layers")
            continue
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if included in rank and rank[included] > rank[folder]:
                problems.append(f"{path}: {folder} includes the higher layer {included}")
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
