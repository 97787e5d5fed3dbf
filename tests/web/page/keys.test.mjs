// Which control or button a key reaches.
import assert from "node:assert/strict";
import { test } from "node:test";

import { altButton, arrowTarget, escapeButton, isRadioTabStop, listSelection } from "../../../host/web/page/keys.mjs";

const radio = (id, more) => ({ id, kind: "radio", enabled: true, checked: false, ...more });

test("arrows move within the template's group, around, past what takes no focus, and a radio button only to radio buttons", () => {
  const controls = [
    radio(10, { group: true }), radio(11, { enabled: false }), radio(12), { id: 13, kind: "edit", enabled: true },
    { id: 20, kind: "check", enabled: true, group: true }, { id: 21, kind: "static", enabled: true },
    { id: 22, kind: "edit", enabled: true }, { id: 23, kind: "button", enabled: false },
  ];
  const cases = [
    // [from, step, to]
    [10, 1, 12], [10, -1, 12], [12, 1, 10], [13, 1, 10], [13, -1, 12], [20, 1, 22], [22, 1, 20], [20, -1, 22],
  ];
  for (const [from, step, to] of cases) assert.equal(arrowTarget(controls, from, step).id, to, `${from} by ${step}`);
  assert.equal(arrowTarget([radio(1, { group: true }), { id: 2, kind: "edit", enabled: true }], 1, 1), undefined);
});

test("a radio group's tab stop is its checked button, else its first enabled one", () => {
  const group = (checked) => [radio(10, { group: true, enabled: false }), radio(11), radio(12), { id: 20, kind: "edit", group: true }]
    .map((control) => ({ ...control, checked: control.id === checked }));
  const stops = (controls) => controls.filter((c) => c.kind === "radio" && isRadioTabStop(controls, c)).map((c) => c.id);
  assert.deepEqual(stops(group(null)), [11]);
  assert.deepEqual(stops(group(12)), [12]);
  // A checked button that is disabled takes no focus.
  assert.deepEqual(stops(group(10)), [11]);
});

test("a list's keys move its selection within its items", () => {
  const list = (selection, more) => ({ enabled: true, items: ["a", "b", "c"], selection, ...more });
  const cases = [
    // [selection, key, new selection]
    [-1, "ArrowUp", 0], [-1, "ArrowDown", 0], [0, "ArrowUp", 0], [1, "ArrowDown", 2], [2, "ArrowDown", 2],
    [2, "ArrowUp", 1], [1, "Home", 0], [0, "End", 2], [1, "a", undefined],
  ];
  for (const [selection, key, expected] of cases) assert.equal(listSelection(list(selection), key), expected, `${selection} ${key}`);
  assert.equal(listSelection(list(0, { enabled: false }), "ArrowDown"), undefined);
  assert.equal(listSelection(list(-1, { items: [] }), "ArrowDown"), undefined);
});

test("Alt and a letter press the frame's buttons; Escape presses a box's most cautious button", () => {
  assert.deepEqual(["b", "N", "f", "c"].map(altButton), ["back", "next", "finish", undefined]);
  const cases = [[["Yes", "No"], "No"], [["OK", "Cancel"], "Cancel"], [["OK"], "OK"], [["Close"], undefined]];
  for (const [labels, expected] of cases) assert.equal(escapeButton(labels), expected);
});
