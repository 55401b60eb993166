/*
 * Plays runs of matches and checks the game through an observer that is called around each tick,
 * at goals, messages and match ends. Checker copies the state before a tick and compares the
 * result with it afterwards; CheckOutcome and CheckRecords then judge the finished match. A failed
 * check throws Broken, which RunSoak turns into a report with a replay script made from the copied
 * state. Everything random in a run comes from seeds mixed from the configured seed and the run
 * number, so a run can be repeated on its own.
 */
#include "tools/soak/soak.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "match/match_input.h"
#include "match/player_input.h"
#include "match/state_fields.h"
#include "records/records_store.h"
#include "tools/headless/headless_game.h"
#include "tools/headless/ladder.h"

namespace skorvane::soak {

namespace {

using headless::HeadlessGame;
using headless::MatchOutcome;
using headless::MixSeed;
using headless::PlayerStyle;

// Thrown by the checks with a description of what failed. RunSoak catches it around each match and
// ends the soak there.
struct Broken {
  std::string what;
};

// Nine significant digits are enough to read a 32-bit float back exactly, so a script written with
// them restores the same state.
std::string Num(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.9g", v);
  return buffer;
}

// The game's state just before a tick: enough to replay the tick in simtrace.
struct TickStart {
  RinkModel model;
  OpponentIntent intent;
  int level = 0;
  int playerScore = 0, opponentScore = 0;
  bool valid = false;
};

// Makes a player from a seed: maxStep from 20 to 60, reactionTicks 0 to 6, guardY from 330 to 375,
// and so on. The fields take their numbers from one engine in turn, so moving, adding or removing
// a line changes the player that a given seed stands for.
PlayerStyle StyleFor(std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  PlayerStyle style;
  style.maxStep = 20 + 40 * unit(engine);
  style.reactionTicks = static_cast<int>(engine() % 7);
  style.jitter = 4 * unit(engine);
  style.guardY = 330 + 45 * unit(engine);
  style.reach = 40 + 60 * unit(engine);
  style.strikeDepth = 5 + 20 * unit(engine);
  return style;
}

// Minutes and two-digit seconds: 75 gives "1:15" and 60 gives "1:00". CheckRecords compares and
// stores this text, so its form has to match the one the game keeps in its records.
std::string ClockText(int seconds) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d:%02d", seconds / 60, seconds % 60);
  return buffer;
}

// Whether every float of the model is finite.
class FiniteCheck {
 public:
  void Group(std::string_view, std::string_view, int) {}
  void operator()(std::string_view, float value, FieldBounds) {
    // Once false it stays false, whatever values follow.
    finite = finite && std::isfinite(value);
  }
  bool finite = true;
};

bool Finite(const RinkModel& m) {
  FiniteCheck check;
  VisitModel(check, m);
  return check.finite;
}

// The state's lines of a simtrace script: the puck, the mallets where they
// stand (their velocities are the tick's own), the pointer target and the
// opponent's memory.
class ScriptLines {
 public:
  explicit ScriptLines(std::ostream& out) : out_(out) {}
  // Each group starts a line of its own, closing the one before it; the last is left open for End
  // to close. An index below zero is not written.
  void Group(std::string_view word, std::string_view, int index) {
    if (open_) out_ << "\n";
    open_ = true;
    mallet_ = word == "mallet";
    out_ << word;
    if (index >= 0) out_ << ' ' << index;
  }
  void operator()(std::string_view name, float value, FieldBounds) {
    // The mallet command takes just the position and the two Sub values, and simtrace refuses a
    // line with more tokens than it expects.
    if (mallet_ && (name == "VX" || name == "VY" || name == "Speed")) return;
    out_ << ' ' << Num(value);
  }
  void operator()(std::string_view, bool value, FieldBounds) { out_ << ' ' << (value ? 1 : 0); }
  void operator()(std::string_view, std::int32_t value, FieldBounds) { out_ << ' ' << value; }
  void End() {
    if (open_) out_ << "\n";
  }

 private:
  std::ostream& out_;
  bool open_ = false;
  bool mallet_ = false;
};

bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; }

// Holds what has to be remembered between the callbacks of a match. BeforeTick takes the snapshot
// and opens the tick, GoalHandedOver and OnMessage note and check what happens inside it, and
// AfterTick closes it and compares. Ended leaves the text of the result box in box_ for the next
// OnMessage to match.
class Checker final : public headless::TickObserver {
 public:
  Checker(std::uint64_t chaosSeed, bool chaos, std::function<void(HeadlessGame&)> tamper)
      : chaos_(chaosSeed), chaosOn_(chaos), tamper_(std::move(tamper)) {}

