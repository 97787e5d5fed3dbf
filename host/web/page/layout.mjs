// The page's layout in the window: the dialog at its true geometry or as a flowing form, and a
// box centred over the frame.
import { $ } from "./dom.mjs";

// The dialog keeps its template's geometry where it fits; where it does not, it flows as a form
// (each control under its label, a table's rows one under another) drawn at full size. The
// frame is as wide as the dialog, so a long title is shortened instead of widening it.
export function fitDialog(dialog) {
  if (!dialog) return;
  const { root, width, height } = dialog;
  // The page's padding, the frame's border and the dialog's margin.
  const frameChrome = 2 * parseFloat(getComputedStyle($("wizard")).paddingLeft) + 2 * 2 + 2 * 8;
  const room = Math.floor(document.documentElement.clientWidth - frameChrome);
  const flow = width > room;
  root.classList.toggle("flow", flow);
  $("dialog").style.width = `${flow ? room : width}px`;
  $("dialog").style.height = flow ? "auto" : `${height}px`;
  $("frame").style.width = `${(flow ? room : width) + 2 * 8}px`;
  placeBox();
}

// A box stands centred over the frame, within the window.
export function placeBox() {
  if ($("overlay").hidden) return;
  const frame = $("frame").getBoundingClientRect();
  const box = $("box");
  const within = (start, size, room) => Math.max(8, Math.min(start, room - size - 8));
  box.style.left = `${within(frame.left + (frame.width - box.offsetWidth) / 2, box.offsetWidth, window.innerWidth)}px`;
  box.style.top = `${within(frame.top + (frame.height - box.offsetHeight) / 2, box.offsetHeight, window.innerHeight)}px`;
}
