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

// The scale that fits `width` pixels into `room`, never above 1.
export function scaleToFit(width, room) {
  return Math.min(1, room / width);
}
