#include "ui/url_program.h"

#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <memory>

namespace skorvane::ui {

QProcess* StartUrlProgram(const QString& program, const QUrl& url, const QObject* owner,
                          std::function<void(bool opened)> done) {
  // No parent: the process lives until its program ends, and a game that
  // ends first does not take a browser the opener is still waiting on with it.
  auto* process = new QProcess();
  process->setProgram(program);
  process->setArguments({QString::fromLatin1(url.toEncoded())});
  // The opener reads nothing from the game, and its output is not the game's.
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  auto told = std::make_shared<bool>(false);
  auto tell = [told, owner = QPointer<const QObject>(owner), done = std::move(done)](bool opened) {
    if (*told || owner.isNull()) return;
    *told = true;
    if (done) done(opened);
  };
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, tell](QProcess::ProcessError error) {
                     // A crash is told by finished(), which follows it.
                     if (error != QProcess::FailedToStart) return;
                     process->deleteLater();
                     tell(false);
                   });
  QObject::connect(process, &QProcess::finished, process,
                   [process, tell](int status, QProcess::ExitStatus exit) {
                     process->deleteLater();
                     tell(exit == QProcess::NormalExit && status == 0);
                   });
  process->start();
  return process;
}

}  // namespace skorvane::ui
