#!/usr/bin/env python3
"""Checks that an MQTT library's route reference has a row for every registered route.

The routes are read from the library's route tables: each row {"type", "action", "state",
handler} of a table, the families of the table, what its handler reads from the message's data
and which host method gets what, and whether the vocabulary resolves its type and action (a
route whose type or action has no number is never delivered). The page has one table row per
route and family set: | `type` | `action` | `state` | families | reads from data | `method` |
record | delivered |, the first three cells in code spans. Each row must be what the sources
say, and each route of each family must have its row.

Usage: route_reference.py skypush|devlink <repository root> <page>
Exits 1, naming the routes without a row, the rows without a route and the rows that differ.
"""
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import reference_tables  # noqa: E402

ROW = re.compile(r'\{\s*"([^"]*)"\s*,\s*"([^"]*)"\s*,\s*"([^"]*)"\s*,\s*(.*?)\}\s*,\s*$', re.M | re.S)


def source(path):
    """The C++ text without its comments (string literals kept)."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)
    return pattern.sub(lambda m: " " if m.group(0)[0] == "/" else m.group(0), Path(path).read_text())


def table_rows(text):
    """The (type, action, state, handler) rows of a route table's source, handlers on one line.
    Local factories (auto f = [] { return ...; };) stand for what they return."""
    factories = dict(re.findall(r"auto\s+(\w+)\s*=\s*\[\]\s*\{\s*return\s+(.*?);\s*\};", text, re.S))
    rows = []
    for kind, action, state, handler in ROW.findall(text):
        handler = re.sub(r"\s+", " ", handler).strip()
        call = re.fullmatch(r"(\w+)\(\)", handler)
        rows.append((kind, action, state, factories.get(call.group(1), handler) if call else handler))
    return rows


def methods(text, macro):
    return dict(re.findall(macro + r"\(\s*(\w+)\s*,\s*(\w+)\s*\)", text))


def first_numbers(pairs):
    """Name to number, the first row of a name winning, as the vocabulary's lookups do."""
    numbers = {}
    for name, number in pairs:
        numbers.setdefault(name, number)
    return numbers


def delivered(vocabulary, kind, action):
    events, actions = vocabulary
    return kind in events and (action, events[kind]) in actions


def record_decoder(template, handler, records):
    """What a route reads and calls when its handler is template<void> or template<Record>;
    None for another handler."""
    if handler == f"{template}<void>":
        return "nothing", "onEvent", "none"
    if match := re.fullmatch(template + r"<(\w+)>", handler):
        return "whole object", records.get(match.group(1), "?"), f"`{match.group(1)}`"
    return None


def skypush_routes(root):
    """One entry per route and family: (type, action, state, family) -> (reads, method, record, delivered)."""
    folder = root / "skypush/protocol"
    decode = source(folder / "decode/report_methods.h")
    records, lists = methods(decode, "SKYPUSH_RECORD_METHOD"), methods(decode, "SKYPUSH_LIST_METHOD")
    vocabulary_text = source(root / "skypush/vocabulary.cpp")
    events = first_numbers(re.findall(r'\{\s*"(\w+)"\s*,\s*(EVENT_\w+)\s*\}', vocabulary_text))
    actions = set(re.findall(r'\{\s*"(\w+)"\s*,\s*(EVENT_\w+)\s*,\s*ACTION_\w+\s*\}', vocabulary_text))

    def meaning(handler):
        if read := record_decoder("decodeReport", handler, records):
            return read
        if match := re.fullmatch(r'decode_from_name<std::vector<(\w+)>>\{"(\w+)"\}', handler):
            return f"`{match.group(2)}`: list", lists.get(match.group(1), "?"), f"`{match.group(1)}` list"
        if match := re.fullmatch(r'decode_from_name<char\*>\{"(\w+)"\}', handler):
            return f"`{match.group(1)}`: text", "onReportString", "`char const*`"
        if match := re.fullmatch(r'decode_from_name<double>\{"(\w+)"\}', handler):
            return f"`{match.group(1)}`: number", "onReportDouble", "`double`"
        return f"unread handler {handler}", "?", "?"

    tables = {"common_routes.cpp": ("FDM", "LCD"), "fdm_routes.cpp": ("FDM",), "lcd_routes.cpp": ("LCD",)}
    return collect(folder / "routes", tables, meaning, (events, actions))


