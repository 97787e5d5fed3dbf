// The pieces under the pages: wrapping, message-box keys, and the layout of the real dialogs at
// several terminal sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/frame/LoadedModule.h"
#include "host/terminal/FrameRenderer.h"
#include "host/terminal/ModalBox.h"
#include "host/terminal/PageLayout.h"
#include "host/terminal/TextWrap.h"
#include "platform/classlib/Resources.h"
#include "resources/resource.h"

// A line as wide as the limit is kept whole: "What type of" fills 12 columns, and "support?  (They
// will" fills 20 with its double blank intact. A word longer than the limit is cut into full
// pieces, so ten letters at 4 give 4, 4 and 2. CR LF counts as one break, and empty text still
// gives one empty line.
TEST(TextWrapTest, BreaksAtBlanksKeepsIndentsAndRunsAndSplitsLongWords) {
  const struct {
    const char* text;
    int cols;
    std::vector<std::string> lines;
  } cases[] = {
      {"What type of mail would you like", 12, {"What type of", "mail would", "you like"}},
      {"support?  (They will", 20, {"support?  (They will"}},
      {"  DialogBase\n  SmtpMail", 20, {"  DialogBase", "  SmtpMail"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"one\r\n\ntwo", 10, {"one", "", "two"}},
      {"", 10, {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapText(c.text, c.cols), c.lines) << '"' << c.text << "\" at " << c.cols;
  }
}

// An empty answer means that the key did not close the box. Escape picks No, Cancel or a lone OK,
// but an Abort/Retry/Ignore box gives no answer to it. Letters press their button in either case,
// as 'I' and 'r' show.
TEST(ModalBoxTest, KeysPressTheButtonsTheTypeOffers) {
  const struct {
    UINT type;
    Key key;
    std::optional<int> answer;
  } cases[] = {
      {MB_OK, Key::Of(KeyCode::Enter), IDOK},
      {MB_OK, Key::Of(KeyCode::Escape), IDOK},
      {MB_YESNO, Key::Of(KeyCode::Enter), IDYES},
      {MB_YESNO, Key::Char('n'), IDNO},
      {MB_YESNO, Key::Of(KeyCode::Escape), IDNO},
      {MB_OKCANCEL, Key::Of(KeyCode::Escape), IDCANCEL},
      {MB_ABORTRETRYIGNORE, Key::Char('I'), IDIGNORE},
      {MB_ABORTRETRYIGNORE, Key::Char('r'), IDRETRY},
      {MB_ABORTRETRYIGNORE, Key::Of(KeyCode::Escape), std::nullopt},
      {MB_ABORTRETRYIGNORE, Key::Char('x'), std::nullopt},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh box, because arrow keys move the focus and Enter presses whichever
    // button has it.
    ModalBox box("Caption", "Text", c.type);
    EXPECT_EQ(box.HandleKey(c.key), c.answer) << "type " << c.type;
  }
  ModalBox assertion("Assertion", "File x, Line 1", MB_ABORTRETRYIGNORE | MB_ICONERROR);
  // Two steps right take the focus from Abort over Retry to Ignore, which Space then presses.
  assertion.HandleKey(Key::Of(KeyCode::Right));
  assertion.HandleKey(Key::Of(KeyCode::Right));
  EXPECT_EQ(assertion.HandleKey(Key::Char(' ')), IDIGNORE);
  EXPECT_EQ(assertion.AnswerWhenClosed(), IDIGNORE);
  // Enter on a fresh yes/no box answers Yes, yet closing it gives No, so the closing answer does
  // not follow the focus.
  EXPECT_EQ(ModalBox("c", "t", MB_YESNO).AnswerWhenClosed(), IDNO);
}

// Every control of every dialog in its own cells: nothing overlaps, everything inside a group
// box stays inside its frame, and all of it inside the page area.
TEST(PageLayoutTest, RealDialogsKeepTheirControlsApartAtEverySize) {
  const ErrorOr<LoadedModule> module =
      LoadedModule::Load((std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tidewell.awx").string());
  ASSERT_TRUE(module) << module.Error().message;
  const struct {
    int width;
    int height;
  } sizes[] = {{80, 24}, {100, 30}, {160, 50}};
  for (int id : {IDD_STEP1, IDD_STEP2_SUPPORT, IDD_STEP2_PERSON, IDD_STEP3, IDD_STEP4}) {
    const DialogTemplate* dialogTemplate = AfxFindDialogTemplate(id);
    ASSERT_NE(dialogTemplate, nullptr) << "dialog " << id;
    // One window tree serves all the sizes. Only EXPECT checks run until it is destroyed, since a
    // failing ASSERT would return from the test and leave the tree behind.
    HWND dialog = CreateWindowFromTemplate(*dialogTemplate, nullptr, nullptr);
    for (const auto& size : sizes) {
      SCOPED_TRACE("dialog " + std::to_string(id) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
      const CellRect area = FrameRenderer::PageArea(size.width, size.height);
      const PageLayout layout(*dialog, area);
      EXPECT_TRUE(layout.Fits());
      const auto& children = dialog->children;
      for (size_t i = 0; i < children.size(); ++i) {
        const Window& a = *children[i];
        const CellRect& ra = layout.RectOf(a);
        EXPECT_GE(ra.row, area.row);
        EXPECT_LE(ra.Bottom(), area.Bottom()) << "control " << a.id;
        // The text is measured apart from the rectangle, because a label can need more columns
        // than its control was given.
        EXPECT_LE(ra.col + layout.TextCols(a), area.Right()) << "control " << a.id;
        for (size_t j = 0; j < children.size(); ++j) {
          const Window& b = *children[j];
          const CellRect& rb = layout.RectOf(b);
          if (i == j) continue;
          if (a.Kind() == ControlKind::GroupBox) {
            // Membership is judged in the template's own units, edges included: a box at x 10 with
            // width 100 holds a control at x 20 with width 90, as both end at 110.
            const bool inside = b.x >= a.x && b.y >= a.y && b.x + b.cx <= a.x + a.cx && b.y + b.cy <= a.y + a.cy;
            if (!inside) continue;
            EXPECT_GT(rb.row, ra.row) << b.id << " inside " << a.id;
            EXPECT_LT(rb.Bottom(), ra.Bottom()) << b.id << " inside " << a.id;
            EXPECT_GT(rb.col, ra.col) << b.id << " inside " << a.id;
            EXPECT_LT(rb.col + std::max(rb.cols, layout.TextCols(b)), ra.Right()) << b.id << " inside " << a.id;
            continue;
          }
          // Group boxes enclose other controls on purpose, so they are left out of the overlap
          // check, and j < i skips pairs already compared.
          if (b.Kind() == ControlKind::GroupBox || j < i) continue;
          EXPECT_FALSE(ra.Intersects(rb)) << a.id << " and " << b.id;
        }
      }
    }
    DestroyWindowTree(dialog);
  }
}
