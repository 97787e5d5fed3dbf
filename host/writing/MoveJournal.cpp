// Writing and reading the journal of a run's moves.
#include "host/writing/MoveJournal.h"

#include <charconv>

#include "host/base/HostError.h"
#include "host/writing/ProjectPath.h"

namespace {

// Turns the moves of a run into lines of text and back. Text writes the header, one line per move
// in order, the git index step if there is one, and last the count of moves. Read goes through the
// same lines one by one and sets `complete` only at an end line whose count agrees. The path comes
// last on its line, so it may hold spaces.
constexpr std::string_view kHeader = "tidewell journal 1";

std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the right, the lowest four bits first, so 0x1f becomes fourteen zeros and "1f".
  for (std::size_t i = 16; i-- > 0; value >>= 4) text[i] = kDigits[value & 0xf];
  return text;
}

// The next space-separated word of `line`, taken off it.
std::string_view TakeWord(std::string_view& line) {
  const std::size_t space = line.find(' ');
  const std::string_view word = line.substr(0, space);
  // Only the one space goes: what is left keeps its own spaces, and is empty when there was no
  // further word.
  line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  return word;
}

template <class Number>
bool ReadNumber(std::string_view word, Number& value, int base = 10) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  // from_chars stops without an error at the first character it cannot use, so "12x" is refused
  // only because the end must be reached.
  return error == std::errc() && end == word.data() + word.size() && !word.empty();
}

}  // namespace

std::string AsideName(std::size_t number) { return "removed-" + std::to_string(number); }

std::uint64_t JournalHash(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    // Where char is signed, a byte from 0x80 up would otherwise extend its sign into the upper
    // bits and change the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string MoveJournal::Text() const {
  std::string text = std::string(kHeader) + "\n";
  for (const JournalMove& move : moves) {
    switch (move.kind) {
      case JournalMove::Kind::Exchange: text += "exchange " + Hex(move.hash) + " " + move.path + "\n"; break;
      case JournalMove::Kind::Create: text += "create " + move.path + "\n"; break;
      case JournalMove::Kind::Remove: text += "remove " + std::to_string(move.aside) + " " + move.path + "\n"; break;
    }
  }
  if (gitIndexAfter) text += std::string("after ") + kAfterGitIndex + "\n";
  // Counts moves only: two moves and the git index step still end with "end 2".
  return text + "end " + std::to_string(moves.size()) + "\n";
}

MoveJournal MoveJournal::Read(std::string_view text, const std::string& shown) {
  MoveJournal journal;
  int lineNumber = 0;
  // Always throws, so the code after a call can rely on the condition having held.
  const auto refuse = [&](const std::string& why) {
    Failure failure(ExitStatus::InputRefused, shown + ":" + std::to_string(lineNumber) + ": " + why);
    failure.file = shown;
    failure.line = lineNumber;
    failure.located = true;
    throw HostError(failure);
  };
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t newline = text.find('\n', at);
    if (newline == std::string_view::npos) break;  // a last line cut short: never made durable
    std::string_view line = text.substr(at, newline - at);
    at = newline + 1;
    ++lineNumber;
    if (journal.complete) refuse("the journal goes on after its end");
    if (lineNumber == 1) {
      if (line != kHeader) refuse("not a tidewell journal");
      continue;
    }
    const std::string_view word = TakeWord(line);
    // Starts as Create, so the word "create" needs no branch below.
    JournalMove move{JournalMove::Kind::Create, {}};
    if (word == "end") {
      std::size_t count = 0;
      if (!ReadNumber(line, count) || count != journal.moves.size()) refuse("the count of moves does not match");
      journal.complete = true;
      continue;
    }
    if (word == "after") {
      if (line != kAfterGitIndex) refuse("unknown step after the moves");
      journal.gitIndexAfter = true;
      continue;
    }
    if (word == "exchange") {
      move.kind = JournalMove::Kind::Exchange;
      // TakeWord shortens `line` as it reads, which leaves just the path for the check below.
      if (!ReadNumber(TakeWord(line), move.hash, 16)) refuse("the hash is not 16 hex digits");
    } else if (word == "remove") {
      move.kind = JournalMove::Kind::Remove;
      if (!ReadNumber(TakeWord(line), move.aside)) refuse("the number of the removed file is not a number");
    } else if (word != "create") {
      refuse("unknown move");
    }
    CheckedProjectPath(line, shown, lineNumber).ValueOrThrow();
    move.path = std::string(line);
    journal.moves.push_back(std::move(move));
  }
  return journal;
}
