#!/usr/bin/env python3
"""Checks what each library exports against the list in symbols/<lib>.txt.

A list line names one exported function, variable or class member, as `nm -C` prints it
without the parameter list (`md5Sum`, `cMd5::write`, `Velmorin::SkyPush::Setup`); a line
`class Name` asks for any member of the class. Every listed name must be exported, and
nothing else of ours may be: names of the standard library and of the header-only
dependencies (template instances the compiler emits with default visibility) are let through.
"""
import re
import subprocess
import sys
from pathlib import Path

THIRD_PARTY = ("std::", "__gnu_cxx::", "__cxx", "boost::", "fmt::", "nlohmann::", "moodycamel::",
               "operator new", "operator delete", "_fini", "_init", "__bss_start", "_edata", "_end",
               "typeinfo for std::", "typeinfo name for std::", "vtable for std::", "VTT for std::",
               "guard variable for std::", "typeinfo for boost::", "typeinfo name for boost::",
               "vtable for boost::", "typeinfo for fmt::", "typeinfo name for fmt::", "vtable for fmt::",
               "typeinfo for nlohmann::", "typeinfo name for nlohmann::", "vtable for nlohmann::",
               "guard variable for boost::", "guard variable for fmt::", "guard variable for nlohmann::")
DECORATIONS = re.compile(r"^(typeinfo name for |typeinfo for |vtable for |VTT for |guard variable for |non-virtual thunk to |virtual thunk to )")


def exported(path):
    out = subprocess.run(["nm", "-D", "--defined-only", "-C", path], check=True,
                         capture_output=True, text=True).stdout
    names = []
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3:
            names.append(parts[2].replace("[abi:cxx11]", "").strip())
    return names


def bare(symbol):
    """The symbol's qualified name without decorations, template arguments, parameters or the
    return type that nm prints in front of function template instances."""
    s = DECORATIONS.sub("", symbol)
    depth = 0
    out = []
    for ch in s:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif ch == "(" and depth == 0:
            break
        elif ch == " " and depth == 0 and out and "(" in s and not "".join(out).endswith("operator"):
            out = []  # what came before was a return type
        elif depth == 0:
            out.append(ch)
    return "".join(out).strip()


def wanted_list(path):
    if not path.exists():
        return []
    return [l.strip() for l in path.read_text().splitlines() if l.strip() and not l.startswith("#")]


def matches(entry, name):
    if entry.startswith("class "):
        cls = entry[len("class "):]
        return name == cls or name.startswith(cls + "::")
    return name == entry


def main():
    symbols_dir = Path(sys.argv[1])
    failed = False
    for arg in sys.argv[2:]:
        lib, path = arg.split("=", 1)
        names = [(s, bare(s)) for s in exported(path)]
        wanted = wanted_list(symbols_dir / f"{lib}.txt")
        for entry in wanted:
            if not any(matches(entry, n) for _, n in names):
                print(f"{lib}: '{entry}' is not exported")
                failed = True
        for symbol, name in names:
            if symbol.startswith(THIRD_PARTY) or name.startswith(THIRD_PARTY):
                continue
            if not any(matches(entry, name) for entry in wanted):
                print(f"{lib}: '{symbol}' is exported but not listed")
                failed = True
        print(f"{lib}: {len(wanted)} listed names checked, {len(names)} exported symbols")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
