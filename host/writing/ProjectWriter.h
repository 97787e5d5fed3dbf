// Writes an expanded project into its destination folder all at once: every file goes into a
// temporary folder beside the destination first and is moved into place only when all were
// written, so a failure leaves nothing behind.
#pragma once

#include <filesystem>
#include <vector>

#include "host/writing/GeneratedProject.h"

class ProjectWriter {
 public:
  // With force, an existing non-empty destination is accepted: the generated files replace
  // files of the same names and nothing else in it is touched.
  ProjectWriter(std::filesystem::path destination, bool force) : m_destination(std::move(destination)), m_bForce(force) {}

  // Throws HostError (input refused) when the destination cannot take the project: it is not
  // a folder, it is not empty (without force), or the folder it would go in does not exist.
  void CheckDestination() const;

  // Writes the project (and, in an existing destination, removes its removals) and returns the
  // paths of the files written. Throws HostError
  // (generation failed) and leaves the destination as it was when anything fails.
  std::vector<std::filesystem::path> Write(const GeneratedProject& project) const;

  const std::filesystem::path& Destination() const { return m_destination; }

 private:
  void MoveIntoExisting(const std::filesystem::path& staging, const GeneratedProject& project) const;

  std::filesystem::path m_destination;
  bool m_bForce;
};
