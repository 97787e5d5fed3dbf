// The state the page shows, and which version of it an action carries: the one the person saw
// when acting. Actions queued in the page keep their own; the page's own earlier answers do not
// make them stale, a change that came from elsewhere (another tab, a box the model opened) does.

// The state drawn last (null before the first), and how many of the states drawn the page's own
// actions did not bring.
export const shown = { state: null, foreignChanges: 0 };

// What the page knew when the person acted.
export function madeOn(state, foreignChanges) {
  return { version: state.version, foreign: foreignChanges };
}

// The version to send for an action made on `made`: the state as the page now shows it when
// only the page's own answers came in between, else the one the person saw, which the program
// refuses as stale.
export function versionToSend(made, shown, foreignChanges) {
  return made.foreign === foreignChanges ? shown.version : made.version;
}

// The frame's button that Enter presses in `state` (null before the first).
export function defaultButton(state) {
  return state && state.frame && state.frame.canGoNext ? "next" : "finish";
}
