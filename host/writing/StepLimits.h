// The check every front-end with a person (the web pages, the terminal pages, the window) makes
// as a step is left: whether the project can hold what the step gave it (javac's limits on a
// string constant). Scripts and answers meet the same refusal, with the same text, when the
// project is generated.
#pragma once

#include <optional>

#include "host/base/Failure.h"
#include "host/frame/WizardFrame.h"
#include "host/writing/TemplateSource.h"

namespace StepLimits {

// After the shown step's Dismiss: the refusal of a value the step gave, naming the field as the
// person knows it and its answer key, or none.
std::optional<Failure> Check(const TemplateSource& templates, WizardFrame& frame);

// Check, and a refusal shown as a step's own refusals are (a box through the platform) with the
// focus on the field: false when the step must stay. Fit for WizardFrame::SetLeaveCheck.
bool Admit(const TemplateSource& templates, WizardFrame& frame);

}  // namespace StepLimits
