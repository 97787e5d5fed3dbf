// A result that holds either a value or the message of what went wrong.
#pragma once

#include <string>
#include <utility>
#include <variant>

struct TemplateError {
  std::string message;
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
  TemplateError TakeError() { return std::move(std::get<1>(m_state)); }

 private:
  std::variant<T, TemplateError> m_state;
};
