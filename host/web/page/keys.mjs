// Which control or button a key reaches, as in a dialog: the arrows within a group of the
// template and in a list, the frame's Alt keys, Escape in a box. Pure functions of the dialog's
// controls ({id, kind, enabled, checked, group, selection, items}), tested with node's own test
// runner.

// The step of each arrow key within a group.
export const ARROW_STEPS = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };

// The group of the template that holds the control `id`: its members from the one that starts
// it (`group`) to the next start, and the control's place among them.
function groupOf(controls, id) {
  const at = controls.findIndex((c) => c.id === id);
  let first = at;
  while (first > 0 && !controls[first].group) --first;
  let end = at + 1;
  while (end < controls.length && !controls[end].group) ++end;
  return { members: controls.slice(first, end), at: at - first };
}

// The control an arrow of `step` moves to from the control `id` (undefined: none): the next one
// of its group around that can take the focus, only radio buttons from a radio button.
export function arrowTarget(controls, id, step) {
  const { members, at } = groupOf(controls, id);
  const me = members[at];
  for (let n = 1; n < members.length; ++n) {
    const candidate = members[(at + (step > 0 ? n : members.length - n)) % members.length];
    if (!candidate.enabled || !["radio", "check", "edit", "list", "button"].includes(candidate.kind)) continue;
    if (me.kind === "radio" && candidate.kind !== "radio") continue;
    return candidate;
  }
  return undefined;
}

// Within a radio group only the checked button is a tab stop (the first enabled one while none
// is checked), as in a dialog.
export function isRadioTabStop(controls, control) {
  const radios = groupOf(controls, control.id).members.filter((m) => m.kind === "radio" && m.enabled);
  const checked = radios.find((m) => m.checked);
  return checked ? checked === control : radios[0] === control;
}

// The selection a key gives the list `control`, or undefined for a key the list does not take.
export function listSelection(control, key) {
  if (!control.enabled || control.items.length === 0) return undefined;
  let selection = control.selection;
  switch (key) {
    case "ArrowUp": selection = selection < 0 ? 0 : selection - 1; break;
    case "ArrowDown": selection += 1; break;
    case "Home": selection = 0; break;
    case "End": selection = control.items.length - 1; break;
    default: return undefined;
  }
  return Math.max(0, Math.min(control.items.length - 1, selection));
}

// The frame's button that Alt and `key` press, or undefined.
export function altButton(key) {
  return { b: "back", n: "next", f: "finish" }[key.toLowerCase()];
}

// The button of a box that Escape presses: the most cautious of `labels`, or undefined.
export function escapeButton(labels) {
  return ["Cancel", "No", "OK"].find((label) => labels.includes(label));
}
