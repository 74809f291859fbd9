#!/usr/bin/env python3
"""Checks what each library exports against the list in symbols/<lib>.txt.

A list line names one exported function, variable or class member, as `nm -C` prints it
without the parameter list (`md5Sum`, `cMd5::write`, `Velmorin::SkyPush::Setup`); a line
`class Name` asks for any member of the class. A line with a template argument names one
instance of a template, by its first argument (`vl::json::load_from_json<ResponseBase<std::string>>`,
`class FunctionHandler<ResponseBase<FileLock>>`); it must be exported, and covers nothing else.
Every listed name must be exported, and nothing else of ours may be: names of the standard
library and of the header-only dependencies (template instances the compiler emits with default
visibility) are let through.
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


def without_allocators(text):
    """Drops the allocator arguments nm spells out (std::vector<T, std::allocator<T> >)."""
    marker = ",std::allocator<"
    while marker in text:
        start = text.index(marker)
        depth = 0
        for end in range(start + 1, len(text)):
            if text[end] == "<":
                depth += 1
            elif text[end] == ">":
                depth -= 1
                if depth == 0:
                    break
        text = text[:start] + text[end + 1:]
    return text


def normalized(text):
    text = text.replace(" ", "").replace("[abi:cxx11]", "")
    text = text.replace("std::__cxx11::basic_string<char,std::char_traits<char>,std::allocator<char>>", "std::string")
    return without_allocators(text)


def template_instance(name):
    """(template name, first template argument) of a name such as `A::f<X, Y>::g`, or None."""
    depth = 0
    start = name.find("<")
    if start < 0:
        return None
    for i in range(start, len(name)):
        if name[i] == "<":
            depth += 1
        elif name[i] == ">":
            depth -= 1
        if (name[i] == "," and depth == 1) or depth == 0:
            return name[:start], name[start + 1:i]
    return None


def instance_of(symbol):
    """The symbol's template name and first argument, normalised, or None."""
    s = normalized(DECORATIONS.sub("", symbol))
    depth = 0
    for i, ch in enumerate(s):
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif ch == "(" and depth == 0:
            s = s[:i]
            break
    # nm puts a function template instance's return type in front ("void vl::json::...").
    if s.startswith("void") and not s.startswith("void::"):
        s = s[len("void"):]
    return template_instance(s)


def is_instance_entry(entry):
    return "<" in entry


def matches_instance(entry, symbol):
    wanted = template_instance(normalized(entry[len("class "):] if entry.startswith("class ") else entry))
    return wanted is not None and instance_of(symbol) == wanted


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
            if is_instance_entry(entry):
                found = any(matches_instance(entry, s) for s, _ in names)
            else:
                found = any(matches(entry, n) for _, n in names)
            if not found:
                print(f"{lib}: '{entry}' is not exported")
                failed = True
        for symbol, name in names:
            if symbol.startswith(THIRD_PARTY) or name.startswith(THIRD_PARTY):
                continue
            if not any(matches(entry, name) for entry in wanted if not is_instance_entry(entry)):
                print(f"{lib}: '{symbol}' is exported but not listed")
                failed = True
        print(f"{lib}: {len(wanted)} listed names checked, {len(names)} exported symbols")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
