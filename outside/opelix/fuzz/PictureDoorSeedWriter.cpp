// Writes the door's seed pictures (PictureDoorSeeds.h) into the folder
// named by its argument, for the fuzz target to start from.
#include "PictureDoorSeeds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "使い方: %s <種ファイルを書くフォルダー>\n", argv[0]);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "フォルダー %s を作れません。\n", argv[1]);
    return 1;
  }
  for (const opelixtest::CPictureDoorSeed& seed : opelixtest::PictureDoorSeeds(KORV_PICTURE_FIXTURES)) {
    QFile file(folder.filePath(QString::fromStdString("seed-" + seed.name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(seed.bytes) != seed.bytes.size()) {
      std::fprintf(stderr, "%s を書けません。\n", qPrintable(file.fileName()));
      return 1;
    }
  }
  return 0;
}
