#!/usr/bin/env python3
"""The route check against a small tree of route tables and pages: what it must read from the
sources (factories, rows over two lines, families, the vocabulary) and what it must report."""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import route_reference  # noqa: E402

SOURCES = {
    "skypush/protocol/decode/report_methods.h": """
SKYPUSH_RECORD_METHOD(AxisMove, onReportAxisMove);
SKYPUSH_LIST_METHOD(LightResponse, onReportLightList);
// SKYPUSH_RECORD_METHOD(AxisMove, onReportCommentedOut);
""",
    "skypush/vocabulary.cpp": """
constexpr EventRow eventTable[] = {{"axis", EVENT_AXIS}, {"light", EVENT_LIGHT}, {"zoff", EVENT_ZOFF},
                                   {"zoff", EVENT_ZOFF_MOVE}};
constexpr ActionRow actionTable[] = {
    {"query", EVENT_AXIS, ACTION_AXIS_QUERY}, {"query", EVENT_LIGHT, ACTION_LIGHT_QUERY},
    {"move", EVENT_ZOFF_MOVE, ACTION_ZOFF_MOVE},
};
""",
    "skypush/protocol/routes/common_routes.cpp": """
static std::vector<Route> const routes{
    {"axis", "query", "done", decodeReport<AxisMove>},
    // {"axis", "query", "commented", decodeReport<void>},
    {"light", "query", "done",
     decode_from_name<std::vector<LightResponse>>{"lights"}},
};
""",
    "skypush/protocol/routes/fdm_routes.cpp": """
auto lights = [] { return decode_from_name<std::vector<LightResponse>>{"lamps"}; };
static std::vector<Route> const routes{
    {"zoff", "move", "done", decode_from_name<double>{"current_value"}},
    {"light", "query", "more", lights()},
};
""",
    "skypush/protocol/routes/lcd_routes.cpp": """
static std::vector<Route> const routes{
    {"axis", "query", "busy", decodeReport<void>},
    {"light", "query", "text", decode_from_name<char*>{"data"}},
};
""",
}

ROWS = [
    "| `axis` | `query` | `done` | FDM, LCD | whole object | `onReportAxisMove` | `AxisMove` | yes |",
    "| `light` | `query` | `done` | LCD, FDM | `lights`: list | `onReportLightList` | `LightResponse` list | yes |",
    "| `zoff` | `move` | `done` | FDM | `current_value`: number | `onReportDouble` | `double` | never: zoff |",
    "| `light` | `query` | `more` | FDM | `lamps`: list | `onReportLightList` | `LightResponse` list | yes |",
    "| `axis` | `query` | `busy` | LCD | nothing | `onEvent` | none | yes |",
    "| `light` | `query` | `text` | LCD | `data`: text | `onReportString` | `char const*` | yes |",
]


def page_with(*rows):
    return "# Routes\n\n| type | action | state | families | reads | method | gets | delivered |\n" \
           "|---|---|---|---|---|---|---|---|\n" + "\n".join(rows) + "\n"


class RouteCheck(unittest.TestCase):
    def problems(self, page):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            for name, text in SOURCES.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text)
            (root / "page.md").write_text(page)
            return [line.replace(str(root / "page.md"), "page")
                    for line in route_reference.check("skypush", root, root / "page.md")]

    def test_a_page_with_every_row_passes(self):
        self.assertEqual(self.problems(page_with(*ROWS)), [])

    def test_each_missing_route_is_named(self):
        cases = [
            ("a row over two lines in the source", 1, ["no row in page for light/query/done (FDM)",
                                                       "no row in page for light/query/done (LCD)"]),
            ("a factory's route", 3, ["no row in page for light/query/more (FDM)"]),
            ("a route never delivered", 2, ["no row in page for zoff/move/done (FDM)"]),
        ]
        for name, left_out, expected in cases:
            with self.subTest(name):
                problems = self.problems(page_with(*(row for i, row in enumerate(ROWS) if i != left_out)))
                self.assertEqual([p.split(":")[0] for p in problems], expected)

    def test_a_family_left_out_is_named(self):
        rows = [ROWS[0].replace("FDM, LCD", "FDM")] + ROWS[1:]
        self.assertEqual([p.split(":")[0] for p in self.problems(page_with(*rows))],
                         ["no row in page for axis/query/done (LCD)"])

    def test_rows_without_a_route_are_named(self):
        cases = [
            ("a commented-out route", "| `axis` | `query` | `commented` | FDM | nothing | `onEvent` | none | yes |",
             "a row in page for axis/query/commented of FDM, which skypush does not register"),
            ("a family that lacks it", "| `axis` | `query` | `busy` | FDM | nothing | `onEvent` | none | yes |",
             "a row in page for axis/query/busy of FDM, which skypush does not register"),
        ]
        for name, row, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.problems(page_with(*ROWS, row)), [expected])

    def test_a_row_that_says_otherwise_is_named(self):
        cases = [
            ("another method", "`onReportAxisMove`", "`onReportCommentedOut`"),
            ("another key", "`lamps`: list", "`lights`: list"),
            ("another kind", "`data`: text", "`data`: number"),
            ("delivered when it is not", "never: zoff", "yes"),
            ("never when it is delivered", "| nothing | `onEvent` | none | yes |", "| nothing | `onEvent` | none | never |"),
        ]
        for name, old, new in cases:
            with self.subTest(name):
                rows = [row.replace(old, new) for row in ROWS]
                self.assertNotEqual(rows, ROWS)
                problems = self.problems(page_with(*rows))
                self.assertTrue(problems)
                for problem in problems:
                    self.assertIn("the sources:", problem)


if __name__ == "__main__":
    unittest.main()
