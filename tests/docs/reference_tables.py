"""The tables of a reference page, as the checks of tests/docs read them.

A row is a line of the page that starts with "|", outside HTML comments and fenced code
blocks; its cells are the texts between the bars, stripped. A bar inside a code span
(`a|b`) does not end a cell. Separator rows (|---|---|) are left out.
"""
import re
from pathlib import Path


def visible_text(text):
    """The page without its HTML comments and fenced code blocks."""
    text = re.sub(r"<!--.*?-->", " ", text, flags=re.S)
    return re.sub(r"^(```|~~~).*?^\1[^\n]*$", " ", text, flags=re.S | re.M)


def split_cells(line):
    cells, current, in_code = [], "", False
    for char in line.strip().strip("|"):
        if char == "`":
            in_code = not in_code
        if char == "|" and not in_code:
            cells.append(current.strip())
            current = ""
        else:
            current += char
    cells.append(current.strip())
    return cells


def table_rows(page):
    """The cells of every table row of the page (a path), in page order."""
    rows = []
    for line in visible_text(Path(page).read_text()).splitlines():
        if not line.lstrip().startswith("|"):
            continue
        cells = split_cells(line)
        if all(re.fullmatch(r":?-+:?", cell) for cell in cells):
            continue
        rows.append(cells)
    return rows


def report(problems, success):
    """Prints each problem, or the success line when there is none; the check's exit status."""
    for problem in problems:
        print(problem)
    if not problems:
        print(success)
    return 1 if problems else 0
