#!/usr/bin/env python3
"""Reads the built libraries for absolute paths of the source tree or the build tree: a file
name in a log record's source location, a compile folder or file name in the debug information.
Everything is searched, debug sections included (decompressed first when they are compressed).
The data built into the libraries (libskyrest's CA list, libskypush's TLS material) is searched
with the rest: it is made in the build folder but holds no path.

The one path left alone is the library's run path in the build tree (DT_RUNPATH, so that tests
find libtracekit): installing removes it.

Usage: build_paths.py <source dir> <build dir> <lib>=<file>...
"""
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def run_paths(path):
    dynamic = subprocess.run(["readelf", "-dW", path], check=True, capture_output=True, text=True).stdout
    return set(re.findall(r"\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[(.*)\]", dynamic))


def texts(path):
    """Every printable text of the file, its debug sections decompressed."""
    with tempfile.TemporaryDirectory() as folder:
        copy = Path(folder) / Path(path).name
        shutil.copyfile(path, copy)
        subprocess.run(["objcopy", "--decompress-debug-sections", str(copy)], check=True)
        out = subprocess.run(["strings", "-a", "-n", "4", str(copy)], check=True, capture_output=True).stdout
    return out.decode("utf-8", "replace").splitlines()


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    trees = [str(Path(p).resolve()) for p in sys.argv[1:3]]
    failed = False
    for arg in sys.argv[3:]:
        lib, path = arg.split("=", 1)
        allowed = run_paths(path)
        found = sorted({text for text in texts(path)
                        if text not in allowed and any(tree in text for tree in trees)})
        if found:
            failed = True
            print(f"{lib}: {len(found)} texts name the source or build tree, such as:")
            for text in found[:5]:
                print(f"  {text}")
        else:
            print(f"{lib}: no path of the source or build tree")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
