// Speed of the rink drawing: a quiet tick's incremental drawing, a full
// redraw, and the scan-line raster operations against QPainter's composition
// modes doing the same work.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "sim/rink_model.h"
#include "ui/raster_ops.h"
#include "ui/rink_renderer.h"
#include "ui/sprite_sheet.h"

namespace {

using namespace skorvane;
using skorvane::ui::RasterOp;

RinkModel MatchStart() {
  RinkModel model;
  PlaceForMatchStart(model, RinkWidth, RinkHeight);
  return model;
}

// One tick without events: the puck glides, both mallets are drawn.
void BM_QuietTickDrawing(benchmark::State& state) {
  ui::RinkRenderer renderer(ui::LoadSpriteSheet());
  const RinkModel model = MatchStart();
  renderer.ResetRinkImage(model);
  float x = 60, prev0 = 120, prev1 = 120;
  for (auto _ : state) {
    x = x > 180 ? 60 : x + 1.25f;
    const float new0 = prev0 > 200 ? 40 : prev0 + 0.75f;
    const float new1 = prev1 > 200 ? 40 : prev1 + 0.5f;
    renderer.DrawPuck(x, 250);
    renderer.DrawMallet(0, new0, 340, prev0, 340);
    renderer.DrawMallet(1, new1, 40, prev1, 40);
    prev0 = new0;
    prev1 = new1;
    renderer.Changed().Clear();
  }
}
BENCHMARK(BM_QuietTickDrawing);

void BM_RedrawRink(benchmark::State& state) {
  ui::RinkRenderer renderer(ui::LoadSpriteSheet());
  RinkModel model = MatchStart();
  for (auto _ : state) {
    model.puck.X = model.puck.X > 200 ? 40 : model.puck.X + 1;
    renderer.RedrawRink(model);
    renderer.Changed().Clear();
  }
}
BENCHMARK(BM_RedrawRink);

QImage Surface(int w, int h, QRgb c) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(c);
  return image;
}

QPainter::CompositionMode ModeOf(RasterOp op) {
  switch (op) {
    case RasterOp::Copy:
      return QPainter::CompositionMode_Source;
    case RasterOp::And:
      return QPainter::RasterOp_SourceAndDestination;
    case RasterOp::Xor:
      return QPainter::RasterOp_SourceXorDestination;
  }
  return QPainter::CompositionMode_Source;
}

// Arguments: raster op, square side (240 means the whole 240 x 400 rink).
void RectArgs(benchmark::internal::Benchmark* b) {
  for (int op : {0, 1, 2}) {
    for (int side : {20, 30, 240}) b->Args({op, side});
  }
}

void BM_BlitScanLines(benchmark::State& state) {
  const auto op = static_cast<RasterOp>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = w == 240 ? 400 : w;
  const QImage src = Surface(240, 500, 0xFF3C7A99u);
  QImage dst = Surface(240, 400, 0xFFFEFCFCu);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ui::Blit(dst, 7, 9, w, h, src, 0, 0, op));
  }
  state.counters["alpha"] = qAlpha(dst.pixel(10, 10));
}
BENCHMARK(BM_BlitScanLines)->Apply(RectArgs);

// QPainter opened for each copy, as a drawing operation would have to.
void BM_BlitQPainter(benchmark::State& state) {
  const auto op = static_cast<RasterOp>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = w == 240 ? 400 : w;
  const QImage src = Surface(240, 500, 0xFF3C7A99u);
  QImage dst = Surface(240, 400, 0xFFFEFCFCu);
  for (auto _ : state) {
    QPainter p(&dst);
    p.setCompositionMode(ModeOf(op));
    p.drawImage(QPoint(7, 9), src, QRect(0, 0, w, h));
  }
  // Qt's raster ops keep an RGB32 destination opaque; shown for the record.
  state.counters["alpha"] = qAlpha(dst.pixel(10, 10));
}
BENCHMARK(BM_BlitQPainter)->Apply(RectArgs);

// QPainter kept open on the surface across copies: its best case.
void BM_BlitQPainterKeptOpen(benchmark::State& state) {
  const auto op = static_cast<RasterOp>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = w == 240 ? 400 : w;
  const QImage src = Surface(240, 500, 0xFF3C7A99u);
  QImage dst = Surface(240, 400, 0xFFFEFCFCu);
  QPainter p(&dst);
  p.setCompositionMode(ModeOf(op));
  for (auto _ : state) {
    p.drawImage(QPoint(7, 9), src, QRect(0, 0, w, h));
  }
}
BENCHMARK(BM_BlitQPainterKeptOpen)->Apply(RectArgs);

}  // namespace
