// The page's own events: the frame's buttons, the keys of the dialog and the frame, and the
// window's size.
import { askCancel, boxButtonLabels, boxOpen, pressBoxButton } from "./boxes.mjs";
import { act } from "./connection.mjs";
import { dialogShown } from "./controls.mjs";
import { $ } from "./dom.mjs";
import { altButton, escapeButton } from "./keys.mjs";
import { fitDialog } from "./layout.mjs";
import { defaultButton, shown } from "./state.mjs";

function pageKey(event) {
  if (!shown.state || shown.state.status !== "running") return;
  if (boxOpen()) {
    if (event.key === "Escape") {
      const label = escapeButton(boxButtonLabels());
      if (label) pressBoxButton(label);
      event.preventDefault();
    }
    return;
  }
  if (event.altKey) {
    const button = altButton(event.key);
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
    act(defaultButton(shown.state));
  }
}

// Listens to the page's buttons, keys and size.
export function listenToPage() {
  window.addEventListener("resize", () => fitDialog(dialogShown()));
  document.addEventListener("keydown", pageKey);
  for (const button of document.querySelectorAll("[data-button]")) {
    button.addEventListener("click", () => (button.dataset.button === "cancel" ? askCancel() : act(button.dataset.button)));
  }
}
