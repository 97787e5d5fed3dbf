"""Field sets that matter to the generated dialog, as changes to the base dictionary."""
from project import Groups

ROWS = ("UserName", "MailFrom", "MailTo", "Subject", "Host")
ODD_TEXT = 'say "hi" \\ C:\\temp\\new\tTab Grüße Ærø'


def _EachRow(suffix, value, rows=ROWS):
    return {"Field" + row + suffix: value for row in rows}


# Person to person: the five rows only, no version, no OS and no custom groups.
PERSON = {**Groups(0), "FieldHostVisible": None, "FieldMailFromValue": "me@example.com",
          "FieldMailToReadOnly": "boorats"}

EVERYTHING = {
    **Groups(3, product=True),
    "FieldInitialValue_0": "Widget 2.0",
    "FieldVersion": "boorats", "FieldVersionVisible": "boorats", "FieldVersionValue": "Mailer 1.2",
    "FieldOs": "boorats", "FieldOsVisible": "boorats",
    # The largest interval step 3 takes.
    "Retry": "2147483647",
    "FieldUserNameValue": "Jo Bloggs", "FieldMailFromValue": "jo@example.com",
    "FieldHostValue": "mail.example.com",
}

NOTHING_SHOWN = {
    **Groups(2, product=True, hidden=(0, 1)),
    "FieldVersion": "boorats", "FieldOs": "boorats",
    **_EachRow("Visible", None),
}

NINE_GROUPS = {**Groups(9, product=True), "FieldVersion": "boorats", "FieldOs": "boorats",
               "FieldOsVisible": "boorats", "FieldVersionVisible": "boorats"}

READ_ONLY = {**Groups(2, product=True, read_only_product=True), **_EachRow("ReadOnly", "boorats"),
             "FieldVersion": "boorats", "FieldVersionVisible": "boorats",
             "FieldOs": "boorats", "FieldOsVisible": "boorats"}

ODD_VALUES = {**Groups(1, product=True), "FieldInitialValue_0": ODD_TEXT,
              "FieldVersion": "boorats", "FieldVersionVisible": "boorats",
              "FieldVersionValue": ODD_TEXT, "Title": ODD_TEXT,
              **_EachRow("Value", ODD_TEXT)}

ONE_BLANK = {**Groups(1, product=True), "FieldInitialValue_0": " ", "Title": " ",
             "FieldVersion": "boorats", "FieldVersionValue": " ", **_EachRow("Value", " ")}

NO_SUBJECT_NO_RETRY = {"FieldSubject": None, "FieldSubjectVisible": None,
                       "FieldSubjectValue": None, "Retry": None, "Title": ""}

FIELD_SETS = {
    "support": {},
    "person": PERSON,
    "everything": EVERYTHING,
    "nothing-shown": NOTHING_SHOWN,
    "nine-groups": NINE_GROUPS,
    "read-only": READ_ONLY,
    "odd-values": ODD_VALUES,
    "one-blank": ONE_BLANK,
    "no-subject-no-retry": NO_SUBJECT_NO_RETRY,
}
