// The page's elements, found by their ids in index.html.
export function $(id) { return document.getElementById(id); }
