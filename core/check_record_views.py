#!/usr/bin/env python3
"""Fails when a core file outside core/model reads or writes the form record by offset.

The form record stays the form file's byte image, but only core/model knows its layout: every
other file of the core (sources, tests and fuzz targets) goes through the named fields of
FormView and ObjectSlot (model/form_record.h). This check finds the ways around them: an offset of
the header or of a slot (header::k..., slot::k...), the sizes that step through the record by hand
(kFormHeaderSize, kObjectRecordSize).

Usage: check_record_views.py CORE_DIR [PATH ...]
  Checks every .cpp and .h file under CORE_DIR (or only the PATHs given, for a quick look).
"""
import os
import re
import sys

PATTERNS = [
    (re.compile(r"\b(?:plt::)?(?:slot|header)::k[A-Z]\w*"), "an offset into the record"),
    (re.compile(r"\bk(?:ObjectRecordSize|FormHeaderSize)\b"), "a size that steps through the record"),
]
# The model that owns the layout, and the public headers that publish it to outside callers.
ALLOWED = ("model/", "include/")


def sources(root, paths):
    if paths:
        yield from paths
        return
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(folder, name)


def main(argv):
    root = os.path.abspath(argv[1])
    found = 0
    for path in sources(root, argv[2:]):
        relative = os.path.relpath(os.path.abspath(path), root)
        if relative.startswith(ALLOWED):
            continue
        with open(path, encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                for pattern, what in PATTERNS:
                    if pattern.search(line):
                        print(f"{relative}:{number}: {what}: {line.strip()}")
                        found += 1
                        break
    if found:
        print(f"{found} lines read the form record by offset; use FormView and ObjectSlot's fields")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
