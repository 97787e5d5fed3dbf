"""Checks a --json report of tidewell against its JSON Schema (docs/tidewell.schema.json) with
Debian's python3-jsonschema.

    import json_report
    json_report.validate(json.loads(result.stdout))   # raises ReportError naming every fault
"""
import json
import os

import jsonschema

SCHEMA_PATH = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "docs",
                           "tidewell.schema.json")


class ReportError(AssertionError):
    """A report that does not match the schema; the message lists every fault with its place."""


def _validator():
    with open(SCHEMA_PATH, encoding="utf-8") as file:
        schema = json.load(file)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    return validator_class(schema)


_VALIDATOR = _validator()


def problems(report):
    """Every fault of the report as 'PLACE: message', in a stable order; empty when it is valid."""
    faults = []
    for error in _VALIDATOR.iter_errors(report):
        place = "/".join(str(part) for part in error.absolute_path)
        faults.append("%s: %s" % (place or "(the report)", error.message))
    return sorted(faults)


def validate(report):
    """Raises ReportError when the report does not match the schema."""
    faults = problems(report)
    if faults:
        raise ReportError("the --json report does not match %s:\n  %s"
                          % (os.path.basename(SCHEMA_PATH), "\n  ".join(faults)))
