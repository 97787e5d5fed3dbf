// The syntax tree of a parsed template: its nodes in the order of the template, the nodes of a
// block right after the node that opens it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Failure.h"
#include "host/template/JavaStringText.h"

struct TemplateSyntax {
  enum class NodeKind : std::uint8_t { Text, Insert, InsertLiteral, If, Loop };

  // Text: the text at [first, first + count) of the template. Insert: the key names[first].
  // InsertLiteral: the key names[first] inside a literal of constants[count]. If: the
  // keys names[conditions[first .. first + count)], any of which chooses the first branch, and
  // blocks[block]. Loop: the count key names[first] and blocks[block].
  struct Node {
    std::uint32_t at;  // where in the template the node's text, insertion or directive starts
    std::uint32_t first;
    std::uint32_t count;
    std::uint32_t block;
    NodeKind kind;
  };

  // The nodes of a block: an $$IF's first branch runs from the node after it to elseNode, its
  // $$ELSE branch from there to end (elseNode is end without one); a loop's body runs from the
  // node after it to end.
  struct Block {
    std::uint32_t elseNode;
    std::uint32_t end;
    std::uint32_t closeAt;  // where the $$ELSE (an $$IF that has one) or the $$ENDLOOP starts
  };

  // The string constant that javac makes of the concatenation a literal with insertions stands
  // in: the node of its first insertion, and the length of the template's own text of it.
  struct StringConstant {
    std::uint32_t firstNode;
    JavaStringLength text;
    bool bFolded;  // a constant expression: every operand is a string literal
    bool bJoined;  // more than one literal, or other operands
  };

  // The line of the template that holds the offset at, from 1.
  std::uint32_t LineAt(std::uint32_t at) const;
  // "NAME:LINE: message" for the line that holds the offset at.
  Failure ErrorAt(std::uint32_t at, std::string_view message) const;
  Failure ErrorAtLine(std::uint32_t line, std::string_view message) const;

  std::string name;
  std::string_view text;  // the template, which must outlive the tree
  std::vector<Node> nodes;
  std::vector<Block> blocks;
  std::vector<std::string_view> names;  // every key name of the template, once
  std::vector<std::uint32_t> conditions;  // indices into names
  std::vector<StringConstant> constants;
};

// 'text', quoted for a message.
std::string Quoted(std::string_view text);
