// Writing a project through a temporary folder beside its destination.
#include "host/writing/ProjectWriter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "host/frame/HostError.h"
#include "host/writing/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& message) { throw HostError(ExitStatus::GenerationFailed, message); }

fs::path ParentOf(const fs::path& destination) {
  const fs::path parent = destination.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// Gives a folder made by mkdtemp (owner-only) the permissions a new folder would get.
void GiveNewFolderPermissions(const fs::path& folder) {
  const mode_t mask = umask(0);
  umask(mask);
  chmod(folder.c_str(), 0777 & ~mask);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) Fail("cannot create " + path.parent_path().string() + ": " + error.message());
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  if (!out) Fail("cannot write " + path.string() + ": " + (errno != 0 ? std::strerror(errno) : "write error"));
}

}  // namespace

void ProjectWriter::CheckDestination() const {
  const auto refuse = [this](const std::string& why) {
    throw HostError(ExitStatus::InputRefused, "cannot create the project in " + m_destination.string() + ": " + why);
  };
  std::error_code error;
  const fs::file_status status = fs::symlink_status(m_destination, error);
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) refuse("it exists and is not a folder");
    if (!m_bForce && !fs::is_empty(m_destination, error)) refuse("the folder is not empty (--force writes into it anyway)");
    if (error) refuse(error.message());
    return;
  }
  const fs::path parent = ParentOf(m_destination);
  if (!fs::is_directory(parent, error)) refuse("the folder " + parent.string() + " does not exist");
}

std::vector<fs::path> ProjectWriter::Write(const GeneratedProject& project) const {
  TemporaryFolder staging(ParentOf(m_destination) / ("." + m_destination.filename().string() + ".tidewell-XXXXXX"));
  if (staging.Path().empty()) {
    Fail("cannot create a temporary folder in " + ParentOf(m_destination).string() + ": " + staging.Error());
  }
  GiveNewFolderPermissions(staging.Path());
  for (const std::string& directory : project.directories) {
    std::error_code error;
    fs::create_directories(staging.Path() / directory, error);
    if (error) Fail("cannot create the folder " + directory + ": " + error.message());
  }
  for (const GeneratedFile& file : project.files) WriteFile(staging.Path() / file.path, file.bytes);

  if (fs::exists(fs::symlink_status(m_destination))) {
    MoveIntoExisting(staging.Path(), project);
  } else {
    if (std::rename(staging.Path().c_str(), m_destination.c_str()) != 0) {
      Fail("cannot move the project into " + m_destination.string() + ": " + std::strerror(errno));
    }
    staging.Release();
  }
  std::vector<fs::path> written;
  for (const GeneratedFile& file : project.files) written.push_back(m_destination / file.path);
  return written;
}

void ProjectWriter::MoveIntoExisting(const fs::path& staging, const GeneratedProject& project) const {
  // Each replaced file is kept aside until every new one is in place, so that a failed move
  // can put the folder back as it was.
  struct Move {
    fs::path target;
    fs::path kept;  // the replaced file, empty when there was none
  };
  std::vector<Move> done;
  std::vector<fs::path> createdFolders;
  const fs::path keptFolder = staging / ".replaced";
  const auto undo = [&]() {
    for (auto move = done.rbegin(); move != done.rend(); ++move) {
      std::remove(move->target.c_str());
      if (!move->kept.empty()) std::rename(move->kept.c_str(), move->target.c_str());
    }
    std::error_code ignored;
    for (auto folder = createdFolders.rbegin(); folder != createdFolders.rend(); ++folder) fs::remove(*folder, ignored);
  };
  const auto ensureFolder = [&](const fs::path& folder) {
    std::vector<fs::path> missing;
    for (fs::path f = folder; f != m_destination && !fs::exists(f); f = f.parent_path()) missing.push_back(f);
    for (auto f = missing.rbegin(); f != missing.rend(); ++f) {
      std::error_code error;
      fs::create_directory(*f, error);
      if (error) return false;
      createdFolders.push_back(*f);
    }
    return true;
  };
  for (const std::string& directory : project.directories) {
    if (!ensureFolder(m_destination / directory)) {
      undo();
      Fail("cannot create the folder " + (m_destination / directory).string());
    }
  }
  for (const GeneratedFile& file : project.files) {
    const fs::path target = m_destination / file.path;
    Move move{target, {}};
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(target))) {
      undo();
      Fail("cannot write " + target.string() + ": a folder of that name is in the way");
    }
    bool ok = ensureFolder(target.parent_path());
    if (ok && fs::exists(fs::symlink_status(target))) {
      move.kept = keptFolder / file.path;
      fs::create_directories(move.kept.parent_path(), error);
      ok = !error && std::rename(target.c_str(), move.kept.c_str()) == 0;
      if (!ok) move.kept.clear();
    }
    ok = ok && std::rename((staging / file.path).c_str(), target.c_str()) == 0;
    if (!ok) {
      const std::string why = std::strerror(errno);
      if (!move.kept.empty()) std::rename(move.kept.c_str(), target.c_str());
      undo();
      Fail("cannot move " + file.path + " into " + m_destination.string() + ": " + why);
    }
    done.push_back(move);
  }
  // A removed file is kept aside like a replaced one until the writer is done.
  for (const std::string& removal : project.removals) {
    const fs::path target = m_destination / removal;
    if (!fs::exists(fs::symlink_status(target))) continue;
    Move move{target, keptFolder / removal};
    std::error_code error;
    fs::create_directories(move.kept.parent_path(), error);
    if (error || std::rename(target.c_str(), move.kept.c_str()) != 0) {
      const std::string why = error ? error.message() : std::strerror(errno);
      undo();
      Fail("cannot remove " + target.string() + ": " + why);
    }
    done.push_back(move);
  }
}
