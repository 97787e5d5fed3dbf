// The accessible names of a dialog's controls, found from the template's geometry: which label
// names a control, the columns of a table of fields, and the radio groups. Pure functions of the
// dialog's controls ({kind, text, x, y, cx, cy, group}), tested with node's own test runner.

const overlap = (a, size, b, otherSize) => a < b + otherSize && b < a + size;
const clean = (label) => label.text.replace(/&/g, "").trim();
const hasText = (control) => control.text.trim() !== "";

// The names of the controls without a text of their own, as [{index, name, caption, heading}]:
// an edit, a list, or a box without a text is named by the label on its left, and where that
// label heads a row of several controls (a table of fields) also by the heading above it. In the
// flowing form a table's cell other than an edit shows its column's name (`caption`, else
// null), and the column's heading (`heading`, the index of its label, else -1) goes.
export function controlNames(controls) {
  const labels = controls.filter((c) => c.kind === "static" && hasText(c));
  // A box or a button with a text of its own names an edit right of it ("Retry every [5] minutes").
  const texts = controls.filter((c) => ["static", "radio", "check"].includes(c.kind) && hasText(c));
  const unnamed = controls.map((control, index) => ({ control, index }))
    .filter(({ control }) => ["edit", "list"].includes(control.kind) ||
                             (["check", "radio"].includes(control.kind) && !hasText(control)));
  const rowOf = (c) => texts.filter((l) => l.x + l.cx <= c.x + 2 && overlap(l.y, l.cy, c.y, c.cy))
    .sort((a, b) => b.x + b.cx - (a.x + a.cx))[0];
  // A unit right after an edit ("minutes").
  const unitOf = (c) => labels.find((l) => l.x >= c.x + c.cx && l.x <= c.x + c.cx + 6 && overlap(l.y, l.cy, c.y, c.cy));
  const columnOf = (c) => labels.filter((l) => l.y + l.cy <= c.y + 2 && overlap(l.x, l.cx, c.x, c.cx))
    .sort((a, b) => b.y - a.y)[0];
  return unnamed.map(({ control, index }) => {
    const row = rowOf(control);
    const table = row !== undefined && unnamed.filter((other) => rowOf(other.control) === row).length > 1;
    const parts = row ? [row, table ? columnOf(control) : unitOf(control)] : [columnOf(control)];
    const column = table ? columnOf(control) : undefined;
    return {
      index,
      name: parts.filter(Boolean).map(clean).join(", "),
      caption: column && control.kind !== "edit" ? clean(column) : null,
      heading: column ? controls.indexOf(column) : -1,
    };
  });
}

// The radio groups, as [{members: [index], name}]: each run of radio buttons in a group of the
// template, named by the group box around its first button, else by the text above it, else by
// that button's own text.
export function radioGroups(controls) {
  const texts = controls.filter((c) => c.kind === "static" && hasText(c));
  const groups = [];
  controls.forEach((first, index) => {
    if (first.kind !== "radio" || (!first.group && index > 0 && controls[index - 1].kind === "radio")) return;
    const members = [];
    for (let at = index; at < controls.length && controls[at].kind === "radio" && (at === index || !controls[at].group); ++at) {
      members.push(at);
    }
    const box = controls.slice(0, index).reverse().find((c) => c.kind === "group" && hasText(c) &&
      c.x <= first.x && c.y <= first.y && first.x < c.x + c.cx && first.y < c.y + c.cy);
    const above = texts.filter((t) => t.y + t.cy <= first.y + 2 && t.x < first.x + first.cx && first.x < t.x + t.cx + 40)
      .sort((a, b) => b.y - a.y)[0];
    groups.push({ members, name: clean(box || above || first) });
  });
  return groups;
}
