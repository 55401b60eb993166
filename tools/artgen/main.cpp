// artgen <folder>: paints the game's pictures and synthesises its sounds into
// <folder> (the repository's ui/assets). The same input gives the same bytes.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdio>

#include "tools/artgen/picture_art.h"
#include "tools/artgen/sheet_art.h"
#include "tools/artgen/sound_synth.h"

namespace {

namespace artgen = skorvane::artgen;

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

bool WriteFile(const QByteArray& bytes, const QString& path) {
  QFile file(path);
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
  bool ok = WritePng(artgen::PaintSpriteSheet(), out.filePath(QStringLiteral("sprite_sheet.png")));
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
    QByteArray (*synth)();
  } sounds[] = {
      {"MeetWall.WAV", artgen::SynthMeetWall},
      {"Hit.WAV", artgen::SynthHit},
      {"Smash.WAV", artgen::SynthSmash},
      {"GoalDrop.WAV", artgen::SynthGoalDrop},
  };
  for (const auto& s : sounds) {
    ok =
        WriteFile(s.synth(), out.filePath(QStringLiteral("sounds/") + QLatin1String(s.name))) && ok;
  }
  return ok ? 0 : 1;
}
