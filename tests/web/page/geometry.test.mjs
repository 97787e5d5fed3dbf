// The page's pure parts: dialog units to pixels, placement, and the version an action carries.
import assert from "node:assert/strict";
import { test } from "node:test";

import { baseUnits, fontPixels, pixelRect, scaleToFit } from "../../../host/web/page/geometry.mjs";
import { madeOn, versionToSend } from "../../../host/web/page/state.mjs";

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

test("a dialog is never drawn above its size", () => {
  assert.equal(scaleToFit(615, 1280), 1);
  assert.equal(scaleToFit(600, 300), 0.5);
});

test("an action carries the version the person saw, unless only the page's own answers came since", () => {
  const made = madeOn({ version: 7 }, 2);
  // The page's own earlier action answered: the state moved on, the action is still the person's.
  assert.equal(versionToSend(made, { version: 9 }, 2), 9);
  // Another tab's change was drawn meanwhile: the action goes with what the person saw.
  assert.equal(versionToSend(made, { version: 12 }, 3), 7);
});
