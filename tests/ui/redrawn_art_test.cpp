// A redraw of the assets (SKORVANE_ASSETS_UNDER_TEST, made by artgen under the
// Qt at hand) against the committed ones (SKORVANE_SOURCE_ASSETS).
//  - The generator's own arithmetic must come out exactly as committed: the
//    sprite sheet and the 16 px icon pixel for pixel (the PNG files' bytes
//    are Qt's, libpng's and zlib's, not the art's, so the decoded pixels are
//    compared), icon.svg and the sounds byte for byte.
//  - The pictures painted with QPainter (antialiased paths and gradients, the
//    splash's lettering) follow Qt's and the fonts' versions: they only keep
//    their size and kind of pixels here, and the rules of picture_art_test.cpp,
//    which this binary runs on the redraw too.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

namespace {

QString Redrawn(const QString& name) {
  return QStringLiteral(SKORVANE_ASSETS_UNDER_TEST "/") + name;
}
QString Committed(const QString& name) { return QStringLiteral(SKORVANE_SOURCE_ASSETS "/") + name; }

QStringList FilesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RedrawnArt, WritesEveryCommittedAssetAndNothingElse) {
  EXPECT_EQ(FilesUnder(QStringLiteral(SKORVANE_ASSETS_UNDER_TEST)),
            FilesUnder(QStringLiteral(SKORVANE_SOURCE_ASSETS)));
}

TEST(RedrawnArt, ThePicturesOfTheArtsOwnArithmeticMatchTheCommittedPixelForPixel) {
  for (const char* file : {"sprite_sheet.png", "icon_16.png"}) {
    SCOPED_TRACE(file);
    const QImage redrawn(Redrawn(QLatin1String(file)));
    const QImage committed(Committed(QLatin1String(file)));
    ASSERT_FALSE(redrawn.isNull());
    ASSERT_FALSE(committed.isNull());
    ASSERT_EQ(redrawn.size(), committed.size());
    ASSERT_EQ(redrawn.hasAlphaChannel(), committed.hasAlphaChannel());
    const QImage a = redrawn.convertToFormat(QImage::Format_ARGB32);
    const QImage b = committed.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        if (a.pixel(x, y) == b.pixel(x, y)) continue;
        if (differing++ == 0) ADD_FAILURE() << "first differing pixel at " << x << "," << y;
      }
    }
    EXPECT_EQ(differing, 0) << "differing pixels; rerun the regenerate_assets target";
  }
}

TEST(RedrawnArt, TheFilesTheArtWritesItselfMatchTheCommittedByteForByte) {
  for (const char* file : {"icon.svg", "sounds/MeetWall.WAV", "sounds/Hit.WAV", "sounds/Smash.WAV",
                           "sounds/GoalDrop.WAV"}) {
    SCOPED_TRACE(file);
    const QByteArray redrawn = Bytes(Redrawn(QLatin1String(file)));
    ASSERT_FALSE(redrawn.isEmpty());
    EXPECT_TRUE(redrawn == Bytes(Committed(QLatin1String(file))))
        << "differs; rerun the regenerate_assets target";
  }
}

TEST(RedrawnArt, ThePaintedPicturesKeepTheCommittedSizesAndKindsOfPixels) {
  for (const char* file :
       {"splash.png", "emblem.png", "owl_strip.png", "icon_22.png", "icon_24.png", "icon_32.png",
        "icon_48.png", "icon_64.png", "icon_128.png", "icon_256.png"}) {
    SCOPED_TRACE(file);
    const QImage redrawn(Redrawn(QLatin1String(file)));
    const QImage committed(Committed(QLatin1String(file)));
    ASSERT_FALSE(redrawn.isNull());
    EXPECT_EQ(redrawn.size(), committed.size());
    EXPECT_EQ(redrawn.hasAlphaChannel(), committed.hasAlphaChannel());
  }
}

}  // namespace
