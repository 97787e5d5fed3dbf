// The retry interval's minutes as step 3 takes them and the answers check them: one rule for both.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// The generated source takes the minutes as an int literal (the sender sleeps in long
// milliseconds), so the largest int is the most it can take.
inline constexpr std::string_view kMaxRetryMinutes = "2147483647";

struct RetryMinutes {
  enum class Fault { None, NotWhole, LeadingZero, TooMany };

  Fault fault = Fault::None;
  // The minutes as the generated source takes them: digits without a sign or a leading zero. With
  // a leading zero, the same minutes without it, for the message.
  std::string digits;
};

// Reads typed minutes as step 2 reads its count: blanks around them and a '+' before them are
// allowed (" 5" and "+5" are 5); a leading zero is not, since a Java literal would read 05 as an
// octal number and refuse 08.
inline RetryMinutes ReadRetryMinutes(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return {RetryMinutes::Fault::NotWhole, {}};
  }
  const std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
  const std::string digits(text.substr(first));
  if (first > 0) return {RetryMinutes::Fault::LeadingZero, digits};
  const bool tooMany = digits.size() > kMaxRetryMinutes.size() ||
                       (digits.size() == kMaxRetryMinutes.size() && digits > kMaxRetryMinutes);
  if (tooMany) return {RetryMinutes::Fault::TooMany, digits};
  return {RetryMinutes::Fault::None, digits};
}