  // Called before each match, since one Checker serves a whole run. The chaos engine is not
  // reseeded, so each match gets different disturbances.
  void StartMatch() {
    endings_ = 0;
    box_.reset();
    pausedSteps_ = 0;
    pauses_ = 0;
  }
  int Endings() const { return endings_; }

  // The simtrace script of the last tick's start, with the draws it made.
  std::string Script(HeadlessGame& game) const {
    std::ostringstream s;
    if (!start_.valid) return "# no tick has run yet\n";
    const RinkModel& m = start_.model;
    const OpponentIntent& i = start_.intent;
    s << "# the state at the start of the tick; replay with: simtrace < this file\n";
    s << "level " << start_.level << "\n";
    ScriptLines lines(s);
    VisitModel(lines, m);
    VisitIntent(lines, i);
    lines.End();
    headless::RecordingRandom& random = game.Random();
    // The recorder keeps a limited number of draws but counts all of them. When the tick made
    // more, the script says so, and a replay runs out of draws if it needs the rest.
    const int kept = random.Count() < headless::RecordingRandom::MaxKept
                         ? random.Count()
                         : headless::RecordingRandom::MaxKept;
    if (random.Count() > kept)
      s << "# the tick drew " << random.Count() << " numbers; the first " << kept << " follow\n";
    if (kept > 0) {
      s << "draws";
      char buffer[40];
      for (int d = 0; d < kept; ++d) {
        // Seventeen significant digits bring a double back exactly, so the replay draws the same
        // numbers.
        std::snprintf(buffer, sizeof buffer, " %.17g", random.Kept(d));
        s << buffer;
      }
      s << "\n";
    }
    s << "tick 1\n";
    return s.str();
  }

  void BeforeTick(HeadlessGame& game) override {
    // Runs ahead of the snapshot, so a change made here is part of the state the script replays.
    if (tamper_) tamper_(game);
    start_.model = game.Model();
    start_.intent = game.Intent();
    const MatchState& state = game.Match().State();
    start_.level = state.Level;
    start_.playerScore = state.PlayerScore;
    start_.opponentScore = state.OpponentScore;
    start_.valid = true;
    goalThisTick_ = false;
    inTick_ = true;
  }

  void AfterTick(HeadlessGame& game) override {
    inTick_ = false;
    const RinkModel& m = game.Model();
    // Comes first so that a NaN is reported as such; it would also fail the range checks below,
    // but as a misplaced puck or mallet.
    if (!Finite(m)) throw Broken{"a model value is not finite"};
    const Puck& p = m.puck;
    // This holds after a goal too, although GoalHandedOver demands a puck beyond the edge: by the
    // end of the tick the puck has to be back inside the rink.
    if (!Within(p.X, PuckMinX, PuckMaxX) || !Within(p.Y, PuckMinY, PuckMaxY)) {
      throw Broken{"puck outside the rink at (" + Num(p.X) + ", " + Num(p.Y) + ")"};
    }
    const Mallet& me = m.mallets[PlayerMallet];
    if (!Within(me.X, 15, 225) || !Within(me.Y, 225.5, 385)) {
      throw Broken{"player's mallet outside its half at (" + Num(me.X) + ", " + Num(me.Y) + ")"};
    }
    CheckOpponent(game);
    const MatchState& state = game.Match().State();
    const auto play = static_cast<std::int16_t>(state.PlayState);
    if (play < 0 || play > 2) throw Broken{"PlayState " + std::to_string(play)};
    if (!Within(state.PlayerScore, 0, 7) || !Within(state.OpponentScore, 0, 7)) {
      throw Broken{"score " + std::to_string(state.PlayerScore) + " - " +
                   std::to_string(state.OpponentScore)};
    }
    const bool ended = state.PlayState == PlayStatus::Idle;
    const int dMe = state.PlayerScore - start_.playerScore;
    const int dThem = state.OpponentScore - start_.opponentScore;
    // A tick that ends the match must leave both scores at zero. Otherwise neither score may fall,
    // and together they rise by one exactly when a goal was handed over: 3 - 2 to 4 - 2 needs a
    // goal, 3 - 2 to 3 - 2 needs none, and 3 - 2 to 4 - 3 is broken either way.
    const bool scoresOk =
        ended ? (state.PlayerScore == 0 && state.OpponentScore == 0)
              : (dMe >= 0 && dThem >= 0 && dMe + dThem <= 1 && (dMe + dThem == 1) == goalThisTick_);
    if (!scoresOk) {
      throw Broken{"score went from " + std::to_string(start_.playerScore) + " - " +
                   std::to_string(start_.opponentScore) + " to " +
                   std::to_string(state.PlayerScore) + " - " + std::to_string(state.OpponentScore) +
                   (goalThisTick_ ? " with a goal" : " without a goal")};
    }
  }

