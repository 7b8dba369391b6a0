/*
 * Checks that SameName folds case for ASCII and Latin-1 letters only, so signs, ß against SS,
 * trailing blanks and slash against backslash stay distinct.
 */
#include "records/NameFolding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(NameFolding, LettersOfAsciiAndLatin1AreTheSameInEitherCase) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  for (const Case& c : std::vector<Case>{
           {"C:\\ÄPFEL\\Größe", "c:\\äpfel\\grÖße", true},
           {"Ærø Þing", "æRØ þING", true},
           {"Éèê", "éÈÊ", true},
           {"a÷", "a×", false},  // signs, not letters
           {"ß", "SS", false},
           {"a", "a ", false},
           {"C:\\Produkt", "C:/Produkt", false},
       }) {
    EXPECT_EQ(records::SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
}

TEST(NameFolding, FoldsToCapitalsAndLeavesEverythingElse) {
  // FoldName capitalises letters only: ß has no single capital and stays, as do ÷, digits, blanks
  // and backslashes.
  EXPECT_EQ(records::FoldName("c:\\programme\\größe ÷ 2"), "C:\\PROGRAMME\\GRÖßE ÷ 2");
}

}  // namespace
