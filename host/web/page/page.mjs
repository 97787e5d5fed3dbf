// The wizard's page: draws the state the program sends and turns every click and key into one
// action in the script language, sent one at a time.
import { baseUnits, flowOrder, fontPixels, pixelRect } from "/geometry.mjs";
import { keepTexts, previewAddress, textOf } from "/preview.mjs";
import { madeOn, versionToSend } from "/state.mjs";

const HEARTBEAT_MS = 60 * 1000;
const PREVIEW_DELAY_MS = 150;  // the preview follows typing once it pauses this long
const TOKEN_HEADER = "X-Tidewell-Token";
const MIN_TEXT_PX = 12;
const CHANGEABLE = ["check", "edit", "list"];
const TOKEN_KEY = "tidewell-token";
const ENDED = "tidewell has ended; you can close this page.";

const dialogs = new Map();  // dialog id -> { root, controls: Map(id -> element), template }
let state = null;
let shownDialog = null;
let queue = Promise.resolve();
let busy = 0;  // requests queued or under way
const pendingTexts = new Map();  // edit id -> text not yet sent
let shownFile = null;
let previewTimer = null;
let previewWanted = 0;  // the state's version the preview should show
let previewLoading = false;
let lastPreview = null;
const previewTexts = new Map();  // hash -> text of the preview's files the page holds
// States drawn that the page's own actions did not bring: an action made before one is stale.
let foreignChanges = 0;
const NO_TOKEN = "This page has no token, so it cannot act for you. Open the address tidewell printed on the " +
                 "terminal (it ends in #token=...), or close this page.";

function $(id) { return document.getElementById(id); }

// The token comes in the address's fragment, which no server sees, and stays with this tab.
function takeToken() {
  const match = /^#token=([0-9a-f]+)$/.exec(location.hash);
  if (match) {
    sessionStorage.setItem(TOKEN_KEY, match[1]);
    history.replaceState(null, "", location.pathname);
  }
  return sessionStorage.getItem(TOKEN_KEY) || "";
}
const token = takeToken();

// --- talking to the program -------------------------------------------------------------------

