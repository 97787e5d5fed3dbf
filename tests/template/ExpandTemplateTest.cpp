// Expansion of insertions, conditions, loops and comment lines, and every error of the engine.
#include "host/template/ExpandTemplate.h"

#include <gtest/gtest.h>

namespace {

// Template texts are expanded against small dictionaries, and the output or the error message is
// compared in full. One test runs a table of good templates, one checks which template line each
// output line came from, and one runs a table of faults. Directives take whole lines and leave no
// output, while insertions replace a key inside a line.
struct ExpansionCase {
  const char* what;
  std::string_view text;
  TemplateDictionary dictionary;
  // This is a view, so a computed text such as thousandPasses must outlive the table and stay
  // unchanged while the cases run.
  std::string_view expected;
};

// Inside a loop a key is looked up with the pass number added: Field becomes Field_0 in the first
// pass. FieldVisible_1 is left out on purpose, so the second pass takes the else branch, and only
// pass 0 has an initial value. Many values equal their own key, which shows in the output which
// entry was used.
const TemplateDictionary kFields = {
    {"nField", "3"},
    {"Field_0", "Field_0"}, {"FieldLabel_0", "Product:"}, {"FieldVisible_0", "FieldVisible_0"},
    {"FieldReadOnly_0", "FieldReadOnly_0"}, {"FieldInitialValue_0", "Tide"},
    {"Field_1", "Field_1"}, {"FieldLabel_1", "Custom Label:"},
    {"Field_2", "Field_2"}, {"FieldLabel_2", "Custom Label:"}, {"FieldVisible_2", "FieldVisible_2"},
};

// Three levels as the templates nest them: a condition inside a loop inside a condition.
constexpr std::string_view kFieldLoop =
    "begin\n"
    "$$IF(nField)\n"
    "$$BEGINLOOP(nField)\n"
    "$$Field$$ $$FieldLabel$$\n"
    "$$IF(FieldVisible)\n"
    "  shown $$Field$$\n"
    "$$IF(FieldReadOnly)\n"
    "  read-only\n"
    "$$ENDIF\n"
    "$$ELSE\n"
    "  hidden\n"
    "$$ENDIF\n"
    "$$IF(FieldInitialValue)\n"
    "  text $$FieldInitialValue$$\n"
    "$$ENDIF\n"
    "$$ENDLOOP\n"
    "$$ENDIF\n"
    "end\n";

// Conditions test whether a key is present, not what it holds: an empty value and a count of "0"
// both satisfy them. Lines in a branch not taken are dropped without looking up their keys, so an
// absent key or loop count there is no error.
TEST(ExpandTemplate, ExpandsInsertionsConditionsAndLoops) {
  std::string thousandPasses;
  // Pass numbers run from 0 to 999, so the expected lines x0 to x999 need the keys F_0 to F_999.
  // The fault table shows that 1001 is refused.
  for (int pass = 0; pass < 1000; ++pass) thousandPasses += "x" + std::to_string(pass) + "\n";
  TemplateDictionary thousandFields = {{"n", "1000"}};
  for (int pass = 0; pass < 1000; ++pass) thousandFields["F_" + std::to_string(pass)] = "x" + std::to_string(pass);
  const ExpansionCase cases[] = {
      {"insertions side by side", "$$Root$$$$.java$$\n", {{"Root", "Mailer"}, {".java", ".java"}},
       "Mailer.java\n"},
      {"keys beginning with . and _", "class $$Root$$$$_Dialog$$ in $$Root$$$$.java$$",
       {{"Root", "M"}, {"_Dialog", "_Dialog"}, {".java", ".java"}}, "class M_Dialog in M.java"},
      {"values go in unchanged, never expanded again", "[$$A$$]\n", {{"A", "$$B$$ \"q\" \\"}},
       "[$$B$$ \"q\" \\]\n"},
      {"empty value is present and inserts nothing", "$$IF(Title)\n[$$Title$$]\n$$ENDIF\n",
       {{"Title", ""}}, "[]\n"},
      {"condition on one key", "a\n$$IF(Main)\nmain\n$$ENDIF\nb\n", {{"Main", "acklak"}},
       "a\nmain\nb\n"},
      {"condition that fails", "a\n$$IF(Main)\nmain\n$$ENDIF\nb\n", {}, "a\nb\n"},
      {"two keys, only the second present", "$$IF(Applet || Main)\nframe\n$$ENDIF\n",
       {{"Main", "acklak"}}, "frame\n"},
      {"two keys, none present", "$$IF(Applet || Main)\nframe\n$$ENDIF\n", {}, ""},
      {"else branch", "$$IF(A)\nyes\n$$ELSE\nno\n$$ENDIF\n", {}, "no\n"},
      {"then branch skips else", "$$IF(A)\nyes\n$$ELSE\nno\n$$ENDIF\n", {{"A", ""}}, "yes\n"},
      {"absent key in a skipped branch", "$$IF(X)\n$$X$$\n$$ENDIF\nok\n", {}, "ok\n"},
      {"conditions nest", "$$IF(A)\n$$IF(B)\nab\n$$ELSE\na\n$$ENDIF\n$$ELSE\n-\n$$ENDIF\n",
       {{"A", "1"}}, "a\n"},
      {"loop with indexed names, three levels deep", kFieldLoop, kFields,
       "begin\n"
       "Field_0 Product:\n  shown Field_0\n  read-only\n  text Tide\n"
       "Field_1 Custom Label:\n  hidden\n"
       "Field_2 Custom Label:\n  shown Field_2\n"
       "end\n"},
      {"count 0: no pass, the condition on it holds",
       "$$IF(nField)\nfields\n$$BEGINLOOP(nField)\n$$Field$$\n$$ENDLOOP\n$$ENDIF\n",
       {{"nField", "0"}}, "fields\n"},
      {"count 1000, the largest, runs every pass", "$$BEGINLOOP(n)\n$$F$$\n$$ENDLOOP\n", thousandFields,
       thousandPasses},
      {"count key absent in a skipped branch", "$$IF(nField)\n$$BEGINLOOP(nField)\nx\n$$ENDLOOP\n$$ENDIF\n",
       {}, ""},
      {"comment lines dropped", "$$// about $$Nothing$$\nkept\n$$//\n", {}, "kept\n"},
      {"empty lines kept, directive lines leave none", "\n$$IF(A)\n\n$$ENDIF\n\n", {{"A", ""}},
       "\n\n\n"},
      {"CR LF kept, last line without a line end", "a\r\n$$IF(A)\r\n$$A$$\r\n$$ENDIF\r\nc",
       {{"A", "b"}}, "a\r\nb\r\nc"},
      {"lone $ is text", "cost $5 $ a$b\n", {}, "cost $5 $ a$b\n"},
      {"empty template", "", {}, ""},
  };
  for (const auto& c : cases) {
    const auto result = ExpandTemplate("T.INF", c.text, c.dictionary, "out.txt");
    // The value is read only after success is established; a failed expansion ends the test with
    // the case's name and the engine's message.
    ASSERT_TRUE(result) << c.what << ": " << result.Error().message;
    EXPECT_EQ(result.Value(), c.expected) << c.what;
  }
}

// The origins hold one template line number per output line, counting from 1.
TEST(ExpandTemplate, GivesTheTemplateLineOfEachOutputLine) {
  std::vector<std::uint32_t> origins;
  const auto result = ExpandTemplate("T.INF", "$$// c\nA\n$$IF(X)\nB $$V$$\n$$ENDIF\nC\nD", {{"V", "1\n2"}},
                                     "out.txt", &origins);
  ASSERT_TRUE(result) << result.Error().message;
  EXPECT_EQ(result.Value(), "A\nC\nD");
  EXPECT_EQ(origins, (std::vector<std::uint32_t>{2, 6, 7}));

  // The vector is used again, so the entries of the first run are removed before the second.
  origins.clear();
  const auto inserted = ExpandTemplate("T.INF", "$$IF(X)\nx\n$$ENDIF\nB $$V$$\nC\n", {{"X", ""}, {"V", "1\n2"}},
                                       "out.txt", &origins);
  ASSERT_TRUE(inserted) << inserted.Error().message;
  EXPECT_EQ(inserted.Value(), "x\nB 1\n2\nC\n");
  EXPECT_EQ(origins, (std::vector<std::uint32_t>{2, 4, 4, 5}));
}

struct ErrorCase {
  std::string_view text;
  TemplateDictionary dictionary;
  // The message is compared whole, including the template name and line number at its start.
  std::string_view message;
};

// Directive syntax and nesting are checked even where nothing would be expanded: "$$Bad" is
// reported although A is absent, and a misplaced $$ENDLOOP is reported although the count key n is
// missing. A missing insertion key, by contrast, matters only in lines that are expanded.
TEST(ExpandTemplate, ReportsEveryFaultWithTemplateAndLine) {
  // Columns count from 1: in "$$Root$$ $$x" the first insertion fills columns 1 to 8, so the
  // unpaired mark is at 10. A line that starts with '$$' and has no closing pair is taken for a
  // directive instead. In the two-pass loop Field_0 exists, so the error names Field_1. The
  // twenty-digit count is still reported as more than 1000.
  const ErrorCase cases[] = {
      {"a\n$$Title$$\n", {}, "T.INF:2: key 'Title' is not in the dictionary"},
      {"$$BEGINLOOP(n)\nx\n$$Field$$\n$$ENDLOOP\n", {{"n", "2"}, {"Field_0", ""}},
       "T.INF:3: key 'Field_1' is not in the dictionary"},
      {"ab $$Root\n", {}, "T.INF:1: unpaired '$$' at column 4"},
      {"$$Root$$ $$x\n", {{"Root", ""}}, "T.INF:1: unpaired '$$' at column 10"},
      {"$$Ro ot$$\n", {}, "T.INF:1: invalid key name 'Ro ot'"},
      {"x $$$$ y\n", {}, "T.INF:1: invalid key name ''"},
      {"$$Field1$$\n", {}, "T.INF:1: invalid key name 'Field1'"},
      {"$$FOO\n", {}, "T.INF:1: unknown directive '$$FOO'"},
      {"$$Root\n", {}, "T.INF:1: unknown directive '$$Root'"},
      {"$$IF A\n", {}, "T.INF:1: malformed directive '$$IF A'"},
      {"$$IF()\n", {}, "T.INF:1: malformed directive '$$IF()'"},
      {"$$IF(A||B)\n", {}, "T.INF:1: malformed directive '$$IF(A||B)'"},
      {"$$IF(A || )\n", {}, "T.INF:1: malformed directive '$$IF(A || )'"},
      {"$$IF(A)\n$$ELSE \n$$ENDIF\n", {}, "T.INF:2: malformed directive '$$ELSE '"},
      {"$$BEGINLOOP()\n", {}, "T.INF:1: malformed directive '$$BEGINLOOP()'"},
      {"$$IF(A)\n$$Bad\n$$ENDIF\n", {}, "T.INF:2: unknown directive '$$Bad'"},
      {"$$ELSE\n", {}, "T.INF:1: $$ELSE without $$IF"},
      {"x\n$$ENDIF\n", {}, "T.INF:2: $$ENDIF without $$IF"},
      {"$$ENDLOOP\n", {}, "T.INF:1: $$ENDLOOP without $$BEGINLOOP"},
      {"$$IF(A)\n$$BEGINLOOP(n)\n$$ENDIF\n", {},
       "T.INF:3: $$ENDIF without $$IF inside the $$BEGINLOOP of line 2"},
      {"$$BEGINLOOP(n)\n$$IF(A)\n$$ENDLOOP\n", {},
       "T.INF:3: $$ENDLOOP without $$BEGINLOOP inside the $$IF of line 2"},
      {"$$IF(A)\n$$ELSE\n$$ELSE\n$$ENDIF\n", {}, "T.INF:3: second $$ELSE for the $$IF of line 1"},
      {"x\n$$IF(A)\n$$IF(B)\n$$ENDIF\ny\n", {}, "T.INF:2: $$IF without $$ENDIF"},
      {"$$BEGINLOOP(n)\n", {}, "T.INF:1: $$BEGINLOOP without $$ENDLOOP"},
      {"$$BEGINLOOP(n)\n$$IF(A)\n$$BEGINLOOP(m)\n", {},
       "T.INF:3: $$BEGINLOOP inside the $$BEGINLOOP of line 1"},
      {"a\n$$BEGINLOOP(n)\n$$ENDLOOP\n", {}, "T.INF:2: loop count key 'n' is not in the dictionary"},
      {"$$BEGINLOOP(n)\n$$ENDLOOP\n", {{"n", "x"}},
       "T.INF:1: loop count key 'n' holds 'x', not a decimal number"},
      {"$$BEGINLOOP(n)\n$$ENDLOOP\n", {{"n", ""}},
       "T.INF:1: loop count key 'n' holds '', not a decimal number"},
      {"$$BEGINLOOP(n)\n$$ENDLOOP\n", {{"n", "-1"}},
       "T.INF:1: loop count key 'n' holds '-1', not a decimal number"},
      {"$$BEGINLOOP(n)\n$$ENDLOOP\n", {{"n", " 2"}},
       "T.INF:1: loop count key 'n' holds ' 2', not a decimal number"},
      {"$$BEGINLOOP(n)\n$$ENDLOOP\n", {{"n", "2 "}},
       "T.INF:1: loop count key 'n' holds '2 ', not a decimal number"},
      {"$$BEGINLOOP(n)\n$$ENDLOOP\n", {{"n", "1001"}},
       "T.INF:1: loop count key 'n' holds '1001', more than 1000"},
      {"$$BEGINLOOP(n)\n$$ENDLOOP\n", {{"n", "99999999999999999999"}},
       "T.INF:1: loop count key 'n' holds '99999999999999999999', more than 1000"},
  };
  for (const auto& c : cases) {
    const auto result = ExpandTemplate("T.INF", c.text, c.dictionary, "out.txt");
    // If a faulty template expands after all, its output is printed to show what was accepted.
    ASSERT_FALSE(result) << c.text << " gave: " << result.Value();
    EXPECT_EQ(result.Error().message, c.message) << c.text;
  }
}

}  // namespace
