// What the web pages' server refuses in a request's head that Beast's parser lets through: every
// request whose framing or target could be read two ways, and heads beyond the caps.
#pragma once

// Asio needs <utility> before it under GCC 12 in C++20.
#include <utility>

#include <boost/beast/http/fields.hpp>
#include <boost/beast/http/message.hpp>

#include <cstddef>
#include <optional>
#include <string>

namespace StrictRequest {

inline constexpr std::size_t kMaxHeadBytes = 8 * 1024;
inline constexpr std::size_t kMaxFields = 64;

struct Refusal {
  unsigned status;  // 400, 405, 431, 505
  std::string reason;
};

// The refusal of a request whose head is `head`, or none: anything but exactly one Host, a
// Content-Length that is not plain digits or comes twice, a Transfer-Encoding that is not
// exactly "chunked" or comes with a Content-Length, a body on GET or HEAD, more than kMaxFields
// fields, a method the server has no use for, a version other than HTTP/1.0 and 1.1.
std::optional<Refusal> Check(const boost::beast::http::request_header<>& head, bool hasBody);

}  // namespace StrictRequest
