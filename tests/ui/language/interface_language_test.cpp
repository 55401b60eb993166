// Which locales get the English interface, and which help page an English or
// a Japanese interface opens. Needs no catalogue installed.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QUrl>

#include "ui/help_page.h"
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

// Which of the two pages lie in the game's data folder; the folder the game
// runs in always holds both, as decoys that are never opened.
struct HelpCase {
  const char* what;
  bool english;
  const char* inData;  // space-separated file names
  const char* opened;  // the file in the data folder, with any fragment
};

void Lay(const QString& folder, const char* names) {
  for (const QString& name : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts)) {
    QFile file(QDir(folder).absoluteFilePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE html>\n");
  }
}

TEST(HelpPageUrlTest, OnlyTheDataFoldersPageOpensAnEnglishInterfaceAtItsEnglishPart) {
  const HelpCase cases[] = {
      {"Japanese, both pages", false, "help.html help_en.html", "help.html"},
      {"Japanese, no page", false, "", "help.html"},
      {"English, both pages", true, "help.html help_en.html", "help_en.html"},
      {"English, no English page", true, "help.html", "help.html#en"},
      {"English, no page at all", true, "", "help.html#en"},
  };
  const QString before = QDir::currentPath();
  QTemporaryDir working;
  Lay(working.path(), "help.html help_en.html");
  ASSERT_TRUE(QDir::setCurrent(working.path()));
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir data;
    Lay(data.path(), c.inData);
    const QStringList parts = QString::fromLatin1(c.opened).split(u'#');
    QUrl url = QUrl::fromLocalFile(QDir(data.path()).filePath(parts[0]));
    if (parts.size() > 1) url.setFragment(parts[1]);
    EXPECT_EQ(HelpPageUrl(data.path(), c.english), url);
  }
  QDir::setCurrent(before);
}

}  // namespace
}  // namespace skorvane::ui
