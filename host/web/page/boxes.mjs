// The boxes over the frame: the model's boxes, the confirmation, the page's own question before
// Cancel, and the run's end.
import { act } from "./connection.mjs";
import { focusInDialog } from "./controls.mjs";
import { $ } from "./dom.mjs";
import { disableFrame } from "./frame.mjs";
import { placeBox } from "./layout.mjs";
import { shown } from "./state.mjs";

const ENDED = "tidewell has ended; you can close this page.";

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

// Whether a box is open.
export function boxOpen() {
  return !$("overlay").hidden;
}

// The texts of the open box's buttons.
export function boxButtonLabels() {
  return [...document.querySelectorAll("#box-buttons [data-box-button]")].map((b) => b.dataset.boxButton);
}

// Presses the open box's button `label`, if it has one.
export function pressBoxButton(label) {
  const button = document.querySelector(`#box-buttons [data-box-button="${label}"]`);
  if (button) button.click();
}

// Draws the state's box, else its confirmation, else the page's question; with none, closes the
// box and says whether one was open.
export function drawBox(box, confirmation) {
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
export function askCancel() {
  const { text, buttons } = shown.state.cancelQuestion;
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

export function drawFinal(final) {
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
