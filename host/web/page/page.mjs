// The wizard's page: draws the state the program sends and turns every click and key into one
// action in the script language, sent one at a time.
import { drawBox, drawFinal } from "./boxes.mjs";
import { connect, enqueue, request, send, takeToken } from "./connection.mjs";
import { drawDialog, elementOf, focusInDialog } from "./controls.mjs";
import { listenToPage } from "./events.mjs";
import { disableFrame, drawFrame, showNotice } from "./frame.mjs";
import { listen } from "./news.mjs";
import { wantPreview } from "./preview.mjs";
import { shown } from "./state.mjs";

const HEARTBEAT_MS = 60 * 1000;
const NO_TOKEN = "This page has no token, so it cannot act for you. Open the address tidewell printed on the " +
                 "terminal (it ends in #token=...), or close this page.";

function draw(next) {
  if (shown.state && shown.state.status !== "running") return;
  shown.state = next;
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

const token = takeToken();
listenToPage();
if (!token) {
  // No request could act: say what to do instead of a dialog that looks alive.
  document.body.dataset.status = "no-token";
  document.body.dataset.busy = "0";
  disableFrame();
  showNotice(NO_TOKEN);
} else {
  connect(token, draw);
  setInterval(() => send("POST", "/api/heartbeat").catch(() => {}), HEARTBEAT_MS);
  enqueue(async () => {
    draw(await request("GET", "/api/state"));
    listen(draw);
  });
}
