// The state's rules: the version an action carries, and the frame's default button.
import assert from "node:assert/strict";
import { test } from "node:test";

import { defaultButton, madeOn, versionToSend } from "../../../host/web/page/state.mjs";

test("an action carries the version the person saw, unless only the page's own answers came since", () => {
  const made = madeOn({ version: 7 }, 2);
  // The page's own earlier action answered: the state moved on, the action is still the person's.
  assert.equal(versionToSend(made, { version: 9 }, 2), 9);
  // Another tab's change was drawn meanwhile: the action goes with what the person saw.
  assert.equal(versionToSend(made, { version: 12 }, 3), 7);
});

test("Enter presses Next where the step can go on, else Finish", () => {
  assert.equal(defaultButton({ frame: { canGoNext: true } }), "next");
  assert.equal(defaultButton({ frame: { canGoNext: false } }), "finish");
  assert.equal(defaultButton(null), "finish");
});
