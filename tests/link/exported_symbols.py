#!/usr/bin/env python3
"""Checks what each library exports against its export list, symbols/<lib>.txt.

The lists and the way a symbol matches them are cmake/kit_exports.py's, the same the build's
version scripts are written from. Every listed name must be exported, nothing else may be (no
instance of the standard library or of a header-only dependency either), and every exported
name must carry the library's one version node, VELMORIN_<LIB>_<major>.
"""
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "cmake"))
import kit_exports  # noqa: E402


def exported(path):
    """(demangled name, version) of every symbol the library defines in its dynamic table."""
    out = subprocess.run(["nm", "-D", "--defined-only", "--with-symbol-versions", "-C", path],
                         check=True, capture_output=True, text=True).stdout
    symbols = []
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) != 3:
            continue
        kind, name = parts[1], parts[2].strip()
        if kind == "A" and "@" not in name:
            continue  # a version node's own definition
        version = ""
        if "@" in name:
            name, _, version = name.rpartition("@")
            name = name.rstrip("@")
        symbols.append((kit_exports.demangled_form(name), version))
    return symbols


def version_nodes(path):
    out = subprocess.run(["readelf", "-VW", path], check=True, capture_output=True, text=True).stdout
    nodes = []
    in_definitions = False
    for line in out.splitlines():
        if line.startswith("Version definition section"):
            in_definitions = True
        elif line.startswith("Version needs section"):
            in_definitions = False
        elif in_definitions and "Name:" in line and "Flags: BASE" not in line:
            nodes.append(line.split("Name:")[1].strip())
    return nodes


def main():
    symbols_dir, major = Path(sys.argv[1]), sys.argv[2]
    failed = False
    for arg in sys.argv[3:]:
        lib, path = arg.split("=", 1)
        node = f"VELMORIN_{lib.upper()}_{major}"
        symbols = exported(path)
        wanted = kit_exports.wanted_list(symbols_dir / f"{lib}.txt")
        for entry in wanted:
            if kit_exports.is_instance_entry(entry):
                found = any(kit_exports.matches_instance(entry, s) for s, _ in symbols)
            else:
                found = any(kit_exports.matches(entry, kit_exports.bare(s)) for s, _ in symbols)
            if not found:
                print(f"{lib}: '{entry}' is not exported")
                failed = True
        for symbol, version in symbols:
            if not kit_exports.exported_by_list(symbol, wanted):
                print(f"{lib}: '{symbol}' is exported but not listed")
                failed = True
            elif version != node:
                print(f"{lib}: '{symbol}' carries version '{version}', not {node}")
                failed = True
        nodes = version_nodes(path)
        if nodes != [node]:
            print(f"{lib}: version nodes {nodes}, expected exactly [{node}]")
            failed = True
        print(f"{lib}: {len(wanted)} listed names checked, {len(symbols)} exported symbols")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
