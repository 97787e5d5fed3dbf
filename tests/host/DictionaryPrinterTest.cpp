// Tests of printing the template dictionary.
#include "host/app/DictionaryPrinter.h"

#include <gtest/gtest.h>

// Prints five entries in byte order: '.' precedes capitals, then '_', then lower case. An empty
// value keeps its equals sign.
TEST(DictionaryPrinter, SortsByBytesAndEscapesValues) {
  const TemplateDictionary dictionary = {
      {"_Dialog", "_Dialog"}, {"Root", "Mailer"}, {".java", ".java"}, {"Title", "a\\b\r\n\tc"}, {"main", ""}};
  EXPECT_EQ(PrintDictionary(dictionary), ".java=.java\nRoot=Mailer\nTitle=a\\\\b\\r\\n\\tc\n_Dialog=_Dialog\nmain=\n");
}
