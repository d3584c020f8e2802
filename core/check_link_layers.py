#!/usr/bin/env python3
"""Fails when a lower layer of the core links a symbol of a higher one.

The core's layers, lowest first: model < script < data < forms < designer (see core/README.md).
An object file of a layer may refer only to symbols its own layer, a lower layer or something
outside the core defines; a library below the core (one the core links) may refer to no symbol
that the core defines, and the first library given (the platform layer, below all the others)
to none that another library given defines. The include check sees what a file includes; this
one sees what the objects really link, read with nm.

Usage: check_link_layers.py OBJECTS_DIR [PLATFORM.so [LIBRARY.so ...]]
  OBJECTS_DIR holds the core's object files in one folder per layer.
"""
import os
import subprocess
import sys

LAYERS = ["model", "script", "data", "forms", "designer"]


def symbols(paths, dynamic=False):
    """The defined and undefined global symbols (mangled) of each object file or shared library
    of `paths`, read with one nm: {path: (defined, undefined)}."""
    command = ["nm", "-P", "-A"] + (["-D"] if dynamic else []) + list(paths)
    lines = subprocess.run(command, check=True, capture_output=True, text=True).stdout.splitlines()
    found = {path: (set(), set()) for path in paths}
    for line in lines:
        path, _, rest = line.partition(": ")
        parts = rest.split()  # name, type, then value and size for a defined symbol
        if path not in found or len(parts) < 2:
            continue
        defined, undefined = found[path]
        name, kind = parts[0], parts[1]
        if kind in ("U", "w", "v"):
            undefined.add(name)
        elif kind.isupper() or kind == "u":
            defined.add(name)
    return found


def readable(symbol):
    return subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout.strip() or symbol


def objects_of(folder):
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith(".o"):
                yield os.path.join(root, name)


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    base = argv[1]
    defined = {}  # layer -> its symbols
    needs = []    # (layer index, object, undefined symbols)
    for index, layer in enumerate(LAYERS):
        defined[layer] = set()
        folder = os.path.join(base, layer)
        found = list(objects_of(folder))
        if not found:
            print(f"no object files of layer {layer} in {folder}", file=sys.stderr)
            return 2
        for path, (own, wanted) in symbols(found).items():
            defined[layer] |= own
            needs.append((index, path, wanted))
    faults = []
    for index, path, wanted in needs:
        below = set().union(*(defined[LAYERS[k]] for k in range(index + 1)))
        for symbol in sorted(wanted - below):
            for higher in LAYERS[index + 1:]:
                if symbol in defined[higher]:
                    faults.append(f"{os.path.relpath(path, base)} ({LAYERS[index]}) refers to {readable(symbol)} of {higher}")
                    break
    core = set().union(*defined.values())
    libraries = symbols(argv[2:], dynamic=True) if argv[2:] else {}
    for library, (_, wanted) in libraries.items():
        for symbol in sorted(wanted & core):
            faults.append(f"{os.path.basename(library)} (below the core) refers to {readable(symbol)} of the core")
    if len(argv) > 3:
        lowest = argv[2]
        own, wanted = libraries[lowest]
        for library in argv[3:]:
            for symbol in sorted((wanted & libraries[library][0]) - own):
                faults.append(f"{os.path.basename(lowest)} refers to {readable(symbol)} of {os.path.basename(library)}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
