// News from the program: a server-sent event stream, read with fetch so that the request carries
// the token. A new version makes the page fetch the state; the end is the final state.
import { answerOf, enqueue, request, send } from "./connection.mjs";
import { disableFrame, showNotice } from "./frame.mjs";
import { shown } from "./state.mjs";

// The whole events at the start of `buffer` (each ends in an empty line), and what is left of it.
export function takeEvents(buffer) {
  const events = [];
  let rest = buffer;
  for (let end = rest.indexOf("\n\n"); end >= 0; end = rest.indexOf("\n\n")) {
    events.push(rest.slice(0, end));
    rest = rest.slice(end + 2);
  }
  return { events, rest };
}

// An event's name ("message" unless it says) and its data, its data lines joined.
export function parseEvent(message) {
  let name = "message";
  let data = "";
  for (const line of message.split("\n")) {
    if (line.startsWith("event: ")) name = line.slice(7);
    else if (line.startsWith("data: ")) data += line.slice(6);
  }
  return { name, data };
}

// Listens until the stream ends; `draw` draws the states it brings.
export async function listen(draw) {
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
      const { events, rest } = takeEvents(buffer + value);
      buffer = rest;
      for (const event of events) ended = takeEvent(parseEvent(event), draw) || ended;
    }
  } catch (error) {
    // The program went away.
  }
  if (!ended && shown.state && shown.state.status === "running") {
    draw({ status: "failed", message: "The connection to tidewell was lost.", version: shown.state.version });
  }
}

// Acts on one event; says whether it was the end.
function takeEvent({ name, data }, draw) {
  if (name === "version") {
    const version = Number(data);
    if (shown.state && version > shown.state.version) {
      enqueue(async () => {
        if (version <= shown.state.version) return;
        const next = await request("GET", "/api/state");
        // What the person did before this is drawn was done on the state before it.
        ++shown.foreignChanges;
        draw(next);
      });
    }
  } else if (name === "end") {
    enqueue(async () => draw(JSON.parse(data)));
    return true;
  }
  return false;
}
