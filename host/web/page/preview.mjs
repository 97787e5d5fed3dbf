// The preview's texts, kept by hash: the program sends the file shown whole, as the lines that
// changed since a text the page holds, or not at all when the page holds it already.

// The address that asks for the file at `path` (none: only the list), saying which text of it
// the page holds.
export function previewAddress(path, lastPreview, texts) {
  if (path === null) return "/api/preview";
  const known = lastPreview && lastPreview.files.find((file) => file.path === path);
  const have = known && texts.has(known.hash) ? `&have=${known.hash}` : "";
  return `/api/preview?file=${encodeURIComponent(path)}${have}`;
}

// `base` with the lines of the splice between its first `head` and its last `tail` lines.
export function applySplice(base, splice) {
  const lines = base.split("\n");
  return [...lines.slice(0, splice.head), ...splice.lines, ...lines.slice(lines.length - splice.tail)].join("\n");
}

// Takes the texts the preview brings into `texts` and forgets those of files it no longer has.
export function keepTexts(preview, texts) {
  for (const file of preview.files) {
    if (file.text !== undefined) texts.set(file.hash, file.text);
    if (file.splice !== undefined && texts.has(file.splice.from)) {
      texts.set(file.hash, applySplice(texts.get(file.splice.from), file.splice));
    }
  }
  const hashes = new Set(preview.files.map((file) => file.hash));
  for (const hash of [...texts.keys()]) {
    if (!hashes.has(hash)) texts.delete(hash);
  }
}

// The text of the file at `path` in the preview, or undefined while the page does not hold it.
export function textOf(preview, path, texts) {
  const file = preview.files.find((f) => f.path === path);
  return file ? texts.get(file.hash) : undefined;
}
