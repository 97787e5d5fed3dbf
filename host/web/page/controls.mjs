// The dialog's controls: made from the template once per dialog, placed by its geometry, named,
// and brought up to date with every state the program sends.
import { act, pendingTexts, textChanged } from "./connection.mjs";
import { $ } from "./dom.mjs";
import { baseUnits, flowOrder, fontPixels, pixelRect } from "./geometry.mjs";
import { ARROW_STEPS, arrowTarget, isRadioTabStop, listSelection } from "./keys.mjs";
import { fitDialog } from "./layout.mjs";
import { controlNames, radioGroups } from "./names.mjs";
import { defaultButton, shown } from "./state.mjs";

const MIN_TEXT_PX = 12;
const CHANGEABLE = ["check", "edit", "list"];

const dialogs = new Map();  // dialog id -> { root, controls: [{ outer, inner, label }], units, width, height }
let shownDialog = null;

// The dialog drawn (null before the first).
export function dialogShown() {
  return shownDialog;
}

function fontFamily(name) {
  return `"${name}", "Microsoft Sans Serif", "Liberation Sans", Arial, sans-serif`;
}

// The dialog font's base units, measured as the dialog manager does: the box of the alphabet.
function measureUnits(font) {
  const probe = document.createElement("span");
  probe.style.cssText = "position:absolute;visibility:hidden;white-space:pre;line-height:normal";
  probe.style.font = font;
  probe.textContent = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  document.body.appendChild(probe);
  const box = probe.getBoundingClientRect();
  probe.remove();
  return baseUnits(box);
}

function place(element, control, units) {
  const { left, top, width, height } = pixelRect(control, units);
  element.style.left = `${left}px`;
  element.style.top = `${top}px`;
  element.style.width = `${width}px`;
  element.style.height = `${height}px`;
}

function makeControl(control) {
  const id = control.id;
  switch (control.kind) {
    case "group": {
      const group = document.createElement("div");
      group.className = "control group";
      const legend = document.createElement("span");
      group.appendChild(legend);
      return { outer: group, inner: group, label: legend };
    }
    case "radio":
    case "check": {
      const label = document.createElement("label");
      label.className = "control";
      const input = document.createElement("input");
      input.type = control.kind === "radio" ? "radio" : "checkbox";
      input.addEventListener("click", (event) => {
        event.preventDefault();
        act(`click ${id}`);
      });
      input.addEventListener("keydown", (event) => arrowInGroup(event, id));
      const text = document.createElement("span");
      label.append(input, text);
      return { outer: label, inner: input, label: text };
    }
    case "edit": {
      const input = document.createElement("input");
      input.type = "text";
      input.className = "control edit";
      input.spellcheck = false;
      input.addEventListener("input", () => textChanged(id, input.value));
      return { outer: input, inner: input, label: null };
    }
    case "list": {
      const list = document.createElement("div");
      list.className = "control list";
      list.setAttribute("role", "listbox");
      list.addEventListener("keydown", (event) => listKey(event, id));
      return { outer: list, inner: list, label: null };
    }
    case "button": {
      const button = document.createElement("button");
      button.type = "button";
      button.className = "control";
      button.addEventListener("click", () => act(`click ${id}`));
      return { outer: button, inner: button, label: button };
    }
    default: {
      const text = document.createElement("div");
      text.className = "control static";
      return { outer: text, inner: text, label: text };
    }
  }
}

function buildDialog(dialog) {
  // No text smaller than 12 CSS pixels, whatever the template's point size.
  const size = fontPixels(dialog.pointSize, MIN_TEXT_PX);
  const font = `${size}px ${fontFamily(dialog.font)}`;
  const units = measureUnits(font);
  const { width, height } = pixelRect({ x: 0, y: 0, cx: dialog.cx, cy: dialog.cy }, units);
  const root = document.createElement("div");
  root.className = "page";
  root.style.position = "relative";
  root.style.font = font;
  root.style.width = `${width}px`;
  root.style.height = `${height}px`;
  const controls = [];
  for (const control of dialog.controls) {
    const parts = makeControl(control);
    parts.inner.dataset.id = String(control.id);
    parts.inner.dataset.kind = control.kind;
    place(parts.outer, control, units);
    root.appendChild(parts.outer);
    controls.push(parts);
  }
  // The flowing form keeps the rows of the template, each read from left to right.
  flowOrder(dialog.controls).forEach((order, index) => { controls[index].outer.style.order = String(order); });
  dialog.controls.forEach((control, index) => {
    if (control.kind === "group" && control.text.trim() === "") controls[index].outer.classList.add("frame-only");
  });
  nameControls(dialog, controls);
  groupRadios(dialog, controls);
  return { root, controls, units, width, height };
}

