// The shown step and the frame as the page draws them: every control with its id, kind,
// geometry in dialog units, text, state and style, and the dialog's font.
#pragma once

#include <nlohmann/json.hpp>

#include "host/frame/WizardFrame.h"
#include "platform/classlib/Controls.h"

// The step's dialog `dialog`, made from the dialog template `dialogId`: its geometry comes from
// the template, the rest from the controls as they stand.
nlohmann::json DialogState(HWND dialog, int dialogId);
nlohmann::json FrameState(const WizardFrame& frame);
