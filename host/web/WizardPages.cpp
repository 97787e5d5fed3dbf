// The web pages' requests on the user-interface thread.
#include "host/web/WizardPages.h"

#include <chrono>
#include <utility>

#include "host/answers/Script.h"
#include "host/answers/ScriptRunner.h"
#include "host/base/HostError.h"
#include "host/frame/MessageBoxButtons.h"
#include "host/frame/ScopedMessageBoxProvider.h"
#include "host/frame/WizardFrame.h"
#include "host/web/HttpServer.h"
#include "host/web/PreviewDelta.h"
#include "host/web/QueryString.h"
#include "host/web/WizardState.h"
#include "platform/classlib/Controls.h"

namespace {

// Takes the pages' requests from the queue one at a time and drives the wizard with them. A GET
// reads the state or the preview; a POST must name the current version, then goes through Act to a
// box, the confirmation or a script action. An action that opens a box does not return: ShowBox
// serves further requests from within it until the box is answered. m_pHeld is the one request
// still waiting for a reply, and whoever finishes the work takes it out and answers it.
constexpr std::string_view kBoxVerb = "box ";
constexpr std::string_view kPreviewPath = "/api/preview";
// The wait given to each Take; between waits ServeUntil looks at its end condition and at m_stop
// again, about ten times a second while nothing arrives.
constexpr auto kPoll = std::chrono::milliseconds(100);
constexpr auto kFinalDeadline = std::chrono::seconds(10);

// The page's action for the longest text an edit takes fits the body cap: a UTF-16 unit costs
// at most six bytes in the body ("\u0001"; a quote is \" in the action and \\\" in JSON).
constexpr std::size_t kActionFrame = 64;  // {"action":"text ID \"\"","version":N}
// With a limit of 1000 units the body could reach 6 * 1000 + 64 = 6064 bytes; raising the limit
// past what kMaxBody holds stops the build.
static_assert(6 * kEditTextLimit + kActionFrame <= HttpServer::kMaxBody);

const char* EndingName(WebSession::Ending ending) {
  switch (ending) {
    case WebSession::Ending::Done: return "done";
    case WebSession::Ending::Cancelled: return "cancelled";
    case WebSession::Ending::Failed: return "failed";
  }
  return "failed";
}

// The confirmation's buttons, those of an OK/Cancel box.
const std::vector<MessageBoxButton>& ConfirmationButtons() {
  static const std::vector<MessageBoxButton> kButtons = MessageBoxButtons(MB_OKCANCEL);
  return kButtons;
}

// A text that is not UTF-8 is shown with replacement characters rather than failing the state.
std::string StateText(const nlohmann::json& state) {
  // The indent of -1 keeps the text on one line, which VersionBoard's end event relies on: a line
  // break would cut its data field short.
  return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The question before Cancel, a Yes/No box.
const std::vector<MessageBoxButton>& QuestionButtons() {
  static const std::vector<MessageBoxButton> kButtons = MessageBoxButtons(MB_YESNO);
  return kButtons;
}

// The page sends a label back as "box LABEL", and AnswerBox compares it exactly, so these texts
// are also the keys of the answers.
nlohmann::json Labels(const std::vector<MessageBoxButton>& buttons) {
  nlohmann::json labels = nlohmann::json::array();
  for (const MessageBoxButton& button : buttons) labels.push_back(button.label);
  return labels;
}

}  // namespace

WizardPages::WizardPages(const WebSessionOptions& options, RequestQueue& queue, VersionBoard& board,
                         std::function<bool()> stop, std::function<bool()> finalSent)
    : m_options(options), m_queue(queue), m_board(board), m_stop(std::move(stop)), m_finalSent(std::move(finalSent)) {
  // Gives the board the number State reports, for streams that open before the first change.
  m_board.Publish(m_nVersion);
}

WizardPages::~WizardPages() {
  // A request still held would otherwise never get its answer.
  if (m_pHeld) m_pHeld->Answer(ClosedReply());
}

bool WizardPages::Run() {
  // While this lives, message boxes the wizard raises come to ShowBox and so to the pages.
  const ScopedMessageBoxProvider provider([this](const MessageBoxRequest& request) { return ShowBox(request); });
  ServeUntil([this] { return m_outcome != Outcome::Running; });
  if (m_outcome == Outcome::Running) m_outcome = Outcome::Cancelled;
  return m_outcome == Outcome::Confirmed;
}

// Calls nest: Run's loop may be inside an action whose ShowBox loops here again. A stop therefore
// sets m_outcome, which ends the inner loop and then the outer one.
void WizardPages::ServeUntil(const std::function<bool()>& done) {
  while (!done()) {
    if (m_stop()) {
      m_outcome = Outcome::Cancelled;
      return;
    }
    if (std::shared_ptr<WebJob> job = m_queue.Take(kPoll)) Handle(job);
  }
}

void WizardPages::Conclude(WebSession::Ending ending, const std::string& text) {
  m_boxes.clear();
  m_confirmation.reset();
  // State returns only this from now on, so it must be set before the state is sent.
  m_final = nlohmann::json{{"status", EndingName(ending)}, {"message", text}};
  Changed();
  m_board.End(StateText(State()));
  // With no request held, as after a stop between requests, the event streams alone carry the end.
  if (!m_pHeld) return;
  ReplyState(std::exchange(m_pHeld, nullptr));
  const auto deadline = std::chrono::steady_clock::now() + kFinalDeadline;
  // The reply is sent on the server's thread, so serving goes on until that thread reports it sent
  // or ten seconds pass. Meanwhile a GET gets the final state and a POST a 409.
  ServeUntil([&] { return m_finalSent() || std::chrono::steady_clock::now() > deadline; });
}

void WizardPages::Handle(const std::shared_ptr<WebJob>& job) {
  const WebRequest& request = job->Request();
  if (request.method == "GET") {
    if (request.path == kPreviewPath) {
      ReplyPreview(job);
    } else {
      ReplyState(job);
    }
    return;
  }
  if (m_final) {
    job->Answer(Error(409, "the wizard has ended"));
    return;
  }
  // The last argument turns exceptions off: broken JSON gives a discarded value, which is not an
  // object and fails the next check.
  const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  // The contains checks come first because reading a missing key of a const object is undefined. A
  // version of 7.0 is refused, being a float to the parser.
  if (!body.is_object() || !body.contains("action") || !body["action"].is_string() || !body.contains("version") ||
      !body["version"].is_number_integer()) {
    job->Answer(Error(400, R"(the body must be a JSON object {"action": "...", "version": N})"));
    return;
  }
  // An action made on a state the page no longer shows: the page gets the state as it is.
  if (body["version"].get<long>() != m_nVersion) {
    // Two pages both show version 7: the first one's action moves it on, and the second, still
    // sending 7, gets the newer state instead of acting on it.
    job->Answer(WebReply{409, StateText(State()), false});
    return;
  }
  Act(job, body["action"].get<std::string>());
}

void WizardPages::Act(const std::shared_ptr<WebJob>& job, const std::string& action) {
  // The version rises before the action runs, even for one that then fails, so a repeat of the
  // same request finds its version outdated.
  Changed();
  m_strNotice.clear();
  if (action.starts_with(kBoxVerb)) {
    AnswerBox(job, action.substr(kBoxVerb.size()));
    return;
  }
  // Only a box verb gets past this point while a question is open, so the wizard cannot move on
  // beneath it.
  if (!m_boxes.empty() || m_confirmation) {
    job->Answer(Error(400, "a box is open: answer it with box BUTTON"));
    return;
  }
  TakeScriptAction(job, action);
}

void WizardPages::AnswerBox(const std::shared_ptr<WebJob>& job, const std::string& label) {
  // An open message box is answered before the confirmation is considered.
  if (!m_boxes.empty()) {
    Box& box = m_boxes.back();
    for (const MessageBoxButton& button : box.buttons) {
      if (button.label != label) continue;
      // This only records the choice. Once Handle returns, ShowBox's loop sees it and gives it to
      // the code that raised the box.
      box.answer = button.id;
      // The box's action goes on; this request gets the state after it.
      m_pHeld = job;
      return;
    }
    job->Answer(Error(400, "the box has no button '" + label + "'"));
    return;
  }
  if (!m_confirmation) {
    job->Answer(Error(400, "no box is open"));
    return;
  }
  for (const MessageBoxButton& button : ConfirmationButtons()) {
    if (button.label != label) continue;
    if (button.id == IDOK) {
      m_outcome = Outcome::Confirmed;
      // No reply yet: the page waits until Conclude answers with how the writing ended.
      m_pHeld = job;
      return;
    }
    // Any button but OK only closes the confirmation; m_outcome stays Running and the wizard goes
    // on.
    m_confirmation.reset();
    ReplyState(job);
    return;
  }
  job->Answer(Error(400, "the confirmation has no button '" + label + "'"));
}

void WizardPages::TakeScriptAction(const std::shared_ptr<WebJob>& job, const std::string& text) {
  WizardFrame& frame = *m_options.frame;
  try {
    // Only the first action of the script is taken below, so a second line would be dropped
    // without a word.
    if (text.find_first_of("\r\n") != std::string::npos) {
      throw HostError(ExitStatus::UsageError, std::string(kActionName) + ":1: one action a request");
    }
    const Script script = Script::Parse(kActionName, text);
    if (script.Actions().empty()) throw HostError(ExitStatus::UsageError, std::string(kActionName) + ":1: no action");
    const ScriptAction& action = script.Actions().front();
    // Step, window and box count are noted before the action, to tell afterwards whether it had
    // any visible effect.
    const int stepBefore = frame.StepNumber();
    const HWND windowBefore = frame.CurrentWindow();
    const int boxesBefore = m_nBoxesShown;
    // Held before Take, because the action may open a box: ShowBox then answers this request, and
    // the one that answers the box takes its place here.
    m_pHeld = job;
    const ScriptRunner::Taken taken = ScriptRunner(frame).Take(kActionName, action);
    const bool moves = action.verb == ScriptAction::Verb::Next || action.verb == ScriptAction::Verb::Back ||
                       action.verb == ScriptAction::Verb::Finish;
    const bool left = frame.StepNumber() != stepBefore || frame.CurrentWindow() != windowBefore;
    if (taken == ScriptRunner::Taken::Cancelled) {
      // The request stays held, so that Conclude can answer it with the final state.
      m_outcome = Outcome::Cancelled;
      return;
    }
    if (taken == ScriptRunner::Taken::Finished) {
      m_confirmation = m_options.confirmation();
    } else if (moves && !left && m_nBoxesShown == boxesBefore) {
      // Next on step 3 that leaves step 3 and its window in place and showed no box would look
      // like a dead button, so the page gets a notice.
      m_strNotice = kSilentRefusal;
    }
  } catch (const HostError& error) {
    // The request that waits for the action's answer: this one, or a box's after a box was open.
    (m_pHeld ? std::exchange(m_pHeld, nullptr) : job)->Answer(Error(400, error.what()));
    return;
  }
  // Nothing is held when a stop ended an open box: its first request was answered on opening and
  // no other came.
  if (m_pHeld) ReplyState(std::exchange(m_pHeld, nullptr));
}

// Blocks like an ordinary message box and returns the chosen button's id, while the pages are
// still served from inside.
int WizardPages::ShowBox(const MessageBoxRequest& request) {
  Box box{std::string(request.caption.empty() ? kBoxCaption : request.caption), std::string(request.text),
          MessageBoxButtons(request.type), {}};
  m_boxes.push_back(std::move(box));
  // Never counted down, so that TakeScriptAction still sees that a box was shown after it has
  // closed.
  ++m_nBoxesShown;
  // A box moves the version when it opens and again when it closes. An action sent at 5 makes 6,
  // the box 7; its answer, sent at 7, makes 8, and closing it 9, which the held request then
  // reports.
  Changed();
  // The action's request returns with the box open; the next requests are served here.
  if (m_pHeld) ReplyState(std::exchange(m_pHeld, nullptr));
  ServeUntil([this] { return m_boxes.back().answer.has_value() || m_outcome != Outcome::Running; });
  // No one can answer any more after a cancel: the most cautious button the box has.
  const int answer = m_boxes.back().answer.value_or(CautiousAnswer(m_boxes.back().buttons));
  m_boxes.pop_back();
  Changed();
  // The caller ends the process on Abort: the page is told first.
  if (answer == IDABORT) Conclude(WebSession::Ending::Failed, "The wizard was aborted.");
  return answer;
}

// Looks ahead through the wizard to make the files, then puts back the dictionary and the focus,
// so that asking for a preview does not alter the person's answers.
void WizardPages::RefreshPreview() {
  WizardFrame& frame = *m_options.frame;
  CMapStringToString& dictionary = frame.Dictionary();
  std::vector<std::pair<CString, CString>> saved;
  for (POSITION position = dictionary.GetStartPosition(); position != nullptr;) {
    auto& [key, value] = saved.emplace_back();
    dictionary.GetNextAssoc(position, key, value);
  }
  const HWND focus = FocusedControl(frame.CurrentWindow());
  // The texts pages may hold: this preview's and the one before, which splices start from.
  m_knownTexts.clear();
  // Called before m_preview is replaced, for the old texts, and again at the end for the new ones.
  KnowTexts();
  std::string message;
  {
    // Takes the place of ShowBox during the look-ahead: its boxes get the cautious answer unseen,
    // and the first one's text is kept as the reason for a refusal.
    const ScopedMessageBoxProvider unseen([&](const MessageBoxRequest& request) {
      if (message.empty()) message = request.text;
      return CautiousAnswer(MessageBoxButtons(request.type));
    });
    m_refusal.reset();
    int reached = 0;
    const WizardFrame::Move move = frame.LookAhead([&] {
      // Noted on every call, so a refusal names the last step reached; it stays 0 if the callback
      // is never called.
      reached = frame.StepNumber();
      m_preview = m_options.preview();
    });
    if (move == WizardFrame::Move::Refused) {
      m_refusal.emplace(reached, message.empty() ? std::string(kSilentRefusal) : message);
    }
  }
  // Emptied first, because setting the saved values alone would leave behind keys the look-ahead
  // added.
  dictionary.RemoveAll();
  for (const auto& [key, value] : saved) dictionary.SetAt(key, value);
  if (focus != nullptr) FocusControl(focus);
  KnowTexts();
  // Further requests at this version reuse the files.
  m_nPreviewVersion = m_nVersion;
}

void WizardPages::KnowTexts() {
  if (!m_preview) return;
  // A hash already known keeps its first entry, so unchanged files are stored once.
  for (const PreviewFile& file : m_preview.Value()) m_knownTexts.emplace(PreviewHash(file.text), file.text);
}

void WizardPages::Changed() {
  ++m_nVersion;
  m_board.Publish(m_nVersion);
}

void WizardPages::ReplyState(const std::shared_ptr<WebJob>& job) {
  // The last field marks the reply as final once the run has ended; the session passes it on to
  // the server, whose report ends the wait in Conclude.
  job->Answer(WebReply{200, StateText(State()), m_final.has_value()});
}

void WizardPages::ReplyPreview(const std::shared_ptr<WebJob>& job) {
  // Boxes and the confirmation keep the files of the state before them.
  if (m_nPreviewVersion == 0 || (m_boxes.empty() && !m_confirmation && m_nPreviewVersion != m_nVersion)) {
    // Version 0 means that no preview was made yet, so one is made even while a box is open.
    RefreshPreview();
  }
  const std::string& query = job->Request().query;
  const std::optional<std::string> asked = QueryValue(query, "file");
  const std::string have = QueryValue(query, "have").value_or("");
  nlohmann::json files = nlohmann::json::array();
  if (m_preview) {
    for (const PreviewFile& file : m_preview.Value()) {
      const std::string hash = PreviewHash(file.text);
      nlohmann::json entry = {{"path", file.path}, {"hash", hash}};
      // Without a file parameter no path matches and the page gets hashes only. A file it already
      // holds in this form also comes without text.
      if (file.path == asked && hash != have) {
        if (const auto known = m_knownTexts.find(have); known != m_knownTexts.end()) {
          // A page holding the text of the preview just before gets only the difference; one that
          // is further behind, whose hash is no longer known, gets the whole text.
          LineSplice splice = SpliceBetween(known->second, file.text);
          entry["splice"] = {{"from", have}, {"head", splice.head}, {"tail", splice.tail}, {"lines", splice.lines}};
        } else {
          entry["text"] = file.text;
        }
      }
      files.push_back(std::move(entry));
    }
  }
  // Stays null in the reply unless the look-ahead was refused.
  nlohmann::json refusal = nullptr;
  if (m_refusal) refusal = {{"step", m_refusal->first}, {"message", m_refusal->second}};
  const nlohmann::json preview = {{"files", files},
                                  {"problem", m_preview ? std::string() : m_preview.Error().message},
                                  {"step", m_options.frame->StepNumber()},
                                  {"refusal", refusal},
                                  {"version", m_nVersion}};
  job->Answer(WebReply{200, StateText(preview), false});
}

nlohmann::json WizardPages::State() const {
  if (m_final) {
    nlohmann::json final = *m_final;
    final["version"] = m_nVersion;
    return final;
  }
  const WizardFrame& frame = *m_options.frame;
  // Box, confirmation and focus start as null, so their keys are present even when there is
  // nothing to show.
  nlohmann::json state = {
      {"status", "running"},
      {"version", m_nVersion},
      {"frame", FrameState(frame)},
      {"dialog", DialogState(frame.CurrentWindow(), int(frame.CurrentStep()->GetTemplateID()))},
      {"notice", m_strNotice},
      {"box", nullptr},
      {"confirmation", nullptr},
      {"focus", nullptr},
      {"cancelQuestion", {{"text", kAskCancel}, {"buttons", Labels(QuestionButtons())}}},
      {"warnings", m_confirmation ? m_confirmation->warnings : std::vector<std::string>()},
  };
  if (!m_boxes.empty()) {
    // Only the last box opened is shown, the same one AnswerBox answers.
    const Box& box = m_boxes.back();
    state["box"] = {{"caption", box.caption}, {"text", box.text}, {"buttons", Labels(box.buttons)}};
  }
  if (m_confirmation) {
    state["confirmation"] = {{"text", m_confirmation->text},
                             {"warnings", m_confirmation->warnings},
                             {"buttons", Labels(ConfirmationButtons())}};
  }
  if (const HWND focus = FocusedControl(frame.CurrentWindow()); focus != nullptr) state["focus"] = IdOfControl(focus);
  return state;
}

WebReply WizardPages::Error(int status, const std::string& message) {
  return WebReply{status, nlohmann::json{{"error", message}}.dump(), false};
}
