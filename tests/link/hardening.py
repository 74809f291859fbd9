#!/usr/bin/env python3
"""Reads the hardening back from the built libraries and from the build's compile database.

From each library: full RELRO (a GNU_RELRO segment and BIND_NOW), the stack protector (the
compiler's record of every C++ unit, and __stack_chk_fail among the imports), and fortified
sources (no plain printf-family import, which fortification always replaces by its checking
form; the checking imports found are listed). From the compile database, for what leaves no
mark in the binary: every source compiled into the library carries each hardening flag.

Usage: hardening.py <build dir> "<compile flags>" <lib>=<file>=<object dir name>...
"""
import json
import subprocess
import sys
from pathlib import Path

ALWAYS_FORTIFIED = {"printf", "fprintf", "sprintf", "snprintf", "vprintf", "vfprintf", "vsprintf",
                    "vsnprintf", "dprintf", "vdprintf"}


def readelf(*args):
    return subprocess.run(["readelf", *args], check=True, capture_output=True, text=True).stdout


def imports(path):
    out = subprocess.run(["nm", "-D", "--undefined-only", path], check=True, capture_output=True, text=True).stdout
    return {line.split()[-1].split("@")[0] for line in out.splitlines() if line.strip()}


def binary_problems(path):
    problems = []
    if "GNU_RELRO" not in readelf("-lW", path):
        problems.append("no RELRO segment")
    dynamic = readelf("-dW", path)
    flags = [line for line in dynamic.splitlines() if "(FLAGS)" in line or "(FLAGS_1)" in line]
    if not any("BIND_NOW" in line or " NOW" in line for line in flags):
        problems.append("not bound at load time (no BIND_NOW)")
    imported = imports(path)
    if "__stack_chk_fail" not in imported:
        problems.append("no stack protector (__stack_chk_fail not imported)")
    plain = sorted(imported & ALWAYS_FORTIFIED)
    if plain:
        problems.append(f"unfortified calls of {', '.join(plain)}")
    units = readelf("--debug-dump=info", "--dwarf-depth=1", path)
    for line in units.splitlines():
        if "DW_AT_producer" in line and "GNU C++" in line and "-fstack-protector-strong" not in line:
            problems.append(f"a unit compiled without -fstack-protector-strong: {line.split(':', 2)[-1].strip()}")
            break
    checked = sorted(name for name in imported if name.startswith("__") and name.endswith("_chk")
                     and name != "__stack_chk_fail")
    return problems, checked


def object_of(unit):
    """The object file a compile database entry writes."""
    if "output" in unit:
        return unit["output"]
    words = unit.get("arguments") or unit["command"].split()
    return words[words.index("-o") + 1] if "-o" in words else ""


def database_problems(database, object_dir, flags):
    units = [u for u in database if f"/CMakeFiles/{object_dir}.dir/" in "/" + object_of(u)]
    if not units:
        return [f"no unit of {object_dir} in the compile database"]
    problems = []
    for unit in units:
        words = unit.get("arguments") or unit["command"].split()
        missing = [flag for flag in flags if flag not in words]
        if missing:
            problems.append(f"{unit['file']} compiled without {' '.join(missing)}")
    return problems


def main():
    build_dir, flags = Path(sys.argv[1]), sys.argv[2].split()
    database = json.loads((build_dir / "compile_commands.json").read_text())
    failed = False
    for arg in sys.argv[3:]:
        lib, path, object_dir = arg.split("=", 2)
        problems, checked = binary_problems(path)
        problems += database_problems(database, object_dir, flags)
        for problem in problems:
            print(f"{lib}: {problem}")
        failed = failed or bool(problems)
        print(f"{lib}: RELRO, BIND_NOW, stack protector; fortified imports: {', '.join(checked) or 'none needed'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
