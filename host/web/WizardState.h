// The shown step and the frame as the page draws them: every control with its id, kind,
// geometry in dialog units, text, state and style, and the dialog's font.
#pragma once

#include <nlohmann/json.hpp>

#include "host/frame/WizardFrame.h"
#include "platform/classlib/Window.h"

nlohmann::json DialogState(const Window& dialog);
nlohmann::json FrameState(const WizardFrame& frame);
