// A result that holds either a value or the message of what went wrong.
#pragma once

#include <string>
#include <utility>
#include <variant>

struct TemplateError {
  enum class Kind {
    Template,        // a fault of the template, or of the dictionary it was given
    LiteralTooLong,  // a value makes a Java string literal longer than javac takes
  };

  TemplateError(std::string text, Kind errorKind = Kind::Template, std::string errorKey = {})
      : message(std::move(text)), kind(errorKind), key(std::move(errorKey)) {}

  std::string message;
  Kind kind;
  std::string key;  // LiteralTooLong: the key whose value made the literal too long
};

template <class T>
class Expected {
 public:
  Expected(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
  Expected(TemplateError error) : m_state(std::in_place_index<1>, std::move(error)) {}

  bool HasValue() const { return m_state.index() == 0; }
  explicit operator bool() const { return HasValue(); }

  T& Value() { return std::get<0>(m_state); }
  const T& Value() const { return std::get<0>(m_state); }

  const std::string& ErrorMessage() const { return std::get<1>(m_state).message; }
  const TemplateError& Error() const { return std::get<1>(m_state); }
  TemplateError TakeError() { return std::move(std::get<1>(m_state)); }

 private:
  std::variant<T, TemplateError> m_state;
};
