#!/usr/bin/env python3
"""Fails when the code of a library includes an internal header of another library.

A library's public face is its include/ folder (the layer's is platform/include); everything else
in its folder is internal to it. Each top-level folder is one library (tools/ holds one per
subfolder). Tests, fuzz targets, benchmarks and the examples are white-box code and may read the
internals of what they test; libraries without an include/ folder have no public face yet and are
not guarded. Run by CTest as tree.LibraryIncludes: python3 library_includes.py <source folder>.
"""
import os
import re
import sys

WHITE_BOX = {"tests", "fuzz", "bench"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def libraries(root):
    found = []
    for name in sorted(os.listdir(root)):
        folder = os.path.join(root, name)
        if name in ("build", "bench", "examples") or not os.path.isfile(os.path.join(folder, "CMakeLists.txt")):
            continue
        if name == "tools":
            found += [os.path.join(folder, sub) for sub in sorted(os.listdir(folder))
                      if os.path.isdir(os.path.join(folder, sub)) and sub not in ("testing", "fuzz", "checks")]
        else:
            found.append(folder)
    return found


def sources(folder):
    for base, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if d not in WHITE_BOX]
        for name in files:
            if name.endswith((".h", ".cpp")):
                yield os.path.join(base, name)


def main():
    root = os.path.abspath(sys.argv[1])
    libs = libraries(root)
    # Every internal header of a guarded library, by each tail of its path.
    internal = {}
    for lib in libs:
        if not os.path.isdir(os.path.join(lib, "include")):
            continue
        public = os.path.join(lib, "include") + os.sep
        for path in sources(lib):
            if path.endswith(".h") and not path.startswith(public):
                parts = os.path.relpath(path, lib).split(os.sep)
                for k in range(len(parts)):
                    internal.setdefault("/".join(parts[k:]), set()).add(lib)
    failures = []
    for lib in libs:
        for path in sources(lib):
            with open(path, errors="replace") as text:
                for line in text:
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    name = match.group(1)
                    owners = internal.get(name, set())
                    if owners and lib not in owners and not os.path.isfile(os.path.join(os.path.dirname(path), name)):
                        owner = ", ".join(os.path.relpath(o, root) for o in sorted(owners))
                        failures.append(f"  {os.path.relpath(path, root)}: \"{name}\" is internal to {owner}")
    if failures:
        print("includes of another library's internal headers:\n" + "\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
