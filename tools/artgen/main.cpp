// artgen <folder>: paints the game's pictures and synthesises its sounds into
// <folder> (the repository's ui/assets). Two kinds of file come out:
//  - the sprite sheet, the 16 px icon, icon.svg and the sounds are the
//    generator's own arithmetic (art_math.h): the same pixels and samples on
//    every Qt, C library and architecture; a test regenerates them and
//    compares them exactly with the committed files;
//  - the splash, the About emblem and owl strip and the icons from 22 px up
//    are painted with QPainter (antialiased paths and gradients, and the
//    splash's lettering in Liberation Sans): another Qt or another font
//    version paints them a little differently. The committed files are their
//    source; a test checks that a redraw keeps what the game relies on.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <string>

#include "tools/artgen/picture_art.h"
#include "tools/artgen/sheet_art.h"
#include "tools/artgen/sound_synth.h"

namespace {

namespace artgen = skorvane::artgen;

// Runs the painters and synthesisers one after another and saves each result below the folder
// named on the command line. Qt, the output folders and the fonts are set up first, and a failure
// there ends the run. After that a failed write is reported but the rest still go ahead, and one
// flag gathers the outcomes for the exit code.
bool WritePng(const QImage& image, const QString& path) {
  // No text chunks and no time stamp: only the pixels go into the file.
  QImageWriter writer(path, "png");
  writer.setQuality(0);  // for PNG: the smallest file
  if (!writer.write(image)) {
    std::fprintf(stderr, "artgen: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
  }
  return true;
}

QImage ToQImage(const artgen::PixelImage& pixels) {
  QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) image.setPixel(x, y, pixels.At(x, y));
  }
  return image;
}

bool WriteFile(const QByteArray& bytes, const QString& path) {
  QFile file(path);
  // write returns -1 on an error and a smaller count on a partial write, so comparing with the
  // size catches both.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: artgen <assets folder>\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.mkpath(QStringLiteral("sounds"))) {
    std::fprintf(stderr, "artgen: cannot create %s\n", argv[1]);
    return 1;
  }
  if (!artgen::LoadFonts()) {
    std::fprintf(stderr, "artgen: the Liberation Sans fonts are missing (fonts-liberation)\n");
    return 1;
  }
  bool ok = WritePng(ToQImage(artgen::PaintSpriteSheet()),
                     out.filePath(QStringLiteral("sprite_sheet.png")));
  ok = WritePng(artgen::PaintSplash(), out.filePath(QStringLiteral("splash.png"))) && ok;
  ok = WritePng(artgen::PaintEmblem(), out.filePath(QStringLiteral("emblem.png"))) && ok;
  ok = WritePng(artgen::PaintOwlStrip(), out.filePath(QStringLiteral("owl_strip.png"))) && ok;
  for (int size : artgen::IconSizes) {
    ok = WritePng(artgen::PaintIcon(size), out.filePath(QStringLiteral("icon_%1.png").arg(size))) &&
         ok;
  }
  ok = WriteFile(artgen::PaintIconSvg(), out.filePath(QStringLiteral("icon.svg"))) && ok;
  const struct {
    const char* name;
    std::string (*synth)();
  } sounds[] = {
      {"MeetWall.WAV", artgen::SynthMeetWall},
      {"Hit.WAV", artgen::SynthHit},
      {"Smash.WAV", artgen::SynthSmash},
      {"GoalDrop.WAV", artgen::SynthGoalDrop},
  };
  for (const auto& s : sounds) {
    const std::string wav = s.synth();
    ok = WriteFile(QByteArray(wav.data(), static_cast<qsizetype>(wav.size())),
                   out.filePath(QStringLiteral("sounds/") + QLatin1String(s.name))) &&
         ok;
  }
  return ok ? 0 : 1;
}
