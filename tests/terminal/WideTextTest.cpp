// Text beyond ASCII on the pages: cells of wide characters, wrapping by width, and typing,
// moving and scrolling by character in an edit.
#include "tests/terminal/TerminalTest.h"

#include "host/terminal/TextWidth.h"
#include "host/terminal/TextWrap.h"
#include "resources/resource.h"

TEST(WideTextTest, GridPlacesCharactersByTheirWidth) {
  struct Case {
    const char* text;
    int maxCols;
    const char* shown;
  } cases[] = {
      {"Zoë Straße", -1, "Zoë Straße"},
      {"中文 Жук", -1, "中文 Жук"},
      {"a中b", 2, "a"},                // the wide character does not fit in the one column left
      {"中文中文中文中", -1, "中文中文中"},  // cut at the grid's edge, no half character
      {"e\u0301t\u00e9", 2, "e\u0301t"},  // a combining mark takes no cell of its own
  };
  for (const Case& c : cases) {
    CellGrid grid(11, 1);
    grid.Text(0, 0, c.text, CellAttr::Normal, c.maxCols);
    EXPECT_EQ(grid.ToText(), std::string(c.shown) + "\n") << c.text;
  }
  EXPECT_EQ(TextWidth("中文"), 4);
  EXPECT_EQ(TextWidth("Straße"), 6);
}

TEST(WideTextTest, OverwritingHalfAWideCharacterLeavesABlank) {
  CellGrid grid(6, 1);
  grid.Text(0, 0, "中文");
  grid.Put(0, 1, U'x');  // the right half of 中
  EXPECT_EQ(grid.ToText(), " x文\n");
  grid.Put(0, 2, U'y');  // the left half of 文
  EXPECT_EQ(grid.ToText(), " xy\n");
  grid.Put(0, 5, U'中');  // no room for its right half
  EXPECT_EQ(grid.ToText(), " xy\n");
}

TEST(WideTextTest, WrapCountsCellsNotBytes) {
  EXPECT_EQ(WrapText("é é é é", 3), (std::vector<std::string>{"é é", "é é"}));
  EXPECT_EQ(WrapText("中文中文中", 4), (std::vector<std::string>{"中文", "中文", "中"}));
  EXPECT_EQ(WrapText("Жжжжж", 2), (std::vector<std::string>{"Жж", "жж", "ж"}));
}

TEST_F(TerminalTest, AnEditTakesAndEditsTextByCharacter) {
  NextTo(3);
  Window& title = Control(IDC_S3_TITLE);
  Press(KeyCode::End);
  Press(KeyCode::Backspace, 20);
  Type("Zoë ß Ж 中");
  EXPECT_EQ(title.text, "Zoë ß Ж 中");
  Press(KeyCode::Left, 3);  // before "Ж"
  Press(KeyCode::Backspace);
  Type("é");
  EXPECT_EQ(title.text, "Zoë ßéЖ 中");
  Press(KeyCode::Home);
  Press(KeyCode::Delete);
  EXPECT_EQ(title.text, "oë ßéЖ 中");
  Render();
  CellGrid grid(80, 24);
  Screen().Render(grid);
  EXPECT_NE(grid.ToText().find("oë ßéЖ 中"), std::string::npos) << grid.ToText();

  Press(KeyCode::Enter);
  CString value;
  ASSERT_TRUE(Frame().Dictionary().Lookup("Title", value));
  EXPECT_EQ(std::string(value), "oë ßéЖ 中");
}

TEST_F(TerminalTest, ALongWideTextScrollsSoTheCursorStaysInTheEdit) {
  NextTo(3);
  Window& title = Control(IDC_S3_TITLE);
  Press(KeyCode::End);
  Press(KeyCode::Backspace, 20);
  Type(std::string(60, 'a'));
  for (int i = 0; i < 30; ++i) Type("中");
  CellGrid grid(80, 24);
  Screen().Render(grid);
  ASSERT_TRUE(grid.CursorVisible());
  const int row = grid.CursorRow();
  const int col = grid.CursorCol();
  // The cursor stands after the last character, and the cells before it show the text's end.
  EXPECT_EQ(grid.At(row, col).ch, U'_');
  EXPECT_EQ(grid.At(row, col - 2).ch, U'中');
  EXPECT_EQ(grid.At(row, col - 1).ch, Cell::kRightHalf);
  Press(KeyCode::Home);
  Screen().Render(grid);
  EXPECT_EQ(grid.At(grid.CursorRow(), grid.CursorCol()).ch, U'a');
  EXPECT_EQ(DecodeUtf8(title.text).size(), 90u);
}
