// Refusing requests that could be read two ways.
#include "host/web/StrictRequest.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace http = boost::beast::http;

namespace StrictRequest {

namespace {

// Judges a parsed request head and answers with the first rule it breaks, or with nothing when it
// breaks none. Check walks the fields once, refusing a malformed length or coding on the spot and
// counting the rest, then weighs the counts, the method and the body in that order. Since
// malformed values are met first, 70 fields with one bad Content-Length get 400, not 431.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A sign, a space or a list fails: "+5" and "5, 5" are refused, and so is an empty value. The size
// of the number is not looked at.
bool PlainDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<Refusal> Check(const http::request_header<>& head, bool hasBody) {
  if (head.version() != 11 && head.version() != 10) return Refusal{505, "only HTTP/1.1 and 1.0 are served"};
  std::size_t fields = 0, hosts = 0, lengths = 0, codings = 0;
  for (const auto& field : head) {
    ++fields;
    // A name is a token: the parser already refuses a space or a colon in it.
    const std::string_view name(field.name_string().data(), field.name_string().size());
    const std::string_view value(field.value().data(), field.value().size());
    if (SameLetters(name, "Host")) ++hosts;
    if (SameLetters(name, "Content-Length")) {
      ++lengths;
      if (!PlainDigits(value)) return Refusal{400, "Content-Length must be plain digits"};
    }
    if (SameLetters(name, "Transfer-Encoding")) {
      ++codings;
      if (!SameLetters(value, "chunked")) return Refusal{400, "the only transfer coding taken is chunked"};
    }
  }
  if (fields > kMaxFields) return Refusal{431, "too many header fields"};
  if (hosts != 1) return Refusal{400, "a request needs exactly one Host"};
  // Two equal lengths are refused like two different ones, so nothing has to choose which copy
  // counts.
  if (lengths > 1 || codings > 1 || (lengths == 1 && codings == 1)) {
    return Refusal{400, "the body's length is given more than once"};
  }
  const http::verb method = head.method();
  if (method != http::verb::get && method != http::verb::head && method != http::verb::post) {
    return Refusal{405, "only GET, HEAD and POST are served"};
  }
  if (method != http::verb::post && hasBody) return Refusal{400, "a GET or HEAD request has no body"};
  return std::nullopt;
}

}  // namespace StrictRequest
