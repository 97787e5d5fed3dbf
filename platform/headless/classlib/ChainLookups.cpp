// Look-ups through the resource chain: the first module that has the resource wins.
#include "platform/classlib/Resources.h"

namespace {
// The first resource that `find` gives for a module of the chain, in order of entry.
template <class Find>
auto FirstInChain(Find find) -> decltype(find(HINSTANCE{})) {
  // The chain comes back as a vector of handles by value, in order of entry, so an earlier module
  // hides a later one's resource with the same id or name.
  for (HINSTANCE module : AfxGetResourceChain()) {
    if (auto* found = find(module)) return found;
  }
  return nullptr;
}

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t c) {
  // Each branch takes the shortest encoding that holds the code point. U+00E9 takes two bytes:
  // 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
  if (c < 0x80) {
    out += char(c);
    return;
  }
  if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
    return;
  }
  if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
    return;
  }
  out += char(0xF0 | (c >> 18));
  out += char(0x80 | ((c >> 12) & 0x3F));
  out += char(0x80 | ((c >> 6) & 0x3F));
  out += char(0x80 | (c & 0x3F));
}

// String-table texts are 16-bit characters; a lone surrogate becomes U+FFFD.
std::string NarrowText(std::u16string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // High and low surrogates carry a code point only as a pair in that order, so a low one met
    // here has no partner and is replaced.
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (!high && !low) {
      AppendUtf8(out, unit);
      continue;
    }
    // The bounds test comes before text[i + 1] is read, so a high surrogate at the very end counts
    // as unpaired.
    const bool paired = high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (!paired) {
      AppendUtf8(out, kReplacement);
      continue;
    }
    // Each half supplies ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
    // Steps over the low half, which would otherwise be seen as a lone surrogate on the next turn.
    ++i;
  }
  return out;
}
}  // namespace

const DialogTemplate* AfxFindDialogTemplate(int id) {
  return FirstInChain([id](HINSTANCE h) { return FindDialogTemplate(h, id); });
}

BOOL AfxLoadString(UINT id, std::string& text) {
  const StringTableEntry* entry = FirstInChain([id](HINSTANCE h) { return FindStringTableEntry(h, id); });
  // On failure the caller's text keeps its old value.
  if (entry == nullptr) return FALSE;
  text = NarrowText(entry->text);
  return TRUE;
}

const RawResource* AfxFindRawResource(std::string_view type, std::string_view name) {
  return FirstInChain([&](HINSTANCE h) { return FindRawResource(h, type, name); });
}

std::optional<std::string_view> AfxFindResourceBytes(std::string_view type, std::string_view name) {
  const RawResource* resource = AfxFindRawResource(type, name);
  // A resource that exists but has no bytes gives an empty view, not nullopt. The view points at
  // the resource's own data, without a copy.
  if (resource == nullptr) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(resource->data.data()), resource->data.size());
}
