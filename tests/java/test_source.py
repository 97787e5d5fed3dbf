"""What the generated sources must hold that no run shows: import and member order, the
layout work-around comment, the setup comments and the commented-out error prints; what
README.TXT says of retries, and the whole README.TXT of a few projects against its golden file
(TIDEWELL_UPDATE_GOLDEN=1 in the environment writes the golden files instead)."""
import difflib
import os
import re
import sys

import project
from field_sets import FIELD_SETS

COMMON_IMPORTS = ["Dimension", "Button", "Label", "Frame"]
EVENT_IMPORTS = ["Event", "BorderLayout"]
LAYOUT_IMPORTS = ["Panel", "TextArea", "TextField", "GridBagLayout", "GridBagConstraints",
                  "Component"]
MEMBERS = ["widthField", "Field_0", "Field_1", "Field_2", "tfOs", "tfVersion", "tfHost",
           "tfMailFrom", "tfMailTo", "tfUserName", "tfSubject", "t", "stResult"]
WORKAROUND = "// Work around jdk 1.0.2 layout bug"

# kind: (imports, work-around comments: the dialog's show, and the test frame's when it has one)
KINDS = {
    "Main": (COMMON_IMPORTS + EVENT_IMPORTS + LAYOUT_IMPORTS, 2),
    "Applet": (COMMON_IMPORTS + EVENT_IMPORTS + LAYOUT_IMPORTS, 2),
    "AppletBased": (COMMON_IMPORTS + LAYOUT_IMPORTS, 1),
    "Component": (COMMON_IMPORTS + LAYOUT_IMPORTS, 1),
}


def Read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def DialogMembers(source):
    """Names of the mail dialog's own field declarations, in source order."""
    body = source.split(" extends DialogBase implements Runnable {\n", 1)[1].split("\n\n", 1)[0]
    return [re.match(r"\s+(?:final )?\w+ (\w+) =", line).group(1) for line in body.splitlines()]


def Comes(source, first, then):
    """True when the text first stands before the text then."""
    return 0 <= source.find(first) < source.find(then)


def CheckMailDialog(kind, source):
    imports, workarounds = KINDS[kind]
    errors = []
    got_imports = re.findall(r"^import java\.awt\.(\w+);$", source, re.M)
    if got_imports != imports:
        errors.append(f"{kind}: imports {got_imports}")
    if re.search(r"^import (?!java\.)", source, re.M):
        errors.append(f"{kind}: an import from the unnamed package")
    if DialogMembers(source) != MEMBERS:
        errors.append(f"{kind}: members {DialogMembers(source)}")
    if source.count(WORKAROUND) != workarounds:
        errors.append(f"{kind}: {source.count(WORKAROUND)} work-around comments")
    if not Comes(source, "// The SMTP host depends on where the application runs", "tfHost.setText"):
        errors.append(f"{kind}: no SMTP host comment opening the host block")
    if not Comes(source, "// The user's mail name must come from the user", "tfMailFrom.setText"):
        errors.append(f"{kind}: no mail name comment opening the sender address block")
    for i in range(3):
        if f"add(Field_{i});\n\n" not in source:
            errors.append(f"{kind}: custom field {i} not followed by an empty line")
    return errors


def CheckSender(source):
    errors = []
    for text in ("Error closing socket.", "Error reading from socket."):
        if not re.search(r"^\s*// System\.out\.println\(\"" + re.escape(text) + r"\"\);$", source, re.M):
            errors.append(f"SmtpMail: no commented-out print of {text!r}")
    return errors


# Retry as the dictionary holds it (None: absent): what README.TXT must say, and must not, with
# the lines joined.
README_RETRIES = [
    (None, ["A transmission that fails is not retried"], ["retry interval"]),
    ("5", ["retry interval is 5 minutes", "retried at that interval"], ["is not retried;"]),
    ("0", ["retry interval is 0 minutes",
           "An interval of 0 turns retrying off: the dialog reports a failed transmission"],
     ["every 0 minutes"]),
]


def ReadMe(tw_expand, root, name, entries):
    """README.TXT expanded with the entries, with LF line ends."""
    directory = os.path.join(root, "readme-" + name)
    os.makedirs(directory)
    dict_path = os.path.join(directory, "project.dict")
    project.WriteDict(entries, dict_path)
    return Read(project.Expand(tw_expand, "README.TXT", dict_path, "README.TXT", directory)).replace("\r\n", "\n")


def CheckReadme(tw_expand, root):
    errors = []
    for retry, said, unsaid in README_RETRIES:
        text = ReadMe(tw_expand, root, f"retry-{retry}", project.Changed(project.ReadDict(), {"Retry": retry}))
        retries = " ".join(text[text.index("Failed transmissions"):].split())
        errors += [f"README.TXT with Retry={retry}: does not say {phrase!r}" for phrase in said
                   if phrase not in retries]
        errors += [f"README.TXT with Retry={retry}: says {phrase!r}" for phrase in unsaid
                   if phrase in retries]
    return errors


GOLDEN = os.path.join(project.HERE, "golden")
# Golden README.TXT files: name: (project kind, field set, further changes). Between them they show
# each host paragraph (editable, read-only, hidden), the sender as a field, a value or the login
# name, the body's lines (custom fields, operating system, version), the module's text and the
# retries.
README_GOLDEN = {
    "application-support": ("Main", "support", {}),
    "applet-everything": ("Applet", "everything", {}),
    "application-read-only-host": ("Main", "read-only", {"FieldHostValue": "mail.example.org"}),
    "application-module-nothing-shown": ("Component", "nothing-shown", {}),
    "applet-module-person": ("AppletBased", "person", {}),
    "application-module-no-subject-no-retry": ("Component", "no-subject-no-retry", {}),
}


def CheckReadmeGolden(tw_expand, root):
    errors = []
    update = os.environ.get("TIDEWELL_UPDATE_GOLDEN") == "1"
    for name, (kind, field_set, changes) in README_GOLDEN.items():
        entries = project.Changed(project.ReadDict(), {**project.Kind(kind), **FIELD_SETS[field_set], **changes})
        text = ReadMe(tw_expand, root, name, entries)
        path = os.path.join(GOLDEN, f"README-{name}.TXT")
        if update:
            with open(path, "w", encoding="utf-8", newline="\n") as file:
                file.write(text)
        want = Read(path) if os.path.exists(path) else ""
        if text != want:
            diff = "".join(difflib.unified_diff(want.splitlines(True), text.splitlines(True), path, "expanded"))
            errors.append(f"README.TXT of {name} differs from its golden file:\n{diff}")
    return errors


def main():
    tw_expand = sys.argv[1]
    root = project.TempDir("tw-java-source-")
    errors = []
    for kind in KINDS:
        entries = project.Changed(project.ReadDict(),
                                  {**project.Kind(kind), **FIELD_SETS["everything"]})
        _, sender, mail_dialog = project.Generate(entries, os.path.join(root, kind), tw_expand)
        errors += CheckMailDialog(kind, Read(mail_dialog))
    errors += CheckSender(Read(sender))
    errors += CheckReadme(tw_expand, root)
    errors += CheckReadmeGolden(tw_expand, root)
    for error in errors:
        print("FAIL " + error)
    if not errors:
        print("generated sources hold their imports, members and comments")
    return project.Finish(root, errors, "sources")


if __name__ == "__main__":
    sys.exit(main())