  // Checks a goal at the moment the tick hands it over, while the puck is still past the edge:
  // above PuckMinY for the player's goal, below PuckMaxY for the opponent's, and with X from 90 to
  // 150. The side is kept for the message that OnMessage checks.
  void GoalHandedOver(HeadlessGame& game, Goal side) override {
    if (!inTick_) throw Broken{"goal outside a tick"};
    if (goalThisTick_) throw Broken{"two goals in one tick"};
    goalThisTick_ = true;
    goalSide_ = side;
    const Puck& p = game.Model().puck;
    const bool top = side == Goal::ForPlayer;
    const bool beyond = top ? p.Y < PuckMinY : p.Y > PuckMaxY;
    if (!beyond || !Within(p.X, 90, 150)) {
      throw Broken{std::string(top ? "top" : "bottom") + " goal with the puck at (" + Num(p.X) +
                   ", " + Num(p.Y) + ")"};
    }
  }

  // The match tells its end: once a match, at its true score, and the box that
  // follows says so.
  void Ended(HeadlessGame& game, const MatchEnded& ended) override {
    const MatchState& state = game.Match().State();
    const std::string level = std::to_string(state.Level);
    const std::string score =
        std::to_string(state.PlayerScore) + " - " + std::to_string(state.OpponentScore);
    // Counted before the checks; CheckOutcome later requires exactly one ending per match.
    ++endings_;
    if (ended.level != state.Level || ended.playerScore != state.PlayerScore ||
        ended.opponentScore != state.OpponentScore ||
        ended.timeLeft != game.Match().TimeLeftText()) {
      throw Broken{"the end told at " + std::to_string(ended.playerScore) + " - " +
                   std::to_string(ended.opponentScore) + " with the match at " + score};
    }
    switch (ended.how) {
      case MatchEnd::Win:
        // The scores are still those of the finished match here, whereas AfterTick expects them to
        // be zero once the state is Idle.
        if (state.PlayerScore != 7 || state.OpponentScore >= 7)
          throw Broken{"a win told at " + score};
        box_ = "You defeated Level " + level + "!";
        return;
      case MatchEnd::Defeat:
        if (state.OpponentScore != 7 || state.PlayerScore >= 7)
          throw Broken{"a defeat told at " + score};
        box_ = "You were defeated by Level " + level + ".";
        return;
      case MatchEnd::TimeUp:
        // The clock stands one second past the match length when the time-up is told, while
        // CheckOutcome expects the outcome's clockSeconds to equal the length itself.
        if (state.ElapsedSeconds != MatchLengthSeconds + 1) {
          throw Broken{"the time up told after " + std::to_string(state.ElapsedSeconds) +
                       " clock seconds"};
        }
        box_ = "Time Up\r\n" + score;
        return;
      // These endings leave the switch and reach the throw below it.
      case MatchEnd::CutByStart:
      case MatchEnd::CutByLevel:
      case MatchEnd::Left:
        break;
    }
    throw Broken{"a match cut short, which the soak never does"};
  }

  void OnMessage(HeadlessGame& game, std::string_view text) override {
    (void)game;
    // Goal messages are recognised first, so one may arrive while a result box is still due
    // without being taken for it.
    if (text == "You Get it!" || text == "You lost!") {
      // The goal's message names the side the tick handed over.
      const Goal side = text == "You Get it!" ? Goal::ForPlayer : Goal::ForOpponent;
      if (!inTick_ || !goalThisTick_) throw Broken{"goal message without a goal in the tick"};
      if (side != goalSide_)
        throw Broken{"goal message '" + std::string(text) + "' for the other side"};
    } else if (box_) {
      // The result box shows what the match told.
      if (text != *box_)
        throw Broken{"result box '" + std::string(text) + "' where '" + *box_ + "' was told"};
      // The box is used up, so a second one is reported as unexpected.
      box_.reset();
    } else {
      throw Broken{"unexpected message '" + std::string(text) + "'"};
    }
  }

