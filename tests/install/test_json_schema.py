"""The JSON Schema of tidewell's --json form, through the tests' helper (tests/json_report.py):
reports of every kind it must take, and the faults it must find."""
import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import json_report  # noqa: E402

NEW = {
    "schema": 1, "status": 0, "dry_run": False, "destination": "Mailer",
    "files": [{"path": "Mailer/README.TXT", "outcome": "created"},
              {"path": "Mailer/SmtpMail.java", "outcome": "replaced"}],
    "record": "Mailer/.tidewell", "dictionary": {"Root": "Mailer", "Retry": "5"},
    "warnings": [], "notes": ["1 file replaced"], "error": None,
}
UPDATE = dict(copy.deepcopy(NEW), status=6, diff="--- a/Mailer.java\n+++ b/Mailer.java\n", files=[
    {"path": "Mailer/" + name, "outcome": outcome} for name, outcome in [
        ("a", "created"), ("b", "replaced"), ("c", "merged"), ("d", "conflict"), ("e", "kept"),
        ("f", "removed"), ("g", "stays-deleted"), ("h", "not-text")]])
USAGE_ERROR = dict(copy.deepcopy(NEW), status=2, destination=None, files=[], record=None, dictionary={},
                   notes=[], error={"status": 2, "message": "answers.txt:3: unknown key 'titel'",
                                    "file": "answers.txt", "line": 3, "key": "titel"})


DROP = object()


def changed(report, path, value):
    """A copy of the report with the value at path (keys and indexes) replaced; value DROP removes
    the key."""
    report = copy.deepcopy(report)
    *parents, last = path
    target = report
    for key in parents:
        target = target[key]
    if value is DROP:
        del target[last]
    else:
        target[last] = value
    return report


class Schema(unittest.TestCase):
    def test_reports_of_every_kind_are_valid(self):
        dry_run = dict(copy.deepcopy(NEW), dry_run=True, notes=["dry run; nothing was written to Mailer"])
        failure = dict(copy.deepcopy(NEW), status=4, files=[], error={"status": 4, "message": "cannot write",
                                                                      "file": None, "line": None, "key": None})
        for name, report in [("new", NEW), ("update", UPDATE), ("dry run", dry_run),
                             ("usage error", USAGE_ERROR), ("failure", failure)]:
            with self.subTest(name):
                self.assertEqual(json_report.problems(report), [])
                json_report.validate(report)

    def test_faults_are_found_and_named_by_place(self):
        cases = [
            ("old form's key", changed(NEW, ["replaced"], []), "(the report)"),
            ("files as plain paths", changed(NEW, ["files"], ["Mailer/README.TXT"]), "files/0"),
            ("unknown outcome", changed(NEW, ["files", 0, "outcome"], "written"), "files/0/outcome"),
            ("file without outcome", changed(NEW, ["files", 1, "outcome"], DROP), "files/1"),
            ("schema 2", changed(NEW, ["schema"], 2), "schema"),
            ("status as text", changed(NEW, ["status"], "0"), "status"),
            ("dry_run as 0", changed(NEW, ["dry_run"], 0), "dry_run"),
            ("notes missing", changed(NEW, ["notes"], DROP), "(the report)"),
            ("error as a string", changed(NEW, ["error"], "failed"), "error"),
            ("error without status", changed(USAGE_ERROR, ["error", "status"], DROP), "error"),
            ("line as text", changed(USAGE_ERROR, ["error", "line"], "3"), "error"),
            ("error without its file", changed(USAGE_ERROR, ["error", "file"], DROP), "error"),
            ("dictionary value a number", changed(NEW, ["dictionary", "Retry"], 5), "dictionary/Retry"),
            ("diff as a list", changed(UPDATE, ["diff"], []), "diff"),
        ]
        for name, report, place in cases:
            with self.subTest(name):
                faults = json_report.problems(report)
                self.assertTrue(faults and all(fault.startswith(place + ": ") for fault in faults), faults)
                with self.assertRaisesRegex(json_report.ReportError, "does not match tidewell.schema.json"):
                    json_report.validate(report)


if __name__ == "__main__":
    unittest.main(verbosity=2)
