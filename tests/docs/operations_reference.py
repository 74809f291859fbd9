#!/usr/bin/env python3
"""Checks that the host's reference page has a row for every operation of an interface.

The operations are the virtual member functions declared in the class body of the header,
comments left out. Each is named by its function name and its parameters' names, an unnamed
parameter by its type: login(user, password, int) and login(accessToken) are two operations.
A row is a table line of the page whose first cell starts with that name in a code span;
spacing does not matter, and rows inside HTML comments or fenced code blocks do not count.
Rows that name no declared operation are reported as well.

Usage: operations_reference.py <header> <class> <page>
Exits 1, naming the operations without a row and the rows without an operation.
"""
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import reference_tables  # noqa: E402

# Words that make up a parameter's type; a parameter ending in one of them has no name.
TYPE_WORDS = {"bool", "char", "short", "int", "long", "signed", "unsigned", "float", "double",
              "void", "const", "volatile", "auto"}


def without_comments(source):
    """The C++ source with its comments replaced by blanks; string literals are kept."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
    return pattern.sub(lambda m: " " if m.group(0)[0] == "/" else m.group(0), source)


def class_body(source, name):
    """The text between the braces of `class <name>`; empty when the header has no such class."""
    match = re.search(r"\b(?:class|struct)\s+" + re.escape(name) + r"\b[^;{]*\{", source)
    if not match:
        return ""
    depth, start = 1, match.end()
    for index in range(start, len(source)):
        if source[index] == "{":
            depth += 1
        elif source[index] == "}":
            depth -= 1
            if depth == 0:
                return source[start:index]
    return source[start:]


def split_parameters(text):
    """The parameters of a declaration, split at the commas outside template brackets."""
    parts, depth, current = [], 0, ""
    for char in text:
        if char in "<([":
            depth += 1
        elif char in ">)]":
            depth -= 1
        if char == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += char
    parts.append(current)
    return [part.split("=", 1)[0].strip() for part in parts if part.strip() and part.strip() != "void"]


def parameter_name(parameter):
    """A parameter's name, or its type written with single spaces when it has none."""
    words = re.findall(r"[A-Za-z_]\w*|::|[*&]+|<[^>]*>", parameter)
    last = words[-1] if words else ""
    if len(words) > 1 and re.fullmatch(r"[A-Za-z_]\w*", last) and last not in TYPE_WORDS:
        return last
    return re.sub(r"\s+", " ", re.sub(r"\s*([*&])", r"\1", parameter)).strip()


def declared_operations(header, class_name):
    """The operations of the class, and the declarations starting with "virtual" that could not
    be read as one (a parameter list with parentheses of its own), so that none is passed over
    unseen."""
    body = class_body(without_comments(Path(header).read_text()), class_name)
    # A declaration ends with ";" or opens its inline body.
    declaration = re.compile(r"virtual\b[^;{}()~]*?\b(\w+)\s*\(([^()]*)\)[^;{}]*[;{]")
    operations, unread = set(), []
    for start in (m.start() for m in re.finditer(r"\bvirtual\b", body)):
        if re.match(r"virtual\s*~", body[start:]):
            continue  # a destructor is no operation
        match = declaration.match(body, start)
        if match:
            name, params = match.groups()
            operations.add(f"{name}({', '.join(parameter_name(p) for p in split_parameters(params))})")
        else:
            unread.append(re.sub(r"\s+", " ", body[start:body.find(";", start) + 1]).strip())
    return operations, unread


def normalized(signature):
    return re.sub(r"\s*([(),])\s*", r"\1", signature).replace(",", ", ").strip()


def documented_operations(page):
    rows = set()
    for cells in reference_tables.table_rows(page):
        match = re.match(r"`([^`]+\([^`]*\))`", cells[0])
        if match:
            rows.add(normalized(match.group(1)))
    return rows


def check(header, class_name, page):
    """The lines that tell what is wrong; none when every operation has its row."""
    operations, unread = declared_operations(header, class_name)
    declared = {normalized(operation) for operation in operations}
    if not declared:
        return [f"{header} declares no operation of {class_name}: nothing to check"]
    rows = documented_operations(page)
    problems = [f"cannot read this declaration of {header}: {text}" for text in unread]
    problems += [f"no row in {page} for {operation}" for operation in sorted(declared - rows)]
    problems += [f"a row in {page} for {row}, which {class_name} does not declare" for row in sorted(rows - declared)]
    return problems


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    header, class_name, page = sys.argv[1:]
    count = len(declared_operations(header, class_name)[0])
    return reference_tables.report(check(header, class_name, page),
                                   f"{page}: a row for each of the {count} operations of {class_name}")


if __name__ == "__main__":
    sys.exit(main())
