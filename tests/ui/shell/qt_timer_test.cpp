// The match timers over real QTimers in a running event loop. Each check
// compares the order in which timers fall due, never how long anything took:
// the event loop hands out overdue timers in the order of their deadlines,
// however late it gets to them.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <string>

#include "shell_test_support.h"

namespace skorvane::ui {
namespace {

using testing::ModalScript;
using testing::ProcessUntil;
using testing::ShellHarness;

// Runs the event loop until `first` or `second` has happened and says which
// came first ("" when neither within the guard time).
class Race {
 public:
  void First(const char* who) {
    if (winner_.empty()) winner_ = who;
  }
  std::string Run() {
    (void)ProcessUntil([this] { return !winner_.empty(); });
    return winner_;
  }

 private:
  std::string winner_;
};

QTimer* Once(int ms, std::function<void()> run, QObject& owner) {
  auto* timer = new QTimer(&owner);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, &owner, std::move(run));
  timer->start(ms);
  return timer;
}

TEST(QtTimerTest, TurningOnARunningTimerKeepsItsInterval) {
  QObject owner;
  Race race;
  QtTimer timer(200, Qt::PreciseTimer, [&] { race.First("timer"); });
  timer.SetEnabled(true);
  // At 100 ms it is turned on again. Kept, it falls due at 200 ms; restarted,
  // only at 300 ms, after the mark at 250 ms.
  Once(100, [&] { timer.SetEnabled(true); }, owner);
  Once(250, [&] { race.First("mark"); }, owner);
  EXPECT_EQ(race.Run(), "timer");
  timer.SetEnabled(false);
}

TEST(QtTimerTest, TurningATimerOffDiscardsThePartOfTheIntervalThatHasRun) {
  QObject owner;
  Race race;
  int calls = 0;
  QtTimer timer(200, Qt::PreciseTimer, [&] {
    ++calls;
    race.First("timer");
  });
  timer.SetEnabled(true);
  // Off and on again at 150 ms: a fresh interval runs to 350 ms at the
  // earliest, after the mark at 300 ms. Resumed, it would fall due at 200 ms.
  Once(150, [&] {
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.IsEnabled());
    timer.SetEnabled(true);
  }, owner);
  Once(300, [&] { race.First("mark"); }, owner);
  EXPECT_EQ(race.Run(), "mark");
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(ProcessUntil([&] { return calls == 1; }));
  timer.SetEnabled(false);
}

TEST(QtTimerTest, AnOffTimerNeverCalls) {
  QObject owner;
  Race race;
  QtTimer timer(20, Qt::PreciseTimer, [&] { race.First("timer"); });
  timer.SetEnabled(true);
  timer.SetEnabled(false);
  Once(100, [&] { race.First("mark"); }, owner);
  EXPECT_EQ(race.Run(), "mark");
}

TEST(QtTimerTest, HandlerWaitingInItsOwnMessageBoxIsNotReenteredWhileAnotherTimerKeepsFiring) {
  int slowCalls = 0, fastCalls = 0, fastCallsWhileSlowWaits = 0, slowCallsWhileItWaits = 0;
  QtTimer* slowTimer = nullptr;
  QtTimer slow(10, Qt::PreciseTimer, [&] {
    ++slowCalls;
    if (slowCalls == 1) {
      QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Skorvane!"), QStringLiteral("You Get it!"),
                      QMessageBox::Ok);
      box.exec();
    }
  });
  slowTimer = &slow;
  QtTimer fast(5, Qt::PreciseTimer, [&] {
    ++fastCalls;
    if (slowTimer->InHandler()) {
      ++fastCallsWhileSlowWaits;
      slowCallsWhileItWaits = std::max(slowCallsWhileItWaits, slowCalls);
    }
  });

  ModalScript script;
  // The box stays open while the fast timer calls 20 times: the slow one falls
  // due about ten times meanwhile.
  script.Then([&](QWidget& box) {
    QTimer::singleShot(0, &box, [&fastCalls, &box] {
      const int start = fastCalls;
      (void)ProcessUntil([&] { return fastCalls >= start + 20; });
      ModalScript::ClickOk(box);
    });
  });
  slow.SetEnabled(true);
  fast.SetEnabled(true);
  ASSERT_TRUE(ProcessUntil([&] { return slowCalls >= 2; }));
  slow.SetEnabled(false);
  fast.SetEnabled(false);

  EXPECT_EQ(script.Seen(), std::vector<QString>{QStringLiteral("You Get it!")});
  EXPECT_GE(fastCallsWhileSlowWaits, 20);  // the other timer kept firing
  EXPECT_EQ(slowCallsWhileItWaits, 1);     // never a second call while the first waited
  EXPECT_FALSE(slow.InHandler());
}

TEST(QtTimerTest, TheMainWindowsTimersAreOffWithTheirIntervals) {
  ShellHarness shell;
  MainWindow& window = shell.Open();
  struct {
    QtTimer& timer;
    int ms;
    Qt::TimerType type;
  } const timers[] = {{window.timMain(), 25, Qt::PreciseTimer},
                      {window.timStartCount(), 1000, Qt::CoarseTimer},
                      {window.timTimeCounter(), 1000, Qt::CoarseTimer}};
  for (const auto& t : timers) {
    EXPECT_EQ(t.timer.IntervalMs(), t.ms);
    EXPECT_FALSE(t.timer.IsEnabled());
  }
  EXPECT_EQ(window.timMain().Type(), Qt::PreciseTimer);
}

TEST(QtTimerTest, TheSimulationTimerTicksTheMatchInTheEventLoop) {
  ShellHarness shell;
  MainWindow& window = shell.Open();
  window.Match().mnuStart_Click();
  // The player's mallet takes the target at the next tick of the 25 ms timer.
  window.GameState().Model().target = PlayerTarget{60, 350};
  EXPECT_TRUE(ProcessUntil([&] { return window.GameState().Model().mallets[PlayerMallet].X == 60.0f; }));
  window.Match().ResetMatch();
}

}  // namespace
}  // namespace skorvane::ui
