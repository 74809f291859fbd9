"""The kit's export lists (tests/link/symbols/<lib>.txt) and how a symbol matches them: the one
place both the linker version scripts (cmake/kit_version_script.py) and the symbol test
(tests/link/exported_symbols.py) take the exported names from.

A list line names one exported function, variable or class member, as `nm -C` prints it
without the parameter list (`md5Sum`, `cMd5::write`, `Velmorin::SkyPush::Setup`); a line
`class Name` asks for any member of the class (its vtable and type information included). A
line with a template argument names one instance of a template, by its first argument
(`vl::json::load_from_json<ResponseBase<std::string>>`, `class FunctionHandler<ResponseBase<FileLock>>`);
it must be exported, and covers nothing else. Lines starting with # are comments.
"""
import re

DECORATIONS = re.compile(r"^(typeinfo name for |typeinfo for |vtable for |VTT for |guard variable for |non-virtual thunk to |virtual thunk to )")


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


def demangled_form(symbol):
    """A demangled name as the lists spell it: without the ABI tag of the C++11 strings."""
    return symbol.replace("[abi:cxx11]", "").strip()


def exported_by_list(symbol, entries):
    """Whether the demangled symbol is one of the names the list exports."""
    name = bare(demangled_form(symbol))
    return any(matches(entry, name) for entry in entries if not is_instance_entry(entry))
