// The wizard's side of the web pages, on the user-interface thread: it takes the page's
// requests one at a time, runs each action on the frame as a script line, keeps the boxes,
// the confirmation and the preview, and answers with the new state.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/frame/MessageBoxButtons.h"
#include "host/web/RequestQueue.h"
#include "host/web/VersionBoard.h"
#include "host/web/WebSession.h"
#include "platform/win32/Win32.h"

class WizardPages {
 public:
  // `stop` is asked between requests: true ends the run as cancelled (Ctrl-C, no heartbeat).
  // `finalSent` tells when an answer with the final state has gone out. Every new version of
  // the state, and the end, go to `board`.
  WizardPages(const WebSessionOptions& options, RequestQueue& queue, VersionBoard& board, std::function<bool()> stop,
              std::function<bool()> finalSent);
  ~WizardPages();
  WizardPages(const WizardPages&) = delete;
  WizardPages& operator=(const WizardPages&) = delete;

  // Serves requests until the confirmation is accepted (true) or the run cancelled (false).
  bool Run();
  // From now on every state is the final one. The request that ended the run gets it, and
  // this returns once it went out (or after a deadline).
  void Conclude(WebSession::Ending ending, const std::string& text);

  // Errors of the page's actions name it as scripts name their file.
  static constexpr const char* kActionName = "page";

 private:
  enum class Outcome { Running, Confirmed, Cancelled };

  struct Box {
    std::string caption;
    std::string text;
    std::vector<MessageBoxButton> buttons;
    std::optional<int> answer;
  };

  // Serves requests until `done` or `stop` says so.
  void ServeUntil(const std::function<bool()>& done);
  void Handle(const std::shared_ptr<WebJob>& job);
  void Act(const std::shared_ptr<WebJob>& job, const std::string& action);
  void AnswerBox(const std::shared_ptr<WebJob>& job, const std::string& label);
  void TakeScriptAction(const std::shared_ptr<WebJob>& job, const std::string& action);
  int ShowBox(const MessageBoxRequest& request);
  // The files as they would be if the shown step were left now and the later ones kept their
  // choices: the frame walks on as Finish would, with every box answered unseen, and is put
  // back as it was. `m_refusal` names a step that would refuse.
  void RefreshPreview();
  void KnowTexts();  // the preview's texts become ones a page may hold
  // The files' paths and hashes; the file the query asks for (`file=PATH`) with its text, or
  // nothing when it has the hash the page holds (`have=HASH`), or the lines that changed since
  // a text of the preview before.
  void ReplyPreview(const std::shared_ptr<WebJob>& job);
  void ReplyState(const std::shared_ptr<WebJob>& job);
  // The state changed: a new version, told to every page.
  void Changed();
  nlohmann::json State() const;
  static WebReply Error(int status, const std::string& message);

  const WebSessionOptions& m_options;
  RequestQueue& m_queue;
  VersionBoard& m_board;
  std::function<bool()> m_stop;
  std::function<bool()> m_finalSent;
  Outcome m_outcome = Outcome::Running;
  std::vector<Box> m_boxes;  // open boxes, innermost last
  int m_nBoxesShown = 0;
  std::optional<WebConfirmation> m_confirmation;
  PreviewFiles m_preview = std::vector<PreviewFile>();
  long m_nPreviewVersion = 0;  // the state's version the preview was made for
  std::map<std::string, std::string> m_knownTexts;  // by hash: the texts of this preview and the one before
  std::optional<std::pair<int, std::string>> m_refusal;  // the step that would refuse, its message
  long m_nVersion = 1;
  std::string m_strNotice;
  std::optional<nlohmann::json> m_final;
  std::shared_ptr<WebJob> m_pHeld;  // the request that gets the state after the running action
};
