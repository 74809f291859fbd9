#!/usr/bin/env python3
"""Writes a library's linker version script from its export list, just before the link.

Usage: kit_version_script.py <list.txt> <node> <output.map> <object files...>

The global names of the objects that the list exports (cmake/kit_exports.py decides, exactly as
the symbol test does) go under one version node; everything else becomes local, so template
instances of the standard library and of header-only dependencies stay inside the library.
"""
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import kit_exports  # noqa: E402

# nm's letters for symbols an object defines with global binding.
GLOBAL_TYPES = set("BDGRSTuVW")


def defined_globals(objects):
    names = set()
    for chunk in range(0, len(objects), 200):
        out = subprocess.run(["nm", "--defined-only", "-P", *objects[chunk:chunk + 200]],
                             check=True, capture_output=True, text=True).stdout
        for line in out.splitlines():
            parts = line.split()
            if len(parts) >= 2 and parts[1] in GLOBAL_TYPES and not line.endswith(":"):
                names.add(parts[0])
    return sorted(names)


def demangled(names):
    if not names:
        return []
    out = subprocess.run(["c++filt"], input="\n".join(names) + "\n", check=True, capture_output=True,
                         text=True).stdout
    return out.splitlines()


def main():
    list_path, node, output = Path(sys.argv[1]), sys.argv[2], Path(sys.argv[3])
    objects = [o for o in sys.argv[4:] if o]
    entries = kit_exports.wanted_list(list_path)
    names = defined_globals(objects)
    exported = [n for n, d in zip(names, demangled(names)) if kit_exports.exported_by_list(d, entries)]
    lines = [f"/* Generated from {list_path.name}; the build rewrites it before every link. */",
             f"{node} {{", "  global:"]
    lines += [f"    {name};" for name in exported]
    lines += ["  local:", "    *;", "};", ""]
    text = "\n".join(lines)
    if not output.exists() or output.read_text() != text:
        output.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
