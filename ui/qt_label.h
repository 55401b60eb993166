#pragma once
// A label of the main window as the match sees it.

#include <QColor>
#include <QLabel>
#include <QString>
#include <functional>
#include <string_view>

#include "match/label.h"

namespace skorvane::ui {

// The shown form of a caption with access-key markers: "&&" shows one
// ampersand, a single "&" is only a marker and is not shown.
QString DisplayText(std::string_view caption);

QColor ToQColor(Rgb colour);

class QtLabel final : public Label {
 public:
  // `changed` runs after the label was shown, hidden or given a new text, so
  // that the rink beneath an overlay label can be repainted.
  explicit QtLabel(QLabel& label, std::function<void(QLabel&)> changed = {});

  void SetText(std::string_view text) override;
  void SetVisible(bool visible) override;
  void SetColour(Rgb colour) override;
  void Repaint() override;

  QLabel& Widget() { return label_; }

 private:
  void Changed();

  QLabel& label_;
  std::function<void(QLabel&)> changed_;
};

}  // namespace skorvane::ui
