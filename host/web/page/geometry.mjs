// The dialog's geometry: dialog units to pixels by the dialog font's base units, as the dialog
// manager computes them. Pure functions, tested with node's own test runner.

// The base units of a font from the box of the alphabet drawn in it (52 letters): the average
// width of a letter and the font's height, without rounding, so that the geometry grows with a
// font made larger than the template's.
export function baseUnits(alphabetBox) {
  return { x: (alphabetBox.width / 26 + 1) / 2, y: alphabetBox.height };
}

// A rectangle in dialog units ({x, y, cx, cy}) in whole pixels.
export function pixelRect(rect, units) {
  return {
    left: Math.round((rect.x * units.x) / 4),
    top: Math.round((rect.y * units.y) / 8),
    width: Math.round((rect.cx * units.x) / 4),
    height: Math.round((rect.cy * units.y) / 8),
  };
}

// The text size of a dialog font of `pointSize` points, never under `minimum` CSS pixels.
export function fontPixels(pointSize, minimum) {
  return Math.max(minimum, (pointSize * 96) / 72);
}

// The order of the controls ({x, y, cx, cy}) in the flowing form: by rows (a control joins the
// row of one it overlaps vertically), each row from left to right.
export function flowOrder(controls) {
  const byTop = controls.map((control, index) => ({ control, index })).sort((a, b) => a.control.y - b.control.y);
  const rows = [];
  for (const entry of byTop) {
    const row = rows.find((r) => r.some(({ control }) => control.y < entry.control.y + entry.control.cy &&
                                                         entry.control.y < control.y + control.cy &&
                                                         Math.max(control.cy, entry.control.cy) <=
                                                           2 * Math.min(control.cy, entry.control.cy) + 8));
    if (row) row.push(entry); else rows.push([entry]);
  }
  const order = new Array(controls.length);
  let next = 0;
  for (const row of rows) {
    row.sort((a, b) => a.control.x - b.control.x);
    for (const { index } of row) order[index] = next++;
  }
  return order;
}
