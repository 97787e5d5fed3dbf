// Talking to the program: the token, the requests, and every click and key as one action in the
// script language, sent one at a time.
import { showNotice } from "./frame.mjs";
import { madeOn, shown, versionToSend } from "./state.mjs";

const TOKEN_HEADER = "X-Tidewell-Token";
const TOKEN_KEY = "tidewell-token";

let token = "";
let drawState = null;  // draws a state the program answered with
let queue = Promise.resolve();
let busy = 0;  // requests queued or under way
export const pendingTexts = new Map();  // edit id -> text not yet sent

// The token comes in the address's fragment, which no server sees, and stays with this tab.
export function takeToken() {
  const match = /^#token=([0-9a-f]+)$/.exec(location.hash);
  if (match) {
    sessionStorage.setItem(TOKEN_KEY, match[1]);
    history.replaceState(null, "", location.pathname);
  }
  return sessionStorage.getItem(TOKEN_KEY) || "";
}

// Requests go out with `pageToken`, and the states they bring are drawn by `draw`.
export function connect(pageToken, draw) {
  token = pageToken;
  drawState = draw;
}

export function send(method, path, body) {
  const headers = { [TOKEN_HEADER]: token };
  if (body !== undefined) headers["Content-Type"] = "application/json";
  return fetch(path, {
    method,
    credentials: "omit",
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
}

export async function request(method, path, body) {
  const response = await send(method, path, body);
  if (response.status === 204) return null;
  const answer = await answerOf(response);
  // An action on a state this page no longer showed: the answer is the state as it is now.
  if (response.status === 409 && answer.status) {
    ++shown.foreignChanges;
    drawState(answer);
    throw new Error("The wizard had changed meanwhile, so that action was not taken; the page shows it as it is now.");
  }
  if (!response.ok) throw new Error(answer.error || `${response.status}`);
  return answer;
}

// The answer's JSON, or what the program said in plain text.
export async function answerOf(response) {
  const text = await response.text();
  try {
    return JSON.parse(text);
  } catch (error) {
    return { error: text.trim() || `${response.status} ${response.statusText}` };
  }
}

// Every request waits for the one before: the model takes one action at a time.
export function enqueue(job) {
  document.body.dataset.busy = String(++busy);
  queue = queue.then(job).catch((error) => showNotice(error.message)).finally(() => {
    document.body.dataset.busy = String(--busy);
  });
  return queue;
}

// An action carries the version of the state the person saw when acting.
function post(action, made) {
  return request("POST", "/api/action", { action, version: versionToSend(made, shown.state, shown.foreignChanges) });
}

export function act(action) {
  const made = madeOn(shown.state, shown.foreignChanges);
  enqueue(async () => {
    if (shown.state.status !== "running") return;
    const started = performance.now();
    drawState(await post(action, made));
    document.body.dataset.roundTrip = (performance.now() - started).toFixed(2);
  });
}

// `text` as a quoted operand of the script language.
export function quoted(text) {
  return '"' + text.replace(/\\/g, "\\\\").replace(/"/g, '\\"').replace(/\n/g, "\\n").replace(/\t/g, "\\t") + '"';
}

// An edit's text goes out when it changes, before anything clicked after it.
// It carries the version the person saw at the first keystroke not yet sent.
export function textChanged(id, text) {
  const made = pendingTexts.has(id) ? pendingTexts.get(id).made : madeOn(shown.state, shown.foreignChanges);
  pendingTexts.set(id, { text, made });
  enqueue(async () => {
    if (!pendingTexts.has(id)) return;
    const { text: value, made: madeAt } = pendingTexts.get(id);
    pendingTexts.delete(id);
    if (shown.state.status !== "running") return;
    drawState(await post(`text ${id} ${quoted(value)}`, madeAt));
  });
}
