// The program's server-sent events as the page reads them.
import assert from "node:assert/strict";
import { test } from "node:test";

import { parseEvent, takeEvents } from "../../../host/web/page/news.mjs";

test("the stream is cut into whole events, keeping what has not ended yet", () => {
  assert.deepEqual(takeEvents("event: version\ndata: 3\n\n: still here\n\nevent: end\ndata: {"),
                   { events: ["event: version\ndata: 3", ": still here"], rest: "event: end\ndata: {" });
  assert.deepEqual(takeEvents("data: 1"), { events: [], rest: "data: 1" });
});

test("an event has its name, else 'message', and its data lines joined", () => {
  assert.deepEqual(parseEvent("event: version\ndata: 3"), { name: "version", data: "3" });
  assert.deepEqual(parseEvent("event: end\ndata: {\"status\":\ndata: \"done\"}"), { name: "end", data: '{"status":"done"}' });
  assert.deepEqual(parseEvent(": still here"), { name: "message", data: "" });
});
