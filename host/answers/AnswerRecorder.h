// Reads the answers of a finished run back from the step windows' controls, as KEY=VALUE lines
// that an answers file takes back.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/answers/AnswerCatalogue.h"
#include "host/frame/WizardFrame.h"

class AnswerRecorder {
 public:
  struct Recorded {
    std::string value;
    int controlId = 0;  // the control the value was read from; 0 for a choice
    int dialogId = 0;   // the template of the step it was read from
    int step = 0;       // the position of that step
  };
  using Values = std::map<std::string, Recorded, std::less<>>;
  // The values of the steps' controls as each step's window was created, by key and template.
  using Initial = std::map<std::pair<std::string, int>, std::string, std::less<>>;

  // The answers of the run by key, read as Record reads them.
  static Values Read(WizardFrame& frame);
  // Those of them that Record writes: not the answers of a row that is not included.
  static Values Recordable(WizardFrame& frame);
  // Adds the values of the shown step's controls to `initial`; call when its window was just
  // created, before anything acts on it.
  static void NoteInitial(WizardFrame& frame, Initial& initial);
  // Walks the frame back from the shown step to the first, reading every step on the way
  // (Back never dismisses a step, so the dictionary stays as it was). Leaves the frame on the
  // first step; call it once the templates no longer need the run. `all` holds every answer,
  // `given` those whose value differs from the control's value in `initial`.
  struct Lines {
    std::string all;
    std::string given;
  };
  static Lines Record(WizardFrame& frame, const Initial& initial);
  // The text answer of the run that holds `value`: its key, control and step; none when none
  // does. Walks the frame as Record does, or with `shownStepOnly` reads the shown step alone.
  struct Holder {
    const AnswerKey* key = nullptr;
    int controlId = 0;
    int step = 0;
  };
  static std::optional<Holder> Holding(WizardFrame& frame, std::string_view value, bool shownStepOnly = false);
};