  // Disturbs the match between steps when chaos is on. While the match is paused it only counts
  // down to the resume and draws no numbers.
  void BetweenSteps(HeadlessGame& game) override {
    if (!chaosOn_) return;
    MatchController& match = game.Match();
    if (match.State().PlayState == PlayStatus::Paused) {
      // A pausedSteps_ of 1 resumes at the very next call, and 120 at the 120th.
      if (--pausedSteps_ <= 0)
        match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});  // resume
      return;
    }
    // Of 40000 values, 0 to 9 ask for a pause, 10 and 11 click the time left, and 12 and 13 press
    // the middle button on the side panel. After four pauses in a match the values 0 to 9 fail the
    // first test and fall through to the time click.
    const std::uint64_t roll = chaos_() % 40000;
    if (roll < 10 && pauses_ < 4) {
      ++pauses_;
      pausedSteps_ = 1 + static_cast<int>(chaos_() % 120);
      // Ignored during a countdown.
      match.Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});
    } else if (roll < 12) {
      match.Apply(TimeLeftClick{});
    } else if (roll < 14) {
      match.Apply(ButtonPress{.over = Surface::SidePanel, .button = Button::Middle});
    }
  }

 private:
  void CheckOpponent(HeadlessGame& game) const {
    const Mallet& them = game.Model().mallets[OpponentMallet];
    auto where = [&them] { return "(" + Num(them.X) + ", " + Num(them.Y) + ")"; };
    // On every level but 2 the mallet just has to stay within fixed bounds.
    if (start_.level != 2) {
      if (!Within(them.X, 15, 225) || !Within(them.Y, 15, 185))
        throw Broken{"opponent's mallet at " + where()};
      return;
    }
    // Level 2 is judged by where the puck and the mallet stood at the start of the tick, because
    // the chase is expected to put the mallet at the puck's earlier X.
    const Puck& p = start_.model.puck;
    const Mallet& before = start_.model.mallets[OpponentMallet];
    const bool chase = std::fabs(p.VY) < 15 && p.Y < 200 && before.Y < p.Y;
    if (chase && !goalThisTick_) {
      // The chase moves down 30 a tick and stops at 185: from 100 to 130, but from 170 to 185.
      const double y = before.Y + 30 < 185 ? before.Y + 30 : 185;
      if (them.X != p.X || them.Y != static_cast<float>(y))
        throw Broken{"level 2 chase put the mallet at " + where()};
      return;
    }
    // Without a chase, or in a tick with a goal, the mallet has to stand on one of four fixed
    // rows.
    const bool lineY = them.Y == 15 || them.Y == 40 || them.Y == 60 || them.Y == 70;
    if (!Within(them.X, 30, 210) || !lineY) throw Broken{"level 2 mallet at " + where()};
  }

  std::mt19937_64 chaos_;
  bool chaosOn_;
  std::function<void(HeadlessGame&)> tamper_;
  TickStart start_;
  bool goalThisTick_ = false;
  Goal goalSide_ = Goal::ForPlayer;  // of this tick's goal
  // True from BeforeTick to AfterTick; a goal or a goal message at another time is an error.
  bool inTick_ = false;
  int endings_ = 0;
  std::optional<std::string> box_;  // the result box the end told calls for
  int pausedSteps_ = 0;
  int pauses_ = 0;
};

// The records after a match: the stored record of the level changes only for a
// win that beats it (or where there was none), and then to that result with
// the typed name; the file holds what memory holds.
void CheckRecords(HeadlessGame& game, const Records& before, int level, const MatchOutcome& outcome,
                  bool& newRecord) {
  // Starts from the book as it was before the match and changes at most the played level's entry.
  Records expected = before;
  newRecord = false;
  if (!outcome.stalled && outcome.end == MatchEnd::Win) {
    // The record shows the time left, so the seconds played are taken from the match length.
    const std::string timeLeft = ClockText(MatchLengthSeconds - outcome.clockSeconds);
    if (WinSetsRecordOutright(before[level]) ||
        RecordIsBetter(before, level, outcome.goalsFor, outcome.goalsAgainst, timeLeft)) {
      expected[level] =
          FormatRecord(outcome.goalsFor, outcome.goalsAgainst, timeLeft) + " " + game.PlayerName();
      newRecord = true;
    }
  }
  // The whole book is compared, so a change to another level's record fails too, although the
  // message quotes just the played level.
  if (!(game.Book().All() == expected)) {
    throw Broken{"level " + std::to_string(level) + " record is '" + game.Book().All()[level] +
                 "', expected '" + expected[level] + "'"};
  }
  // The file is read back only after a new record.
  if (newRecord && !(LoadRecords(HeadlessGame::ProgramFolder, game.Files()) == expected)) {
    throw Broken{"the records file does not hold the new record"};
  }
}

