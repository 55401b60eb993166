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

// Which of the two pages lie in the working folder and beside the program.
struct HelpCase {
  const char* what;
  bool english;
  const char* inWorking;  // space-separated file names
  const char* besideProgram;
  const char* opened;  // "working/..." or "program/...", with any fragment
};

void Lay(const QString& folder, const char* names) {
  for (const QString& name : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts)) {
    QFile file(QDir(folder).absoluteFilePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE html>\n");
  }
}

TEST(HelpPageUrlTest, AnEnglishInterfaceOpensThePageWithItsEnglishPartFirstWhereverItIsFound) {
  const HelpCase cases[] = {
      {"Japanese, both pages everywhere", false, "help.html help_en.html", "help.html help_en.html",
       "working/help.html"},
      {"Japanese, pages beside the program only", false, "", "help.html help_en.html",
       "program/help.html"},
      {"English, both pages everywhere", true, "help.html help_en.html", "help.html help_en.html",
       "working/help_en.html"},
      {"English, pages beside the program only", true, "", "help.html help_en.html",
       "program/help_en.html"},
      {"English, a Japanese page here and both beside the program", true, "help.html",
       "help.html help_en.html", "program/help_en.html"},
      {"English, no English page anywhere", true, "help.html", "help.html", "working/help.html#en"},
      {"English, no page at all", true, "", "", "program/help.html#en"},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir working;
    QTemporaryDir program;
    Lay(working.path(), c.inWorking);
    Lay(program.path(), c.besideProgram);
    QString expected = QString::fromLatin1(c.opened);
    expected.replace(QStringLiteral("working/"), working.path() + u'/');
    expected.replace(QStringLiteral("program/"), program.path() + u'/');
    const QStringList parts = expected.split(u'#');
    QUrl url = QUrl::fromLocalFile(parts[0]);
    if (parts.size() > 1) url.setFragment(parts[1]);
    EXPECT_EQ(HelpPageUrl(working.path(), program.path(), c.english), url);
  }
}

}  // namespace
}  // namespace skorvane::ui
