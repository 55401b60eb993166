/*
 * Registers the compiled-in pictures and loads the sprite sheet, refusing any other size, and with
 * it a failed load, so that the layout's fixed coordinates hold.
 */
#include "ui/sprite_sheet.h"

#include "ui/sheet_layout.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterUiResources() { Q_INIT_RESOURCE(skorvane_ui); }

namespace skorvane::ui {

void InitUiResources() { RegisterUiResources(); }

QImage LoadSpriteSheet() {
  InitUiResources();
  QImage sheet(QString::fromLatin1(SpriteSheetPath));
  if (sheet.width() != sheet::SheetWidth || sheet.height() != sheet::SheetHeight) return {};
  return sheet.convertToFormat(QImage::Format_RGB32);
}

}  // namespace skorvane::ui
