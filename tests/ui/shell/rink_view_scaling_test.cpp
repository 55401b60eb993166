// On a high-density screen the rink is scaled pixel for pixel: each rink pixel
// becomes a block of identical screen pixels, never a blend of its neighbours.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/rink_surfaces_view.h"

namespace skorvane::ui {
namespace {

TEST(RinkViewScaling, TwiceTheDensityDoublesEachPixelWithoutBlur) {
  // A one-pixel checkerboard of two colours: any smoothing would mix them.
  QImage rink(240, 400, QImage::Format_RGB32);
  for (int y = 0; y < rink.height(); ++y) {
    for (int x = 0; x < rink.width(); ++x)
      rink.setPixel(x, y, (x + y) % 2 ? 0xFFFF00FFu : 0xFF00FF00u);
  }
  PointerHandlers handlers;
  RinkView view(rink, handlers, nullptr);
  view.resize(240, 400);

  QImage screen(480, 800, QImage::Format_RGB32);
  screen.setDevicePixelRatio(2);
  screen.fill(Qt::black);
  view.render(&screen);

  for (int y = 0; y < 400; y += 37) {
    for (int x = 0; x < 240; x += 23) {
      const QRgb want = rink.pixel(x, y);
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          ASSERT_EQ(screen.pixel(2 * x + dx, 2 * y + dy), want) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace skorvane::ui
