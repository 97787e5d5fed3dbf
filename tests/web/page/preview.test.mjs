// The preview's texts as the page keeps them.
import assert from "node:assert/strict";
import { test } from "node:test";

import { applySplice, keepTexts, previewAddress, textOf } from "../../../host/web/page/preview.mjs";

test("a splice puts its lines between the kept head and tail", () => {
  const cases = [
    ["a\nb\nc\n", { head: 1, tail: 2, lines: ["B"] }, "a\nB\nc\n"],
    ["a\nb", { head: 2, tail: 0, lines: [""] }, "a\nb\n"],
    ["x", { head: 0, tail: 0, lines: [""] }, ""],
    ["a\na\na", { head: 2, tail: 0, lines: [] }, "a\na"],
    ["a\nb\nc", { head: 0, tail: 1, lines: [] }, "c"],
  ];
  for (const [base, splice, expected] of cases) assert.equal(applySplice(base, splice), expected);
});

test("texts are kept by hash, rebuilt from splices, and forgotten with their files", () => {
  const texts = new Map();
  keepTexts({ files: [{ path: "A", hash: "1", text: "one\ntwo" }, { path: "B", hash: "2" }] }, texts);
  assert.deepEqual([...texts], [["1", "one\ntwo"]]);
  const next = { files: [{ path: "A", hash: "3", splice: { from: "1", head: 1, tail: 0, lines: ["2"] } }] };
  keepTexts(next, texts);
  assert.deepEqual([...texts], [["3", "one\n2"]]);
  assert.equal(textOf(next, "A", texts), "one\n2");
  assert.equal(textOf(next, "B", texts), undefined);
});

test("the page asks for the file shown and says which of its texts it holds", () => {
  const last = { files: [{ path: "Mäiler.java", hash: "1" }, { path: "B", hash: "2" }] };
  const texts = new Map([["1", "x"]]);
  assert.equal(previewAddress(null, last, texts), "/api/preview");
  assert.equal(previewAddress("Mäiler.java", last, texts), "/api/preview?file=M%C3%A4iler.java&have=1");
  assert.equal(previewAddress("B", last, texts), "/api/preview?file=B");
  assert.equal(previewAddress("B", null, texts), "/api/preview?file=B");
});