def devlink_routes(root):
    folder = root / "devlink/protocol"
    records = methods(source(folder / "decode.h"), "DEVLINK_REPORT_METHOD")
    vocabulary_text = source(folder / "vocabulary.cpp")
    events = first_numbers(re.findall(r'\{\s*"(\w+)"\s*,\s*(\d+)\s*\}', vocabulary_text))
    actions = set(re.findall(r'\{\s*"(\w+)"\s*,\s*(\d+)\s*,\s*\d+\s*\}', vocabulary_text))

    def meaning(handler):
        return record_decoder("decode", handler, records) or (f"unread handler {handler}", "?", "?")

    # Only FDM printers have a router; it holds the common table and nothing else.
    return collect(folder, {"routes.cpp": ("FDM",)}, meaning, (events, actions))


def collect(folder, tables, meaning, vocabulary):
    routes, problems = {}, []
    for name, families in tables.items():
        rows = table_rows(source(folder / name))
        if not rows:
            problems.append(f"{folder / name} holds no route")
        for kind, action, state, handler in rows:
            for family in families:
                key = (kind, action, state, family)
                if key in routes:
                    problems.append(f"{'/'.join(key[:3])} is registered twice for {family}")
                routes[key] = meaning(handler) + (delivered(vocabulary, kind, action),)
    return routes, problems


def code(cell):
    match = re.fullmatch(r"`([^`]*)`", cell)
    return match.group(1) if match else None


def documented_routes(page):
    routes, problems = {}, []
    for cells in reference_tables.table_rows(page):
        if len(cells) != 8 or None in (code(cells[0]), code(cells[1]), code(cells[2])):
            continue
        kind, action, state = (code(cell) for cell in cells[:3])
        reads, method, record = cells[4], code(cells[5]) or cells[5], cells[6]
        says_delivered = not cells[7].startswith("never")
        for family in (f.strip() for f in cells[3].split(",")):
            key = (kind, action, state, family)
            if key in routes:
                problems.append(f"two rows in {page} for {kind}/{action}/{state} of {family}")
            routes[key] = (reads, method, record, says_delivered)
    return routes, problems


def describe(key, value):
    reads, method, record, delivered_ = value
    return (f"{'/'.join(key[:3])} ({key[3]}): reads {reads}, {method} gets {record}, "
            f"{'delivered' if delivered_ else 'never delivered'}")


def check(library, root, page):
    registered, problems = {"skypush": skypush_routes, "devlink": devlink_routes}[library](Path(root))
    documented, more = documented_routes(page)
    problems += more
    if not registered:
        return problems + [f"no route of {library} found in {root}: nothing to check"]
    for key in sorted(registered.keys() - documented.keys()):
        problems.append(f"no row in {page} for {describe(key, registered[key])}")
    for key in sorted(documented.keys() - registered.keys()):
        problems.append(f"a row in {page} for {'/'.join(key[:3])} of {key[3]}, which {library} does not register")
    for key in sorted(registered.keys() & documented.keys()):
        if registered[key] != documented[key]:
            problems.append(f"the row in {page} says {describe(key, documented[key])}; "
                            f"the sources: {describe(key, registered[key])}")
    return problems


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("skypush", "devlink"):
        print(__doc__)
        return 2
    return reference_tables.report(check(*sys.argv[1:]), f"{sys.argv[3]}: a row for each route of {sys.argv[1]}")


if __name__ == "__main__":
    sys.exit(main())
