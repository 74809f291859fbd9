#!/usr/bin/env python3
"""The reference check against small headers and pages: what it must require, and what must not
satisfy it (comments, overloads, rows that are not rows)."""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import operations_reference  # noqa: E402

HEADER = """
#pragma once
// virtual void commentedOut(int gone) = 0;
/* virtual void alsoCommentedOut() = 0; */
class Other {
 public:
  virtual void notOurs() = 0;
};
class Client {
 public:
  virtual void login(char const* user, char const* password, int) = 0;
  virtual void login(char const* accessToken) = 0;  // the second overload
  virtual Ctrl* upload(char const* name,
                       unsigned int requestID) = 0;
  virtual LoginState state() const = 0;
  virtual void pick(PrinterFilter const*) = 0;
  virtual ~Client() = default;
};
"""

ROWS = {
    "login(user, password, int)": "| `login(user, password, int)` | a | b |",
    "login(accessToken)": "| `login(accessToken)` | a | b |",
    "upload(name, requestID)": "|`upload( name,requestID )`| spacing does not matter |",
    "state()": "| `state()` | | |",
    "pick(PrinterFilter const*)": "| `pick(PrinterFilter const*)` | an unnamed parameter by its type |",
}


def page_with(*lines):
    return "# Reference\n\n| operation | what |\n|---|---|\n" + "\n".join(lines) + "\n"


class ReferenceCheck(unittest.TestCase):
    def problems(self, page, header=HEADER):
        with tempfile.TemporaryDirectory() as folder:
            header_file, page_file = Path(folder) / "client.h", Path(folder) / "page.md"
            header_file.write_text(header)
            page_file.write_text(page)
            return [line.replace(str(page_file), "page").replace(str(header_file), "header")
                    for line in operations_reference.check(header_file, "Client", page_file)]

    def test_a_page_with_every_row_passes(self):
        self.assertEqual(self.problems(page_with(*ROWS.values())), [])

    def test_each_missing_row_is_named(self):
        cases = [
            ("an overload", ["login(accessToken)"]),
            ("the other overload", ["login(user, password, int)"]),
            ("a declaration over two lines", ["upload(name, requestID)"]),
            ("two at once", ["state()", "pick(PrinterFilter const*)"]),
        ]
        for name, missing in cases:
            with self.subTest(name):
                page = page_with(*(row for op, row in ROWS.items() if op not in missing))
                self.assertEqual(self.problems(page), [f"no row in page for {op}" for op in sorted(missing)])

    def test_rows_that_are_not_table_rows_do_not_count(self):
        hidden = ROWS["login(accessToken)"]
        cases = [
            ("an HTML comment", f"<!--\n{hidden}\n-->"),
            ("a code block", f"```\n{hidden}\n```"),
            ("running text", "Call `login(accessToken)` after the web login."),
            ("a later cell", "| token login | `login(accessToken)` |"),
        ]
        others = [row for op, row in ROWS.items() if op != "login(accessToken)"]
        for name, text in cases:
            with self.subTest(name):
                self.assertEqual(self.problems(page_with(*others) + "\n" + text + "\n"),
                                 ["no row in page for login(accessToken)"])

    def test_a_row_of_an_undeclared_operation_is_named(self):
        cases = [
            ("one from a comment", "| `commentedOut(gone)` | |", "commentedOut(gone)"),
            ("one of another class", "| `notOurs()` | |", "notOurs()"),
            ("an overload that is not there", "| `login(user)` | |", "login(user)"),
        ]
        for name, row, operation in cases:
            with self.subTest(name):
                self.assertEqual(self.problems(page_with(*ROWS.values(), row)),
                                 [f"a row in page for {operation}, which Client does not declare"])

    def test_a_header_it_cannot_read_fails(self):
        cases = [
            ("no such class", "class Server { virtual void f() = 0; };", "header declares no operation of Client"),
            ("a parameter list it cannot read", "class Client {\n virtual void f(void (*done)(int)) = 0;\n"
             " virtual void g() = 0;\n};", "cannot read this declaration of header: virtual void f("),
        ]
        for name, header, expected in cases:
            with self.subTest(name):
                problems = self.problems(page_with("| `g()` | |"), header)
                self.assertTrue(problems and problems[0].startswith(expected), problems)


if __name__ == "__main__":
    unittest.main()
