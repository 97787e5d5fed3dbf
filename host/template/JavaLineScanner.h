// Follows Java source text far enough to tell whether a point of it lies inside a string
// literal, and which string concatenation that literal stands in. Literals, character literals
// and line comments end with their line; only a block comment goes on from one line to the next.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string_view>
#include <vector>

class JavaLineScanner {
 public:
  // A concatenation: the operands joined by '+' at one depth of parentheses, from one ';', ','
  // or '=' to the next. javac joins its string literals, and stands in one
  // character (U+0001) for each other operand, into one string constant.
  struct Concatenation {
    std::uint32_t constant;  // what ConstantOfLiteral gave for it
    // A concatenation in parentheses is part of the one around it: that one's constant, else
    // its own.
    std::uint32_t partOf;
    std::uint32_t otherOperands;  // operands that are not string literals (at most)
    // Where the text of each of its literals starts: Literals()[firstLiteral ..] (count of them).
    std::uint32_t firstLiteral;
    std::uint32_t literalCount;
  };

  explicit JavaLineScanner(std::string_view text) : m_pTextEnd(text.data() + text.size()) {}

  // Feeds the next piece of the text, line ends included.
  void Feed(std::string_view piece);

  bool InStringLiteral() const { return m_state == State::String; }
  // True right after a backslash inside a literal, where the next character is escaped.
  bool AfterEscape() const { return m_bEscape; }
  // The number of the string constant of the open literal's concatenation, from 0 in the order
  // they are asked for; the concatenation is then among Finish's.
  std::uint32_t ConstantOfLiteral();
  // The concatenations that ConstantOfLiteral numbered, as they end.
  const std::vector<Concatenation>& Ended() const { return m_tagged; }
  const std::vector<const char*>& Literals() const { return m_taggedLiterals; }
  // Ends the text, and so every concatenation.
  void Finish();

 private:
  enum class State { Code, String, Char, LineComment, BlockComment };

  static constexpr std::uint32_t kNoConstant = UINT32_MAX;

  struct OpenConcatenation {
    std::uint32_t pluses = 0;
    std::uint32_t literals = 0;
    std::size_t firstLiteral = 0;  // its literals are m_literals[firstLiteral ..]
    std::uint32_t constant = kNoConstant;
    bool bGrouping = false;  // it stands in parentheses that group, not in a call's or index's
    bool bBroken = false;  // the parentheses hold more than one concatenation
  };

  // Each consumes text from `at` in its state and returns where it stopped: at the end, or
  // just after the byte that changed the state.
  const char* ScanCode(const char* at, const char* end);
  const char* ScanQuoted(const char* at, const char* end);
  const char* ScanBlockComment(const char* at, const char* end);
  // Takes the byte of code at `at` that may change the state or a concatenation; where the
  // text goes on in the new state, or nullptr when it stays code.
  const char* CodeStop(const char* at, const char* pieceStart, const char* end);
  // What a byte of code does to the concatenations.
  void OpenLiteral(const char* text);
  // at is just after the '('.
  void OpenDepth(const char* at, const char* pieceStart);
  void CloseDepth();
  void Break();
  void CloseConcatenation();

  const char* m_pTextEnd;
  State m_state = State::Code;
  bool m_bEscape = false;
  // The piece before ended in '/' (code) or '*' (block comment), which the next piece may
  // complete to "//", "/*" or "*/".
  bool m_bPendingHalf = false;
  std::uint32_t m_nConstants = 0;
  std::vector<OpenConcatenation> m_open = std::vector<OpenConcatenation>(1);  // one a depth, innermost last
  std::vector<const char*> m_literals;  // the literals of the open concatenations, outermost first
  std::vector<Concatenation> m_tagged;
  std::vector<const char*> m_taggedLiterals;
};
