// Splits a template into tokens: runs of ordinary text, insertions ($$KEY$$) and directive
// lines. A line that starts with "$$" is a directive when it holds no other "$$"; one that
// starts with "$$//" is a comment and gives no token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct TemplateToken {
  enum class Kind : std::uint8_t {
    Text,
    Insertion,
    If,
    Else,
    EndIf,
    BeginLoop,
    EndLoop,
    MalformedDirective,  // a known directive word in a wrong form
    UnknownDirective,
    UnpairedMark,  // a "$$" with no other on its line
    InvalidKey,    // a "$$" whose next "$$" on the line does not close a key name
    End,
  };

  Kind kind;
  std::uint32_t at;  // where in the template the token starts
  // Text: the text. Insertion, InvalidKey: the key. A directive: the directive line without its
  // line end.
  std::string_view text;
  // If: the condition; BeginLoop: the count key.
  std::string_view argument = {};
  std::size_t keyHash = 0;  // Insertion: KeyNameHash(text)
};

class TemplateLexer {
 public:
  explicit TemplateLexer(std::string_view text) : m_text(text) {}

  TemplateToken Next();

  // The column, from 1, of the offset at on its line.
  std::size_t ColumnAt(std::size_t at) const;

 private:
  TemplateToken Directive(std::size_t mark, std::size_t lineEnd);
  TemplateToken Insertion(std::size_t mark);
  TemplateToken BadInsertion(std::size_t mark) const;

  std::string_view m_text;
  std::size_t m_position = 0;  // where the text not yet split starts
  std::size_t m_mark = kNotSought;  // the next "$$" at or after m_position, once sought

  static constexpr std::size_t kNotSought = std::string_view::npos - 1;
};

// The position of the next "$$" at or after from, or npos.
std::size_t FindMark(std::string_view text, std::size_t from);
