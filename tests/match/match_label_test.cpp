// The match's labels by their one name: every label has a name of its own,
// the list of all of them holds each once in order, and the set the match is
// given reaches each label where its MatchLabel says.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "match/label.h"
#include "tests/support/fakes.h"

namespace skorvane::testing {
namespace {

TEST(MatchLabelTest, EveryLabelComesOnceInOrderWithANameOfItsOwn) {
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < AllMatchLabels.size(); ++i) {
    const MatchLabel label = AllMatchLabels[i];
    EXPECT_EQ(IndexOf(label), i);
    const std::string_view name = NameOf(label);
    EXPECT_FALSE(name.empty()) << "label " << i;
    EXPECT_TRUE(names.insert(name).second) << name << " names two labels";
  }
  EXPECT_EQ(names.size(), MatchLabelCount);
}

TEST(MatchLabelTest, TheMatchsSetOfLabelsWritesEachLabelItNames) {
  HeadlessLabels labels;
  const MatchLabels set = labels.Refs();
  for (const MatchLabel label : AllMatchLabels) set[label].SetText(NameOf(label));
  for (const MatchLabel label : AllMatchLabels) {
    EXPECT_EQ(labels[label].text, NameOf(label));
    EXPECT_EQ(&set[label], &labels[label]) << NameOf(label);
  }
}

}  // namespace
}  // namespace skorvane::testing