// Checks that the match's result agrees with itself: one ending told, no stall, seven goals for
// exactly the winning side, and for a time-up a full clock with both sides below seven. Cut
// matches fail whatever their score.
void CheckOutcome(const MatchOutcome& o, int endings) {
  bool ok = endings == 1 && !o.stalled;
  switch (o.end) {
    case MatchEnd::Win:
      ok = ok && o.goalsFor == 7 && o.goalsAgainst < 7;
      break;
    case MatchEnd::Defeat:
      ok = ok && o.goalsAgainst == 7 && o.goalsFor < 7;
      break;
    case MatchEnd::TimeUp:
      ok = ok && o.clockSeconds == MatchLengthSeconds && o.goalsFor < 7 && o.goalsAgainst < 7;
      break;
    case MatchEnd::CutByStart:
    case MatchEnd::CutByLevel:
    case MatchEnd::Left:
      ok = false;
      break;
  }
  if (!ok) {
    throw Broken{"match ended " +
                 (o.stalled ? std::string("stalled") : std::to_string(static_cast<int>(o.end))) +
                 " at " + std::to_string(o.goalsFor) + " - " + std::to_string(o.goalsAgainst) +
                 " after " + std::to_string(o.clockSeconds) + " clock seconds with " +
                 std::to_string(endings) + " result messages"};
  }
}

}  // namespace

SoakReport RunSoak(const SoakConfig& config) {
  SoakReport report;
  const auto started = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  // The time is looked at between runs, so a run once begun plays all its matches and may end
  // after the limit.
  for (std::uint64_t r = 0; r < config.runs && elapsed() < config.seconds; ++r) {
    // The seeds hang on this number and not on r, so starting at run K repeats run K exactly.
    const std::uint64_t run = config.firstRun + r;
    const std::uint64_t runSeed = MixSeed(config.seed, run);
    // Each consumer gets a seed of its own, so the numbers chaos draws do not shift those of the
    // game or the player's style.
    HeadlessGame game(MixSeed(runSeed, 0), StyleFor(MixSeed(runSeed, 1)), MixSeed(runSeed, 2));
    Checker checker(MixSeed(runSeed, 3), config.chaos, config.beforeEachTick);
    ++report.runs;
    for (int match = 0; match < config.matchesPerRun; ++match) {
      // With six levels, run 4 plays levels 4, 5, 0, 1 and so on.
      const auto level = static_cast<int>((run + static_cast<std::uint64_t>(match)) % LevelCount);
      try {
        game.SetLevel(level);
        // A copy taken before the match, since the game and its book last for the whole run and a
        // win may change them.
        const Records before = game.Book().All();
        checker.StartMatch();
        const MatchOutcome outcome = game.PlayMatch(&checker);
        // Has to come before CheckRecords and the tallies, as it throws for stalled and cut
        // matches.
        CheckOutcome(outcome, checker.Endings());
        bool newRecord = false;
        CheckRecords(game, before, level, outcome, newRecord);
        ++report.matches;
        report.ticks += static_cast<std::uint64_t>(outcome.ticks);
        report.wins += outcome.end == MatchEnd::Win;  // never stalled: CheckOutcome
        report.defeats += outcome.end == MatchEnd::Defeat;
        report.timeUps += outcome.end == MatchEnd::TimeUp;
        report.newRecords += newRecord;
      } catch (const Broken& broken) {
        // The rerun line repeats the run from its first match, because later matches start from
        // what earlier ones left behind. The script after it replays just the last tick.
        std::ostringstream text;
        text << "soak: invariant broken: " << broken.what << "\n"
             << "  seed " << config.seed << ", run " << run << ", level " << level << ", match "
             << match << " of the run, tick " << game.TicksSoFar() << " of the run\n"
             << "  rerun: soak_headless --seed " << config.seed << " --first-run " << run
             << " --runs 1" << (config.chaos ? "" : " --no-chaos") << "\n"
             << checker.Script(game);
        report.violation = text.str();
        report.seconds = elapsed();
        return report;
      }
    }
  }
  report.seconds = elapsed();
  return report;
}

}  // namespace skorvane::soak
