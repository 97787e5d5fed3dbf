// Routes the platform's message boxes to a front-end while it runs, and puts back the provider
// it replaced.
#pragma once

#include <utility>

#include "platform/win32/Win32.h"

class ScopedMessageBoxProvider {
 public:
  explicit ScopedMessageBoxProvider(MessageBoxProvider provider)
      : m_previous(SetMessageBoxProvider(std::move(provider))) {}
  ~ScopedMessageBoxProvider() { SetMessageBoxProvider(std::move(m_previous)); }
  ScopedMessageBoxProvider(const ScopedMessageBoxProvider&) = delete;
  ScopedMessageBoxProvider& operator=(const ScopedMessageBoxProvider&) = delete;

 private:
  MessageBoxProvider m_previous;
};
