#pragma once
// The language of the game's captions and messages. The originals are
// Japanese and are shown as they are under a Japanese locale and under the
// plain C/POSIX locale; every other language gets the English catalogue,
// built into the program.

#include <QLocale>

namespace skorvane::ui {

// The English catalogue among the program's resources.
inline constexpr const char* EnglishCatalogue = ":/i18n/skorvane_en.qm";

// Whether a program running under `locale` shows its interface in English.
bool InterfaceInEnglish(const QLocale& locale);

// Installs the English catalogue into the running application when `locale`
// asks for English; under Japanese or C nothing is installed. Call it once,
// before any window is built. Returns whether English is installed.
bool InstallInterfaceLanguage(const QLocale& locale = QLocale::system());

// Whether the English catalogue is installed in the running application.
bool EnglishInterfaceInstalled();

}  // namespace skorvane::ui
