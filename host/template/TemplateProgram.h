// A template parsed once into a flat program of text, insertions, conditions and loops, which
// is then rendered against a dictionary in one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/template/Expected.h"
#include "host/template/TemplateDictionary.h"

class TemplateProgram {
 public:
  // The program refers into text, which must outlive it. With javaLiterals, insertions that
  // stand inside a Java string literal are written as string-literal text.
  static Expected<TemplateProgram> Parse(std::string_view templateName, std::string_view text,
                                         bool javaLiterals);

  // Largest loop count accepted.
  static constexpr unsigned kMaxLoopCount = 1000;
  // Largest output produced; a template and values that would give more are refused.
  static constexpr std::size_t kMaxOutputBytes = std::size_t{128} << 20;
  // Largest string constant javac takes, in modified UTF-8; a literal whose text and values
  // give more is refused as TemplateError::Kind::LiteralTooLong.
  static constexpr std::size_t kMaxJavaLiteralBytes = 65535;

  // With lineOrigins, also gives for each line of the output the template line it came from.
  Expected<std::string> Render(const TemplateDictionary& dictionary,
                               std::vector<std::uint32_t>* lineOrigins = nullptr) const;

 private:
  enum class OpKind : std::uint8_t { Text, Insert, InsertLiteral, If, Else, LoopBegin, LoopEnd };

  // Text: the text at [first, first + count) of the template. Insert*: the name m_names[first];
  // InsertLiteral: in the literal m_literals[count].
  // If: the names m_conditions[first .. first + count) and, when none is present, the op to go
  // on with in target. Else: the op after the block. LoopBegin: the count key m_names[first]
  // and the op after the loop. LoopEnd: the first op of the body.
  struct Op {
    std::uint32_t at;  // where in the template the op's text, insertion or directive starts
    std::uint32_t target;
    std::uint32_t first;
    std::uint32_t count;
    OpKind kind;
  };

  // A string literal that holds insertions: the op of its first insertion and the length in
  // modified UTF-8 of its own text.
  struct Literal {
    std::uint32_t firstOp;
    std::size_t textBytes;
  };

  class Parser;

  // The line of the template that holds the offset at.
  std::uint32_t LineAt(std::uint32_t at) const;
  TemplateError ErrorAt(std::uint32_t line, std::string_view message) const;

  std::string m_strName;
  std::string_view m_strText;
  std::vector<Op> m_ops;
  std::vector<std::string_view> m_names;  // every key name of the template, once
  std::vector<std::uint32_t> m_conditions;  // indices into m_names
  std::vector<Literal> m_literals;
};
