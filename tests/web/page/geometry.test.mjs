// The dialog's geometry: dialog units to pixels, placement, and the flowing form's order.
import assert from "node:assert/strict";
import { test } from "node:test";

import { baseUnits, flowOrder, fontPixels, pixelRect } from "../../../host/web/page/geometry.mjs";

test("base units are the average letter's width and the font's height, unrounded", () => {
  // The dialog manager's average: (width of the 52 letters / 26 + 1) / 2.
  assert.deepEqual(baseUnits({ width: 338, height: 15 }), { x: 7, y: 15 });
  assert.deepEqual(baseUnits({ width: 351, height: 16.5 }), { x: 7.25, y: 16.5 });
});

test("dialog units become whole pixels: x by a quarter, y by an eighth of the base units", () => {
  const cases = [
    // [rect in dialog units, base units, pixels]
    [{ x: 0, y: 0, cx: 4, cy: 8 }, { x: 6, y: 13 }, { left: 0, top: 0, width: 6, height: 13 }],
    [{ x: 7, y: 9, cx: 50, cy: 14 }, { x: 6, y: 13 }, { left: 11, top: 15, width: 75, height: 23 }],
    [{ x: 7, y: 9, cx: 50, cy: 14 }, { x: 7.25, y: 16.5 }, { left: 13, top: 19, width: 91, height: 29 }],
  ];
  for (const [rect, units, pixels] of cases) assert.deepEqual(pixelRect(rect, units), pixels);
});

test("no text under the minimum, whatever the template's points", () => {
  assert.equal(fontPixels(8, 12), 12);
  assert.equal(fontPixels(12, 12), 16);
});

test("the flowing form keeps the template's rows, each from left to right", () => {
  const controls = [
    { x: 183, y: 37, cx: 108, cy: 12 },  // an edit, a little lower than its row's label
    { x: 12, y: 36, cx: 38, cy: 8 },     // the row's label
    { x: 85, y: 37, cx: 10, cy: 8 },     // a box between them
    { x: 12, y: 53, cx: 53, cy: 8 },     // the next row's label
    { x: 5, y: 4, cx: 230, cy: 8 },      // the text on top
  ];
  assert.deepEqual(flowOrder(controls), [3, 1, 2, 4, 0]);
  // A group box around rows is not one of them.
  assert.deepEqual(flowOrder([{ x: 10, y: 30, cx: 50, cy: 8 }, { x: 0, y: 20, cx: 300, cy: 100 }]), [1, 0]);
});
