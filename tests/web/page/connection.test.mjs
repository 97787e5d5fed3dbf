// The actions the page sends, in the script language.
import assert from "node:assert/strict";
import { test } from "node:test";

import { quoted } from "../../../host/web/page/connection.mjs";

test("an edit's text is sent as a quoted operand, its quotes, backslashes, line breaks and tabs escaped", () => {
  const cases = [
    ["", '""'],
    ["Mäiler", '"Mäiler"'],
    ['say "hi"', '"say \\"hi\\""'],
    ["C:\\mail\\", '"C:\\\\mail\\\\"'],
    ["a\nb\tc", '"a\\nb\\tc"'],
    ['\\"', '"\\\\\\""'],
  ];
  for (const [text, operand] of cases) assert.equal(quoted(text), operand);
});
