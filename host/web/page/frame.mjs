// The frame around the dialog: its title line, its buttons and the notice under the dialog.
import { $ } from "./dom.mjs";
import { defaultButton, shown } from "./state.mjs";

export function showNotice(text) {
  $("notice").textContent = text;
}

export function drawFrame(frame) {
  $("title").textContent = frame.title;
  $("step").textContent = frame.step;
  document.title = `${frame.title} - ${frame.step}`;
  const enabled = { back: frame.canGoBack, next: frame.canGoNext, finish: true, cancel: true };
  for (const button of document.querySelectorAll("[data-button]")) {
    button.disabled = !enabled[button.dataset.button];
    button.classList.toggle("default", button.dataset.button === defaultButton(shown.state));
  }
}

export function disableFrame() {
  for (const button of document.querySelectorAll("[data-button]")) button.disabled = true;
}
