// The controls' accessible names, found from the template's geometry.
import assert from "node:assert/strict";
import { test } from "node:test";

import { controlNames, radioGroups } from "../../../host/web/page/names.mjs";

test("a control is named by its row's label, a table's cell also by its column, an edit also by its unit", () => {
  const controls = [
    { kind: "static", text: "Field", x: 5, y: 10, cx: 30, cy: 8 },
    { kind: "static", text: "Shown", x: 50, y: 10, cx: 20, cy: 8 },
    { kind: "static", text: "Text", x: 80, y: 10, cx: 40, cy: 8 },
    { kind: "static", text: "&Subject", x: 5, y: 22, cx: 30, cy: 8 },
    { kind: "check", text: "", x: 55, y: 22, cx: 10, cy: 10 },
    { kind: "edit", text: "", x: 80, y: 22, cx: 40, cy: 12 },
    { kind: "static", text: "Retry every", x: 5, y: 50, cx: 40, cy: 8 },
    { kind: "edit", text: "5", x: 50, y: 49, cx: 20, cy: 12 },
    { kind: "static", text: "minutes", x: 72, y: 50, cx: 30, cy: 8 },
    { kind: "static", text: "&Files", x: 5, y: 70, cx: 40, cy: 8 },
    { kind: "list", text: "", x: 5, y: 80, cx: 100, cy: 40 },
    { kind: "check", text: "&Copy", x: 5, y: 130, cx: 60, cy: 10 },
  ];
  assert.deepEqual(controlNames(controls), [
    // The table's cells: the box shows its column's caption in the flowing form; both headings go.
    { index: 4, name: "Subject, Shown", caption: "Shown", heading: 1 },
    { index: 5, name: "Subject, Text", caption: null, heading: 2 },
    { index: 7, name: "Retry every, minutes", caption: null, heading: -1 },
    // Nothing on its left: the label above.
    { index: 10, name: "Files", caption: null, heading: -1 },
  ]);
});

test("each run of radio buttons is a group, named by its group box, the text above, or its first button", () => {
  const controls = [
    { kind: "static", text: "Kind of project", x: 5, y: 5, cx: 100, cy: 8 },
    { kind: "radio", text: "&Applet", x: 5, y: 15, cx: 60, cy: 10, group: true },
    { kind: "radio", text: "A&pplication", x: 5, y: 27, cx: 60, cy: 10 },
    { kind: "group", text: "Mail", x: 80, y: 10, cx: 100, cy: 60, group: true },
    { kind: "radio", text: "&Plain", x: 85, y: 20, cx: 60, cy: 10, group: true },
    { kind: "radio", text: "&MIME", x: 85, y: 32, cx: 60, cy: 10 },
    // A group of the template that starts right after another.
    { kind: "radio", text: "Other", x: 85, y: 44, cx: 60, cy: 10, group: true },
    { kind: "check", text: "Copy", x: 5, y: 80, cx: 60, cy: 10, group: true },
    // A run after another control, in no group box and under no text.
    { kind: "radio", text: "&Lone", x: 200, y: 95, cx: 40, cy: 10 },
  ];
  assert.deepEqual(radioGroups(controls), [
    { members: [1, 2], name: "Kind of project" },
    { members: [4, 5], name: "Mail" },
    { members: [6], name: "Mail" },
    { members: [8], name: "Lone" },
  ]);
});
