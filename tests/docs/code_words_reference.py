#!/usr/bin/env python3
"""Checks the code words of the host's reference page against what a host gets.

For each situation below, the reference probe runs it against the stand-in cloud and prints the
word, isError and msg of the event the situation is about, and facts of its own. The page's
table row that holds the situation's phrase (exactly one row must) gives the word: the code
words (`0x........`) of the row's first cell that holds any, "`A` .. `B`" standing for the words
from A to B. The probe's word must be one of them; where the row quotes the event's msg, the
probe's msg must be the text it quotes; the facts must be as listed.

Usage: code_words_reference.py <reference_probe> <page>
Exits 1, naming each situation whose row is missing or disagrees with the probe.
"""
import re
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import reference_tables  # noqa: E402

# (situation of the probe, phrase of its row, the row quotes the msg, facts the probe must print)
SITUATIONS = [
    ("reply without code", "whose code is 0 or missing", False, {"isError": "1", "msg": "kept"}),
    ("json cut on close", "a JSON body cut short", False, {"isError": "1"}),
    ("100000 headers", "100,000 header lines", True, {"isError": "1"}),
    ("endless 1xx", "1xx replies without end", True, {"isError": "1"}),
    ("one long header line", "one header line longer", True, {"isError": "1"}),
    ("unsupported scheme", "a URL whose scheme the client does not speak", True, {"isError": "1"}),
    ("login without token", "a login whose reply held no token", False,
     {"loggedIn": "1", "tokenNull": "1", "requests": "0", "isError": "1"}),
    ("put 403", "the PUT was answered 400 or more", True, {"isError": "1", "unlocked": "1"}),
    ("put 500", "the PUT was answered 400 or more", True, {"isError": "1", "unlocked": "1"}),
    ("put 201", "the PUT was answered another status below 400", True, {"isError": "1", "unlocked": "1"}),
    ("put etag not md5", "the storage's ETag is not the MD5", True, {"isError": "1", "unlocked": "1"}),
    ("put no etag", "the upload's PUT was answered 200", False, {"isError": "0", "unlocked": "0"}),
    ("download into missing folders", "the download is in place", True, {"isError": "0", "created": "1"}),
    ("download under a file", "a folder of its path cannot be made", False, {"isError": "1"}),
]

WORD = r"`(0x[0-9A-Fa-f]{8})`"


def words_of(cell):
    """The words a cell names: single ones and "`A` .. `B`" ranges."""
    words = set()
    for low, high in re.findall(WORD + r"\s*\.\.\s*" + WORD, cell):
        words.update(range(int(low, 16), int(high, 16) + 1))
    words.update(int(word, 16) for word in re.findall(WORD, cell))
    return words


def shown(words):
    texts = [f"0x{word:08X}" for word in sorted(words)]
    return " .. ".join([texts[0], texts[-1]]) if len(texts) > 3 else ", ".join(texts)


def row_words(rows, phrase):
    """The words and the text of the one row that holds the phrase, or a problem."""
    found = [cells for cells in rows if phrase in " | ".join(cells)]
    if len(found) != 1:
        return None, None, f'{len(found)} table rows hold "{phrase}", not one'
    for cell in found[0]:
        words = words_of(cell)
        if words:
            return words, " | ".join(found[0]), None
    return None, None, f'the row of "{phrase}" names no code word'


def probe(executable, situation):
    """What the probe printed, as name to value."""
    run = subprocess.run([executable, situation], capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        return None, f"the probe failed ({run.returncode}): {run.stderr.strip()}"
    facts = {}
    for line in run.stdout.splitlines():
        name, _, value = line.partition(" ")
        facts[name] = value
    return facts, None


def check(executable, page):
    rows = reference_tables.table_rows(page)
    problems = []
    for situation, phrase, quotes_msg, expected in SITUATIONS:
        words, row, problem = row_words(rows, phrase)
        facts, failure = probe(executable, situation)
        problem = problem or failure
        if not problem:
            word = facts.get("word", "none")
            if word == "none" or int(word, 16) not in words:
                problem = f"the host gets {word}, the row of \"{phrase}\" says {shown(words)}"
            elif quotes_msg and f'"{facts.get("msg")}"' not in row:
                problem = f'the host gets msg "{facts.get("msg")}", which the row of "{phrase}" does not quote'
            else:
                wrong = {k: facts.get(k) for k, v in expected.items() if facts.get(k) != v}
                if wrong:
                    problem = f"the host gets {wrong}, expected {expected}"
        if problem:
            problems.append(f"{situation}: {problem}")
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    return reference_tables.report(check(*sys.argv[1:]),
                                   f"{sys.argv[2]}: the code words of {len(SITUATIONS)} situations hold")


if __name__ == "__main__":
    sys.exit(main())
