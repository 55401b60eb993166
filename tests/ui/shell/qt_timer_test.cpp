// The match timers over real QTimers in a running event loop. Each check
// compares the order in which timers fall due, never how long anything took:
// the event loop hands out overdue timers in the order of their deadlines,
// however late it gets to them.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <ostream>
#include <string>

#include "tests/ui/shell/shell_test_support.h"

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
  Once(
      100, [&] { timer.SetEnabled(true); }, owner);
  Once(
      250, [&] { race.First("mark"); }, owner);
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
  Once(
      150,
      [&] {
        timer.SetEnabled(false);
        EXPECT_FALSE(timer.IsEnabled());
        timer.SetEnabled(true);
      },
      owner);
  Once(
      300, [&] { race.First("mark"); }, owner);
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
  Once(
      100, [&] { race.First("mark"); }, owner);
  EXPECT_EQ(race.Run(), "mark");
}

TEST(QtTimerTest, HandlerWaitingInItsOwnMessageBoxIsNotReenteredWhileAnotherTimerKeepsFiring) {
  int slowCalls = 0, fastCalls = 0, fastCallsWhileSlowWaits = 0, slowCallsWhileItWaits = 0;
  QtTimer* slowTimer = nullptr;
  QtTimer slow(10, Qt::PreciseTimer, [&] {
    ++slowCalls;
    if (slowCalls == 1) {
      QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Skorvane!"),
                      QStringLiteral("You Get it!"), QMessageBox::Ok);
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

// A handler that waits in a nested event loop, as a modal box's exec does,
// while its own timer is turned off and on again. Qt holds back a timer's
// next timeout while the slot of the same timer registration runs, but a timer
// turned off and on is registered afresh and falls due inside the nested
// loop all the same: only QtTimer itself keeps its handler from running again.
struct RestartWhileWaitingCase {
  const char* name;
  // Who turns the timer off and on: the waiting handler itself just before it
  // opens its loop (as a match reset and restart would), or another timer
  // while the loop runs.
  bool byTheHandler;
};

void PrintTo(const RestartWhileWaitingCase& c, std::ostream* os) { *os << c.name; }

class QtTimerRestartWhileWaitingTest : public ::testing::TestWithParam<RestartWhileWaitingCase> {};

TEST_P(QtTimerRestartWhileWaitingTest, TheHandlerIsNotEnteredAgainWhileItWaitsInItsOwnEventLoop) {
  constexpr int TimeoutsToWaitFor = 3;
  const bool byTheHandler = GetParam().byTheHandler;
  QObject owner;
  QtTimer* self = nullptr;
  QEventLoop* box = nullptr;
  int calls = 0, depth = 0, deepest = 0, callsWhileWaiting = 0, timeoutsWhileWaiting = 0;
  bool waited = false;
  const auto restart = [&] {
    self->SetEnabled(false);
    self->SetEnabled(true);
  };

  QtTimer timer(10, Qt::PreciseTimer, [&] {
    ++calls;
    deepest = std::max(deepest, ++depth);
    if (box) ++callsWhileWaiting;
    if (calls == 1) {
      if (byTheHandler) restart();
      QEventLoop loop;
      if (!byTheHandler) QTimer::singleShot(0, &loop, restart);
      // A guard against a hang only: the loop ends once the timer has fallen
      // due a few times.
      QTimer::singleShot(5000, &loop, &QEventLoop::quit);
      box = &loop;
      loop.exec();
      box = nullptr;
      waited = true;
    }
    --depth;
  });
  self = &timer;
  // Connected after QtTimer's own connection, so each timeout reaches the
  // handler (or is dropped) before it is counted here.
  QObject::connect(&timer.Underlying(), &QTimer::timeout, &owner, [&] {
    if (box && ++timeoutsWhileWaiting == TimeoutsToWaitFor) box->quit();
  });

  timer.SetEnabled(true);
  ASSERT_TRUE(ProcessUntil([&] { return waited && calls >= 2; }, 10000));
  timer.SetEnabled(false);

  EXPECT_EQ(timeoutsWhileWaiting,
            TimeoutsToWaitFor);     // the timer fell due while its handler waited
  EXPECT_EQ(callsWhileWaiting, 0);  // and each of those calls was dropped
  EXPECT_EQ(deepest, 1);
  EXPECT_FALSE(timer.InHandler());
}

INSTANTIATE_TEST_SUITE_P(WhoRestartsIt, QtTimerRestartWhileWaitingTest,
                         ::testing::Values(RestartWhileWaitingCase{"TheHandlerBeforeItWaits", true},
                                           RestartWhileWaitingCase{"AnotherTimerDuringTheWait",
                                                                   false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QtTimerTest, TheMainWindowsTimersAreOffWithTheirIntervals) {
  ShellHarness shell;
  GameShell& window = shell.Open();
  struct {
    QtTimer& timer;
    int ms;
    Qt::TimerType type;
  } const timers[] = {{window.SimulationTimer(), 25, Qt::PreciseTimer},
                      {window.CountdownTimer(), 1000, Qt::CoarseTimer},
                      {window.ClockTimer(), 1000, Qt::CoarseTimer}};
  for (const auto& t : timers) {
    EXPECT_EQ(t.timer.IntervalMs(), t.ms);
    EXPECT_FALSE(t.timer.IsEnabled());
  }
  EXPECT_EQ(window.SimulationTimer().Type(), Qt::PreciseTimer);
}

TEST(QtTimerTest, TheSimulationTimerTicksTheMatchInTheEventLoop) {
  ShellHarness shell;
  GameShell& window = shell.Open();
  window.Match().Apply(StartCommand{});
  // The player's mallet takes the target at the next tick of the 25 ms timer.
  window.GameState().Model().target = PlayerTarget{60, 350};
  EXPECT_TRUE(
      ProcessUntil([&] { return window.GameState().Model().mallets[PlayerMallet].X == 60.0f; }));
  window.Match().ResetMatch();
}

}  // namespace
}  // namespace skorvane::ui
