// The preview of the project's files: it follows the state, and shows one file's text. The texts
// are kept by hash: the program sends the file shown whole, as the lines that changed since a
// text the page holds, or not at all when the page holds it already.
import { request } from "./connection.mjs";
import { $ } from "./dom.mjs";
import { shown } from "./state.mjs";

const PREVIEW_DELAY_MS = 150;  // the preview follows typing once it pauses this long

let shownFile = null;
let previewTimer = null;
let previewWanted = 0;  // the state's version the preview should show
let previewLoading = false;
let lastPreview = null;
const previewTexts = new Map();  // hash -> text of the preview's files the page holds

// The address that asks for the file at `path` (none: only the list), saying which text of it
// the page holds.
export function previewAddress(path, lastPreview, texts) {
  if (path === null) return "/api/preview";
  const known = lastPreview && lastPreview.files.find((file) => file.path === path);
  const have = known && texts.has(known.hash) ? `&have=${known.hash}` : "";
  return `/api/preview?file=${encodeURIComponent(path)}${have}`;
}

// `base` with the lines of the splice between its first `head` and its last `tail` lines.
export function applySplice(base, splice) {
  const lines = base.split("\n");
  return [...lines.slice(0, splice.head), ...splice.lines, ...lines.slice(lines.length - splice.tail)].join("\n");
}

// Takes the texts the preview brings into `texts` and forgets those of files it no longer has.
export function keepTexts(preview, texts) {
  for (const file of preview.files) {
    if (file.text !== undefined) texts.set(file.hash, file.text);
    if (file.splice !== undefined && texts.has(file.splice.from)) {
      texts.set(file.hash, applySplice(texts.get(file.splice.from), file.splice));
    }
  }
  const hashes = new Set(preview.files.map((file) => file.hash));
  for (const hash of [...texts.keys()]) {
    if (!hashes.has(hash)) texts.delete(hash);
  }
}

// The text of the file at `path` in the preview, or undefined while the page does not hold it.
export function textOf(preview, path, texts) {
  const file = preview.files.find((f) => f.path === path);
  return file ? texts.get(file.hash) : undefined;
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
    const button = $("preview-files").querySelector("button.shown");
    if (button) button.focus();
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
export function wantPreview(version) {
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
      const behind = preview.version < previewWanted && shown.state.status === "running";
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
