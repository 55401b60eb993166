#include "ui/interface_language.h"

#include <QCoreApplication>
#include <QTranslator>

// The catalogue is compiled into the UI library, a static library: its
// resources are registered by hand (outside any namespace, as Qt requires).
static void RegisterTranslationResources() { Q_INIT_RESOURCE(skorvane_ui_translations); }

namespace skorvane::ui {

namespace {

// The application carries this property once the English catalogue is in.
constexpr const char* EnglishProperty = "skorvaneEnglish";

}  // namespace

bool InterfaceInEnglish(const QLocale& locale) {
  const QLocale::Language language = locale.language();
  return language != QLocale::Japanese && language != QLocale::C;
}

bool InstallInterfaceLanguage(const QLocale& locale) {
  if (!InterfaceInEnglish(locale)) return false;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  if (EnglishInterfaceInstalled()) return true;
  RegisterTranslationResources();
  auto* english = new QTranslator(app);
  if (!english->load(QString::fromLatin1(EnglishCatalogue)) ||
      !QCoreApplication::installTranslator(english)) {
    delete english;
    return false;
  }
  app->setProperty(EnglishProperty, true);
  return true;
}

bool EnglishInterfaceInstalled() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && app->property(EnglishProperty).toBool();
}

}  // namespace skorvane::ui