function send(method, path, body) {
  const headers = { [TOKEN_HEADER]: token };
  if (body !== undefined) headers["Content-Type"] = "application/json";
  return fetch(path, {
    method,
    credentials: "omit",
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
}

async function request(method, path, body) {
  const response = await send(method, path, body);
  if (response.status === 204) return null;
  const answer = await answerOf(response);
  // An action on a state this page no longer showed: the answer is the state as it is now.
  if (response.status === 409 && answer.status) {
    ++foreignChanges;
    draw(answer);
    throw new Error("The wizard had changed meanwhile, so that action was not taken; the page shows it as it is now.");
  }
  if (!response.ok) throw new Error(answer.error || `${response.status}`);
  return answer;
}

// The answer's JSON, or what the program said in plain text.
async function answerOf(response) {
  const text = await response.text();
  try {
    return JSON.parse(text);
  } catch (error) {
    return { error: text.trim() || `${response.status} ${response.statusText}` };
  }
}

// Every request waits for the one before: the model takes one action at a time.
function enqueue(job) {
  document.body.dataset.busy = String(++busy);
  queue = queue.then(job).catch((error) => showNotice(error.message)).finally(() => {
    document.body.dataset.busy = String(--busy);
  });
  return queue;
}

// An action carries the version of the state the person saw when acting.
function post(action, made) {
  return request("POST", "/api/action", { action, version: versionToSend(made, state, foreignChanges) });
}

function act(action) {
  const made = madeOn(state, foreignChanges);
  enqueue(async () => {
    if (state.status !== "running") return;
    const started = performance.now();
    draw(await post(action, made));
    document.body.dataset.roundTrip = (performance.now() - started).toFixed(2);
  });
}

function quoted(text) {
  return '"' + text.replace(/\\/g, "\\\\").replace(/"/g, '\\"').replace(/\n/g, "\\n").replace(/\t/g, "\\t") + '"';
}

// An edit's text goes out when it changes, before anything clicked after it.
// It carries the version the person saw at the first keystroke not yet sent.
function textChanged(id, text) {
  const made = pendingTexts.has(id) ? pendingTexts.get(id).made : madeOn(state, foreignChanges);
  pendingTexts.set(id, { text, made });
  enqueue(async () => {
    if (!pendingTexts.has(id)) return;
    const { text: value, made: madeAt } = pendingTexts.get(id);
    pendingTexts.delete(id);
    if (state.status !== "running") return;
    draw(await post(`text ${id} ${quoted(value)}`, madeAt));
  });
}

// --- drawing the dialog -----------------------------------------------------------------------

function fontFamily(name) {
  return `"${name}", "Microsoft Sans Serif", "Liberation Sans", Arial, sans-serif`;
}

// The dialog font's base units, measured as the dialog manager does: the average width of the
// alphabet and the font's height, without rounding them, so that the geometry grows with a
// font made larger than the template's.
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
  const root = document.createElement("div");
  root.className = "page";
  root.style.position = "relative";
  root.style.font = font;
  root.style.width = `${Math.round((dialog.cx * units.x) / 4)}px`;
  root.style.height = `${Math.round((dialog.cy * units.y) / 8)}px`;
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
  return { root, controls, units, width: Math.round((dialog.cx * units.x) / 4), height: Math.round((dialog.cy * units.y) / 8) };
}

// An edit, a list, or a box without a text of its own is named by the label on its left, and where that label
// heads a row of several controls (a table of fields) also by the heading above it.
function nameControls(dialog, controls) {
  const labels = dialog.controls.filter((c) => c.kind === "static" && c.text.trim() !== "");
  // A box or a button with a text of its own names an edit right of it ("Retry every [5] minutes").
  const texts = dialog.controls.filter((c) => ["static", "radio", "check"].includes(c.kind) && c.text.trim() !== "");
  const overlap = (a, size, b, otherSize) => a < b + otherSize && b < a + size;
  const clean = (label) => label.text.replace(/&/g, "").trim();
  const unnamed = dialog.controls.map((control, index) => ({ control, index }))
    .filter(({ control }) => ["edit", "list"].includes(control.kind) ||
                             (["check", "radio"].includes(control.kind) && control.text.trim() === ""));
  const rowOf = (c) => texts.filter((l) => l.x + l.cx <= c.x + 2 && overlap(l.y, l.cy, c.y, c.cy))
    .sort((a, b) => b.x + b.cx - (a.x + a.cx))[0];
  // A unit right after an edit ("minutes").
  const unitOf = (c) => labels.find((l) => l.x >= c.x + c.cx && l.x <= c.x + c.cx + 6 && overlap(l.y, l.cy, c.y, c.cy));
  const columnOf = (c) => labels.filter((l) => l.y + l.cy <= c.y + 2 && overlap(l.x, l.cx, c.x, c.cx))
    .sort((a, b) => b.y - a.y)[0];
  for (const { control, index } of unnamed) {
    const row = rowOf(control);
    const table = row && unnamed.filter((other) => rowOf(other.control) === row).length > 1;
    const parts = row ? [row, table ? columnOf(control) : unitOf(control)] : [columnOf(control)];
    const name = parts.filter(Boolean).map(clean).join(", ");
    if (name) controls[index].inner.setAttribute("aria-label", name);
    // In the flowing form a table's cell shows its column's name, and the headings go.
    const column = table && columnOf(control);
    if (column && control.kind !== "edit") {
      const caption = document.createElement("span");
      caption.className = "cell-caption";
      caption.setAttribute("aria-hidden", "true");
      caption.textContent = clean(column);
      controls[index].outer.appendChild(caption);
      controls[index].outer.classList.add("cell");
    }
    if (column) controls[dialog.controls.indexOf(column)].outer.classList.add("heading");
  }
}

// Each run of radio buttons in a group of the template is a named radio group: named by the
// group box's text, else by the text above its first button.
function groupRadios(dialog, controls) {
  const texts = dialog.controls.filter((c) => c.kind === "static" && c.text.trim() !== "");
  let start = 0;
  dialog.controls.forEach((control, index) => {
    if (control.group) start = index;
    if (control.kind !== "radio" || (index > start && dialog.controls[index - 1].kind === "radio" &&
                                     controls[index - 1].outer.parentElement.getAttribute("role") === "radiogroup")) {
      return;
    }
    const members = [];
    for (let at = index; at < dialog.controls.length && dialog.controls[at].kind === "radio" &&
                         (at === index || !dialog.controls[at].group); ++at) members.push(at);
    const first = dialog.controls[index];
    const box = dialog.controls.slice(0, index).reverse().find((c) => c.kind === "group" && c.text.trim() !== "" &&
      c.x <= first.x && c.y <= first.y && first.x < c.x + c.cx && first.y < c.y + c.cy);
    const above = texts.filter((t) => t.y + t.cy <= first.y + 2 && t.x < first.x + first.cx && first.x < t.x + t.cx + 40)
      .sort((a, b) => b.y - a.y)[0];
    const group = document.createElement("div");
    group.setAttribute("role", "radiogroup");
    group.className = "radiogroup";
    const name = (box || above || first).text.replace(/&/g, "").trim();
    group.setAttribute("aria-label", name);
    controls[index].outer.before(group);
    for (const at of members) group.appendChild(controls[at].outer);
  });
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

// Radio buttons of a group take turns among themselves, as in a dialog: arrows move and click.
function groupOf(id) {
  const controls = state.dialog.controls;
  const at = controls.findIndex((c) => c.id === id);
  let first = at;
  while (first > 0 && !controls[first].group) --first;
  let end = at + 1;
  while (end < controls.length && !controls[end].group) ++end;
  return { members: controls.slice(first, end), at: at - first };
}

function arrowInGroup(event, id) {
  const forward = event.key === "ArrowDown" || event.key === "ArrowRight";
  if (!forward && event.key !== "ArrowUp" && event.key !== "ArrowLeft") return;
  event.preventDefault();
  const { members, at } = groupOf(id);
  const me = members[at];
  for (let n = 1; n < members.length; ++n) {
    const candidate = members[(at + (forward ? n : members.length - n)) % members.length];
    if (!candidate.enabled || !["radio", "check", "edit", "list", "button"].includes(candidate.kind)) continue;
    if (me.kind === "radio" && candidate.kind !== "radio") continue;
    elementOf(candidate.id).focus();
    if (candidate.kind === "radio") act(`click ${candidate.id}`);
    return;
  }
}

function listKey(event, id) {
  const control = state.dialog.controls.find((c) => c.id === id);
  if (!control.enabled || control.items.length === 0) return;
  let selection = control.selection;
  switch (event.key) {
    case "ArrowUp": selection = selection < 0 ? 0 : selection - 1; break;
    case "ArrowDown": selection += 1; break;
    case "Home": selection = 0; break;
    case "End": selection = control.items.length - 1; break;
    default: return;
  }
  event.preventDefault();
  selection = Math.max(0, Math.min(control.items.length - 1, selection));
  if (selection !== control.selection) act(`select ${id} ${selection}`);
}

function elementOf(id) {
  return shownDialog ? shownDialog.root.querySelector(`[data-id="${id}"]`) : null;
}

// Within a radio group only the checked button is a tab stop, as in a dialog.
function radioTabStops(dialog) {
  dialog.controls.forEach((control, index) => {
    if (control.kind !== "radio") return;
    const { members } = groupOf(control.id);
    const radios = members.filter((m) => m.kind === "radio" && m.enabled);
    const checked = radios.find((m) => m.checked);
    const stop = checked ? checked === control : radios[0] === control;
    shownDialog.controls[index].inner.tabIndex = stop ? 0 : -1;
  });
}

function drawDialog(dialog) {
  let entry = dialogs.get(dialog.id);
  if (!entry) {
    entry = buildDialog(dialog);
    dialogs.set(dialog.id, entry);
  }
  const changed = shownDialog !== entry;
  if (changed) {
    $("dialog").replaceChildren(entry.root);
    shownDialog = entry;
    fitDialog();
  }
  dialog.controls.forEach((control, index) => updateControl(entry.controls[index], control));
  radioTabStops(dialog);
  if (changed) {
    const first = entry.root.querySelector('[tabindex="0"]');
    if (first) first.focus();
  }
}

// The dialog keeps its template's geometry where it fits; where it does not, it flows as a form
// (each control under its label, a table's rows one under another) drawn at full size. The
// frame is as wide as the dialog, so a long title is shortened instead of widening it.
function fitDialog() {
  if (!shownDialog) return;
  const { root, width, height } = shownDialog;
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
function placeBox() {
  if ($("overlay").hidden) return;
  const frame = $("frame").getBoundingClientRect();
  const box = $("box");
  const within = (start, size, room) => Math.max(8, Math.min(start, room - size - 8));
  box.style.left = `${within(frame.left + (frame.width - box.offsetWidth) / 2, box.offsetWidth, window.innerWidth)}px`;
  box.style.top = `${within(frame.top + (frame.height - box.offsetHeight) / 2, box.offsetHeight, window.innerHeight)}px`;
}

window.addEventListener("resize", fitDialog);

// --- the frame, boxes and the preview ---------------------------------------------------------

function showNotice(text) {
  $("notice").textContent = text;
}

function drawFrame(frame) {
  $("title").textContent = frame.title;
  $("step").textContent = frame.step;
  document.title = `${frame.title} - ${frame.step}`;
  const enabled = { back: frame.canGoBack, next: frame.canGoNext, finish: true, cancel: true };
  for (const button of document.querySelectorAll("[data-button]")) {
    button.disabled = !enabled[button.dataset.button];
    button.classList.toggle("default", button.dataset.button === defaultButton());
  }
}

function defaultButton() {
  return state && state.frame && state.frame.canGoNext ? "next" : "finish";
}

// A box of the page's own (the question before Cancel), or null.
let question = null;

function boxButton(label, onClick) {
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = label;
  button.dataset.boxButton = label;
  button.addEventListener("click", onClick);
  return button;
}

// Shows the overlay with a box: { caption, text, warnings, buttons: [button], kind }.
function showBox(box) {
  $("overlay").hidden = false;
  // A box is modal: the frame and the page behind it take no focus and no clicks.
  $("wizard").inert = true;
  $("box").className = `box ${box.kind || ""}`;
  $("box-caption").textContent = box.caption;
  $("box-text").textContent = box.text;
  $("box-warnings").replaceChildren(...(box.warnings || []).map((warning) => {
    const item = document.createElement("li");
    item.textContent = warning;
    return item;
  }));
  $("box-buttons").replaceChildren(...box.buttons);
  placeBox();
  if (box.buttons.length) box.buttons[0].focus();
}

function hideBox() {
  const wasOpen = !$("overlay").hidden;
  $("overlay").hidden = true;
  $("wizard").inert = false;
  return wasOpen;
}

function drawBox(box, confirmation) {
  if (box) {
    showBox({ caption: box.caption, text: box.text,
              buttons: box.buttons.map((label) => boxButton(label, () => act(`box ${label}`))) });
  } else if (confirmation) {
    showBox({ caption: "Tidewell - confirm the new project", text: confirmation.text, warnings: confirmation.warnings,
              kind: "confirmation",
              buttons: confirmation.buttons.map((label) => boxButton(label, () => act(`box ${label}`))) });
  } else if (question) {
    showBox(question);
  } else {
    return hideBox();
  }
  return false;
}

// Cancel asks first, as the terminal pages do.
function askCancel() {
  const { text, buttons } = state.cancelQuestion;
  const [yes, no] = buttons;
  const before = document.activeElement;
  question = {
    caption: "Tidewell", text,
    buttons: [
      boxButton(yes, () => {
        question = null;
        act("cancel");
      }),
      boxButton(no, () => {
        question = null;
        hideBox();
        focusInDialog(before);
      }),
    ],
  };
  showBox(question);
}

// Focus goes back into the dialog: to `element` when it is still there, else the first tab stop.
function focusInDialog(element) {
  if (element && element.isConnected && $("wizard").contains(element) && element !== document.body) {
    element.focus();
    return;
  }
  const first = shownDialog && shownDialog.root.querySelector('[tabindex="0"]');
  (first || document.querySelector(`[data-button="${defaultButton()}"]`)).focus();
}

function drawFinal(final) {
  question = null;
  const caption = final.status === "done" ? "Tidewell - the project was written" : "Tidewell";
  const close = boxButton("Close", () => {
    window.close();
    // A page the script did not open may not be closed by it.
    if (!window.closed) $("box-text").textContent = `${final.message}\n\nThe browser keeps this page open: close it yourself.`;
  });
  showBox({ caption, text: `${final.message}\n\n${ENDED}`, buttons: [close] });
  disableFrame();
}

function drawPreview(preview) {
  $("preview-heading").textContent = preview.refusal
    ? `Project files (step ${preview.refusal.step} would refuse: ${preview.refusal.message})`
    : `Project files (if step ${preview.step} were left now)`;
  $("preview-problem").textContent = preview.problem;
  if (!preview.files.some((file) => file.path === shownFile)) shownFile = preview.files.length ? preview.files[0].path : null;
  const hadFocus = $("preview-files").contains(document.activeElement);
  $("preview-files").replaceChildren(...preview.files.map((file) => {
    const item = document.createElement("li");
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = file.path;
    button.dataset.previewFile = file.path;
    button.setAttribute("aria-pressed", String(file.path === shownFile));
    button.classList.toggle("shown", file.path === shownFile);
    button.addEventListener("click", () => {
      shownFile = file.path;
      drawPreview(preview);
      if (textOf(preview, shownFile, previewTexts) === undefined) loadPreview();
    });
    item.appendChild(button);
    return item;
  }));
  if (hadFocus) {
    const shown = $("preview-files").querySelector("button.shown");
    if (shown) shown.focus();
  }
  const text = textOf(preview, shownFile, previewTexts);
  $("preview-text").textContent = text === undefined ? "" : text;
  $("preview-text").setAttribute("aria-busy", String(text === undefined && shownFile !== null));
  // Shown as it stands once the text of the file shown is in.
  if (text !== undefined || shownFile === null) {
    document.body.dataset.preview = String(preview.version);
  } else {
    delete document.body.dataset.preview;
  }
}

// The preview follows the state, a moment after the last change, one request at a time.
function wantPreview(version) {
  if (version <= previewWanted) return;
  previewWanted = version;
  clearTimeout(previewTimer);
  previewTimer = setTimeout(loadPreview, PREVIEW_DELAY_MS);
}

async function loadPreview() {
  if (previewLoading) return;
  previewLoading = true;
  try {
    for (;;) {
      const asked = shownFile;
      const preview = await request("GET", previewAddress(asked, lastPreview, previewTexts));
      keepTexts(preview, previewTexts);
      lastPreview = preview;
      drawPreview(preview);
      const behind = preview.version < previewWanted && state.status === "running";
      // The file shown changed while the request was out, or was first chosen by the answer.
      const missing = shownFile !== asked && textOf(preview, shownFile, previewTexts) === undefined;
      if (!behind && !missing) break;
    }
  } catch (error) {
    $("preview-problem").textContent = error.message;
  } finally {
    previewLoading = false;
  }
}

function draw(next) {
  if (state && state.status !== "running") return;
  state = next;
  document.body.dataset.status = next.status;
  document.body.dataset.version = String(next.version);
  if (next.status !== "running") {
    drawFinal(next);
    return;
  }
  drawFrame(next.frame);
  drawDialog(next.dialog);
  showNotice(next.notice);
  const closed = drawBox(next.box, next.confirmation);
  if (closed) {
    focusInDialog(next.focus !== null ? elementOf(next.focus) : null);
  } else if (next.notice && next.focus !== null) {
    const element = elementOf(next.focus);
    if (element) element.focus();
  }
  wantPreview(next.version);
  document.body.dataset.step = String(next.frame.stepNumber);
}

// --- news from the program --------------------------------------------------------------------

// Server-sent events, read with fetch so that the request carries the token: a new version
// makes the page fetch the state; the end is the final state.
async function listen() {
  let ended = false;
  try {
    const response = await send("GET", "/api/events");
    if (!response.ok) {
      showNotice((await answerOf(response)).error);
      disableFrame();
      return;
    }
    const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
    let buffer = "";
    for (;;) {
      const { value, done } = await reader.read();
      if (done) break;
      buffer += value;
      for (let end = buffer.indexOf("\n\n"); end >= 0; end = buffer.indexOf("\n\n")) {
        ended = takeEvent(buffer.slice(0, end)) || ended;
        buffer = buffer.slice(end + 2);
      }
    }
  } catch (error) {
    // The program went away.
  }
  if (!ended && state && state.status === "running") draw({ status: "failed", message: "The connection to tidewell was lost.", version: state.version });
}

function takeEvent(message) {
  let name = "message";
  let data = "";
  for (const line of message.split("\n")) {
    if (line.startsWith("event: ")) name = line.slice(7);
    else if (line.startsWith("data: ")) data += line.slice(6);
  }
  if (name === "version") {
    const version = Number(data);
    if (state && version > state.version) {
      enqueue(async () => {
        if (version <= state.version) return;
        const next = await request("GET", "/api/state");
        // What the person did before this is drawn was done on the state before it.
        ++foreignChanges;
        draw(next);
      });
    }
  } else if (name === "end") {
    enqueue(async () => draw(JSON.parse(data)));
    return true;
  }
  return false;
}

// --- keys of the dialog and the frame ---------------------------------------------------------

function cautiousBoxButton() {
  const labels = [...document.querySelectorAll("#box-buttons [data-box-button]")].map((b) => b.dataset.boxButton);
  return ["Cancel", "No", "OK"].find((label) => labels.includes(label));
}

document.addEventListener("keydown", (event) => {
  if (!state || state.status !== "running") return;
  if (!$("overlay").hidden) {
    if (event.key === "Escape") {
      const label = cautiousBoxButton();
      const button = label && document.querySelector(`#box-buttons [data-box-button="${label}"]`);
      if (button) button.click();
      event.preventDefault();
    }
    return;
  }
  if (event.altKey) {
    const button = { b: "back", n: "next", f: "finish" }[event.key.toLowerCase()];
    if (button && !document.querySelector(`[data-button="${button}"]`).disabled) {
      event.preventDefault();
      act(button);
    }
    return;
  }
  if (event.key === "Escape") {
    event.preventDefault();
    askCancel();
  } else if (event.key === "Enter" && !(event.target instanceof HTMLButtonElement) &&
             $("wizard").contains(event.target) && !$("preview").contains(event.target)) {
    event.preventDefault();
    act(defaultButton());
  }
});

for (const button of document.querySelectorAll("[data-button]")) {
  button.addEventListener("click", () => (button.dataset.button === "cancel" ? askCancel() : act(button.dataset.button)));
}

function disableFrame() {
  for (const button of document.querySelectorAll("[data-button]")) button.disabled = true;
}

if (!token) {
  // No request could act: say what to do instead of a dialog that looks alive.
  document.body.dataset.status = "no-token";
  document.body.dataset.busy = "0";
  disableFrame();
  showNotice(NO_TOKEN);
} else {
  setInterval(() => send("POST", "/api/heartbeat").catch(() => {}), HEARTBEAT_MS);
  enqueue(async () => {
    draw(await request("GET", "/api/state"));
    listen();
  });
}
