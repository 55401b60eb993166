// Which locales get the English interface. Needs no catalogue installed.

#include <gtest/gtest.h>

#include <QLocale>

#include "ui/interface_language.h"

namespace skorvane::ui {
namespace {

struct LocaleCase {
  const char* name;  // as QLocale reads a locale's name
  bool english;
};

TEST(InterfaceLanguageTest, JapaneseAndTheCLocaleKeepTheOriginalsEveryOtherLanguageIsEnglish) {
  const LocaleCase cases[] = {
      {"C", false},    {"POSIX", false}, {"ja_JP", false}, {"ja", false},
      {"en_US", true}, {"en_GB", true},  {"en", true},     {"de_DE", true},
      {"fr_FR", true}, {"zh_CN", true},  {"ko_KR", true},  {"pt_BR", true},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InterfaceInEnglish(QLocale(QString::fromLatin1(c.name))), c.english);
  }
  EXPECT_FALSE(InterfaceInEnglish(QLocale::c()));
  EXPECT_FALSE(InterfaceInEnglish(QLocale(QLocale::Japanese, QLocale::Japan)));
  EXPECT_TRUE(InterfaceInEnglish(QLocale(QLocale::English, QLocale::UnitedStates)));
}

}  // namespace
}  // namespace skorvane::ui
