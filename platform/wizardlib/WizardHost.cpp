// The host's wizard library: the registered wizard and the announced number of steps.
#include "platform/wizardlib/WizardHost.h"

namespace {
struct HostState {
  CustomWizardBase* wizard = nullptr;
  int stepCount = 0;
};

HostState& State() {
  static HostState state;
  return state;
}
}  // namespace

void RegisterWizard(CustomWizardBase* wizard) { State().wizard = wizard; }

// Returns the count announced before.
int SetStepCount(int count) {
  const int previous = State().stepCount;
  State().stepCount = count;
  return previous;
}

CustomWizardBase* GetRegisteredWizard() { return State().wizard; }

int GetStepCount() { return State().stepCount; }

void UnregisterWizard() { State().wizard = nullptr; }
