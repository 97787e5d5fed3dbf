// The value of one name in a request's query (`file=Mailer.java&have=…`), percent-decoded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The first value of `name`, or none when it is missing or badly escaped.
std::optional<std::string> QueryValue(std::string_view query, std::string_view name);
