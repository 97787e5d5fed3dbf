// The page's modules as the browser loads them: index.html starts page.mjs, and every module is
// reached from it by a relative import of a file in the page's folder, which the program embeds
// and serves whole (a module left out would fail to load, one no page imports is dead).
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { test } from "node:test";

const folder = new URL("../../../host/web/page/", import.meta.url);
const modules = readdirSync(folder).filter((name) => name.endsWith(".mjs")).sort();

function importsOf(name) {
  const text = readFileSync(new URL(name, folder), "utf8");
  return [...text.matchAll(/^import .* from "([^"]+)";$/gm)].map((match) => match[1]);
}

test("index.html starts page.mjs as a module, with no script of its own", () => {
  const html = readFileSync(new URL("index.html", folder), "utf8");
  assert.deepEqual([...html.matchAll(/<script[^>]*>/g)].map((match) => match[0]),
                   ['<script type="module" src="/page.mjs">']);
});

test("every module is imported from the page's folder and reached from page.mjs", () => {
  const reached = new Set(["page.mjs"]);
  for (const name of reached) {
    for (const specifier of importsOf(name)) {
      assert.match(specifier, /^\.\/[a-z]+\.mjs$/, `${name} imports ${specifier}`);
      const imported = specifier.slice(2);
      assert.ok(modules.includes(imported), `${name} imports ${specifier}, which is not in the page's folder`);
      reached.add(imported);
    }
  }
  assert.deepEqual([...reached].sort(), modules);
});
