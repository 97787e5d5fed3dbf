// The journal of a run that moves files into an existing folder, written into its staging
// folder and made durable before the first move, so that the next run into that folder can tell,
// after a crash at any instant, which moves were made, and finish the run or roll it back:
//   tidewell journal 1
//   exchange HASH PATH   the staged file project/PATH swaps places with PATH; HASH (16 hex
//                        digits) is that of the staged file's bytes, so PATH holding it is made
//   create PATH          the staged project/PATH (a file or a whole folder) moves in at PATH
//   remove N PATH        PATH moves aside to removed-N in the staging folder
//   after git-index      the run enters conflicts in git's index once every move is made
//   end COUNT            the number of moves: a journal without it was never made durable
// Paths are relative to the project, '/'-separated, and checked as CheckedProjectPath checks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct JournalMove {
  enum class Kind { Exchange, Create, Remove };
  Kind kind;
  std::string path;          // relative to the project
  std::uint64_t hash = 0;    // Exchange: JournalHash of the staged file
  std::size_t aside = 0;     // Remove: the number of its name in the staging folder
};

struct MoveJournal {
  static constexpr const char* kName = "journal";
  static constexpr const char* kAfterGitIndex = "git-index";

  std::vector<JournalMove> moves;
  bool gitIndexAfter = false;  // the run enters conflicts in git's index after its moves
  bool complete = false;       // read back: it ends with its count

  std::string Text() const;
  // Reads a journal back; throws HostError (input refused, naming `shown` and the line) for one
  // that is not a journal or names a path outside the project. A journal cut short is read as
  // incomplete.
  static MoveJournal Read(std::string_view text, const std::string& shown);
};

// The name a removed file is moved aside to in the staging folder.
std::string AsideName(std::size_t number);
// The hash by which a journal knows a staged file's bytes (FNV-1a, 64 bits).
std::uint64_t JournalHash(std::string_view bytes);