function nameControls(dialog, controls) {
  for (const { index, name, caption, heading } of controlNames(dialog.controls)) {
    if (name) controls[index].inner.setAttribute("aria-label", name);
    if (caption !== null) {
      const cell = document.createElement("span");
      cell.className = "cell-caption";
      cell.setAttribute("aria-hidden", "true");
      cell.textContent = caption;
      controls[index].outer.appendChild(cell);
      controls[index].outer.classList.add("cell");
    }
    if (heading >= 0) controls[heading].outer.classList.add("heading");
  }
}

function groupRadios(dialog, controls) {
  for (const { members, name } of radioGroups(dialog.controls)) {
    const group = document.createElement("div");
    group.setAttribute("role", "radiogroup");
    group.className = "radiogroup";
    group.setAttribute("aria-label", name);
    controls[members[0]].outer.before(group);
    for (const at of members) group.appendChild(controls[at].outer);
  }
}

function updateControl(parts, control) {
  const { outer, inner, label } = parts;
  if (label) label.textContent = control.text;
  outer.classList.toggle("disabled", !control.enabled);
  if (control.kind === "static") outer.style.textAlign = control.align;
  if ("disabled" in inner) inner.disabled = !control.enabled;
  switch (control.kind) {
    case "radio":
    case "check":
      inner.checked = control.checked;
      break;
    case "edit":
      inner.readOnly = control.readOnly;
      inner.maxLength = control.maxLength;
      if (!pendingTexts.has(control.id) && inner.value !== control.text) inner.value = control.text;
      break;
    case "list":
      updateList(inner, control);
      break;
    default:
      break;
  }
  // Every control a person can change is reached with Tab, even where the template leaves it to
  // arrow keys that an edit beside it would keep.
  const changeable = CHANGEABLE.includes(control.kind) && !control.readOnly;
  inner.tabIndex = control.enabled && (control.tabStop || changeable) ? 0 : -1;
}

function updateList(list, control) {
  if (list.childElementCount !== control.items.length ||
      [...list.children].some((row, i) => row.textContent !== control.items[i])) {
    list.replaceChildren(...control.items.map((item, index) => {
      const row = document.createElement("div");
      row.id = `list-${control.id}-${index}`;
      row.textContent = item;
      row.setAttribute("role", "option");
      row.dataset.index = String(index);
      row.addEventListener("click", () => {
        list.focus();
        if (control.enabled) act(`select ${control.id} ${index}`);
      });
      return row;
    }));
  }
  [...list.children].forEach((row, index) => {
    row.classList.toggle("selected", index === control.selection);
    row.setAttribute("aria-selected", String(index === control.selection));
  });
  list.setAttribute("aria-disabled", String(!control.enabled));
  // The selection is announced as the arrows move it.
  if (control.selection >= 0 && control.selection < control.items.length) {
    list.setAttribute("aria-activedescendant", `list-${control.id}-${control.selection}`);
  } else {
    list.removeAttribute("aria-activedescendant");
  }
}

// Controls of a group take turns among themselves, as in a dialog: arrows move, and click a
// radio button they reach.
function arrowInGroup(event, id) {
  const step = ARROW_STEPS[event.key];
  if (step === undefined) return;
  event.preventDefault();
  const target = arrowTarget(shown.state.dialog.controls, id, step);
  if (target === undefined) return;
  elementOf(target.id).focus();
  if (target.kind === "radio") act(`click ${target.id}`);
}

function listKey(event, id) {
  const control = shown.state.dialog.controls.find((c) => c.id === id);
  const selection = listSelection(control, event.key);
  if (selection === undefined) return;
  event.preventDefault();
  if (selection !== control.selection) act(`select ${id} ${selection}`);
}

// The element of the control `id` in the dialog drawn, or null.
export function elementOf(id) {
  return shownDialog ? shownDialog.root.querySelector(`[data-id="${id}"]`) : null;
}

function radioTabStops(dialog) {
  dialog.controls.forEach((control, index) => {
    if (control.kind !== "radio") return;
    shownDialog.controls[index].inner.tabIndex = isRadioTabStop(dialog.controls, control) ? 0 : -1;
  });
}

export function drawDialog(dialog) {
  let entry = dialogs.get(dialog.id);
  if (!entry) {
    entry = buildDialog(dialog);
    dialogs.set(dialog.id, entry);
  }
  const changed = shownDialog !== entry;
  if (changed) {
    $("dialog").replaceChildren(entry.root);
    shownDialog = entry;
    fitDialog(shownDialog);
  }
  dialog.controls.forEach((control, index) => updateControl(entry.controls[index], control));
  radioTabStops(dialog);
  if (changed) {
    const first = entry.root.querySelector('[tabindex="0"]');
    if (first) first.focus();
  }
}

// Focus goes back into the dialog: to `element` when it is still there, else the first tab stop.
export function focusInDialog(element) {
  if (element && element.isConnected && $("wizard").contains(element) && element !== document.body) {
    element.focus();
    return;
  }
  const first = shownDialog && shownDialog.root.querySelector('[tabindex="0"]');
  (first || document.querySelector(`[data-button="${defaultButton(shown.state)}"]`)).focus();
}
