// The folders of one tree opened without following links, each once, by path relative to its root.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/base/OpenFolder.h"
#include "host/writing/StagingNames.h"

class OpenedTree {
 public:
  explicit OpenedTree(const OpenFolder& root) : m_root(root) {}

  const OpenFolder& Root() const { return m_root; }

  // Every folder opened so far, the root first.
  std::vector<const OpenFolder*> Opened() const {
    std::vector<const OpenFolder*> opened{&m_root};
    for (const auto& [path, folder] : m_folders) opened.push_back(&folder);
    return opened;
  }

  ErrorOr<const OpenFolder*> Folder(const std::vector<std::string>& parts, std::size_t count) {
    if (count == 0) return &m_root;
    const std::string path = JoinedParts(parts, count);
    if (const auto found = m_folders.find(path); found != m_folders.end()) return &found->second;
    const OpenFolder* parent = TRY(Folder(parts, count - 1));
    OpenFolder folder = TRY(parent->OpenBelow(parts[count - 1]));
    return &m_folders.emplace(path, std::move(folder)).first->second;
  }

 private:
  const OpenFolder& m_root;
  std::map<std::string, OpenFolder> m_folders;
};

