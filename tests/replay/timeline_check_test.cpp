// The timeline check on its own, in virtual time: timelines the game's timers
// can give pass, and a call early, a duplicated one, or one missing while its
// timer was due and free is refused at that step, with the reason.

#include "replay/timeline_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace skorvane::replay {
namespace {

constexpr auto Sim = TimerSlot::Simulation;
constexpr auto Count = TimerSlot::Countdown;
constexpr auto Clock = TimerSlot::Clock;

struct Step {
  enum What : std::uint8_t { At, On, Off, Call, Back } what;
  TimerSlot timer = Sim;
  std::int64_t ms = 0;
};

Step At(std::int64_t ms) { return {Step::At, Sim, ms}; }
Step On(TimerSlot t) { return {Step::On, t}; }
Step Off(TimerSlot t) { return {Step::Off, t}; }
// A call at `ms` that returns at once: the event, the call and its return.
std::vector<Step> Calls(TimerSlot t, std::int64_t ms) {
  return {At(ms), {Step::Call, t}, {Step::Back, t}};
}
// A call at `ms` whose handler opens a box: it returns at a Back of its own.
std::vector<Step> OpenCall(TimerSlot t, std::int64_t ms) { return {At(ms), {Step::Call, t}}; }
Step Back(TimerSlot t) { return {Step::Back, t}; }

// Ticks every `every` ms from `from` to `to` inclusive.
std::vector<Step> Ticks(std::int64_t from, std::int64_t to, std::int64_t every = 25) {
  std::vector<Step> steps;
  for (std::int64_t ms = from; ms <= to; ms += every) {
    const auto call = Calls(Sim, ms);
    steps.insert(steps.end(), call.begin(), call.end());
  }
  return steps;
}

struct Case {
  const char* what;
  std::vector<std::vector<Step>> parts;
  // Empty: the whole timeline passes; else the ms of the call refused and a
  // piece of its reason.
  std::int64_t refusedAt = -1;
  const char* reason = "";
  TimelineCheck::Times times = TimelineCheck::Times::Steady;
};

// The press at 0 turns the simulation timer and the countdown on; the serve at
// the fourth countdown call turns the clock on and the countdown off.
std::vector<Step> Press() { return {At(0), On(Sim), On(Count)}; }

const Case KCases[] = {
    {"ticks_and_countdown_calls_on_schedule_pass",
     {Press(), Ticks(25, 975), Calls(Count, 1000), Ticks(1025, 1975), Calls(Count, 2000),
      Ticks(2025, 2500)}},
    {"a_tick_held_up_is_followed_soon_by_the_next_on_schedule",
     {Press(), Ticks(25, 50), Calls(Sim, 95), Calls(Sim, 100), Ticks(125, 500)}},
    {"a_long_hold_up_owes_no_calls",
     {Press(), Ticks(25, 500), Calls(Count, 1000), Ticks(10'000, 10'025), Calls(Count, 10'030),
      Ticks(10'050, 10'500)}},
    {"coarse_calls_drifting_towards_a_round_part_of_a_second_pass",
     {Press(),
      Ticks(25, 175),
      {At(200), Off(Count), On(Count)},
      Calls(Count, 1150),
      Ticks(1175, 2075),
      Calls(Count, 2100),
      Ticks(2125, 3025),
      Calls(Count, 3050),
      Ticks(3075, 3975),
      Calls(Count, 4000)}},
    {"a_coarse_call_due_late_by_its_rounding_passes",
     {Press(), Ticks(25, 1125), Calls(Count, 1126)}},
    {"a_timer_turned_off_is_owed_nothing",
     {Press(), Ticks(25, 500), {At(510), Off(Count)}, Ticks(525, 3000)}},
    {"a_handler_in_a_box_is_owed_nothing_until_it_returns",
     {Press(),
      Ticks(25, 975),
      OpenCall(Count, 1000),
      Ticks(1025, 5000),
      {At(5010), Back(Count)},
      Ticks(5025, 6075)}},
    {"a_restart_begins_the_schedule_again",
     {Press(),
      Ticks(25, 975),
      Calls(Count, 1000),
      {At(1500), Off(Count), At(1600), On(Count)},
      Calls(Count, 1600 + 1000 - 250)}},
    {"a_restarted_coarse_timer_early_for_its_new_schedule_is_refused",
     {Press(),
      Ticks(25, 975),
      Calls(Count, 1000),
      {At(1500), Off(Count), At(1600), On(Count)},
      Calls(Count, 1600 + 1000 - 251)},
     2349,
     "the 1st call since the countdown was turned on (at 1600 ms or later) comes at 2350 ms"},

    {"a_tick_at_the_press_is_refused", {Press(), Calls(Sim, 0)}, 0, "too early"},
    {"a_tick_a_millisecond_early_is_refused",
     {Press(), Ticks(25, 100), Calls(Sim, 124)},
     124,
     "the 5th call since the simulation timer was turned on (at 0 ms or later) comes at 125 ms"},
    {"a_duplicated_tick_is_refused", {Press(), Ticks(25, 50), Calls(Sim, 50)}, 50, "too early"},
    {"a_coarse_call_more_than_250_ms_early_is_refused",
     {Press(),
      Ticks(25, 175),
      {At(200), Off(Count), On(Count)},
      Calls(Count, 1150),
      Ticks(1175, 1925),
      Calls(Count, 2200 - 251)},
     1949,
     "countdown call at 1949 ms, too early"},
    {"a_countdown_call_missing_while_ticks_go_on_is_refused",
     {Press(), Ticks(25, 1200)},
     1150,
     "the 3rd since the countdown fell due (by 1075 ms) while on and free"},
    {"two_ticks_may_come_past_due_a_third_may_not",
     {Press(), Ticks(25, 975), Calls(Count, 1000), Ticks(1025, 2100), Calls(Count, 2101),
      Ticks(2125, 3300)},
     3225,
     "tick at 3225 ms, the 3rd since the countdown fell due (by 3151 ms)"},
    {"a_countdown_missing_after_its_handler_returned_from_a_box_is_refused",
     {Press(),
      Ticks(25, 975),
      OpenCall(Count, 1000),
      Ticks(1025, 5000),
      {At(5010), Back(Count)},
      Ticks(5025, 6200)},
     6150,
     "fell due (by 6075 ms)"},
    {"the_clock_missing_after_the_serve_is_refused",
     {Press(),
      Ticks(25, 975),
      Calls(Count, 1000),
      Ticks(1025, 1975),
      Calls(Count, 2000),
      Ticks(2025, 2975),
      Calls(Count, 3000),
      Ticks(3025, 3975),
      {At(4000), {Step::Call, Count}, On(Clock), Off(Count), Back(Count)},
      Ticks(4025, 5200)},
     5150,
     "the clock fell due (by 5075 ms) while on and free: a clock call is missing"},
    {"the_time_going_back_is_refused", {Press(), Ticks(25, 100), Calls(Sim, 99)}, 99, "goes back"},
};

// A match between two players, in the virtual time its recording holds: each
// call exactly at its time, in the timers' order, before the inputs at that
// time; the calls due while a handler's box stands open dropped.
constexpr auto Virtual = TimelineCheck::Times::Virtual;
const Case VirtualCases[] = {
    {"calls_at_their_times_in_order_pass",
     {Press(),
      Ticks(25, 1000),
      Calls(Count, 1000),
      {At(1000)},
      Ticks(1025, 2000),
      Calls(Count, 2000)},
     -1,
     "",
     Virtual},
    {"the_countdown_behind_a_ticks_box_and_the_ticks_after_it_pass",
     {Press(),
      Ticks(25, 500),
      OpenCall(Sim, 525),
      Calls(Count, 1000),
      {At(1100), Back(Sim)},
      Ticks(1125, 2000),
      Calls(Count, 2000)},
     -1,
     "",
     Virtual},
    {"a_tick_turned_on_again_starts_afresh",
     {Press(), Ticks(25, 100), {At(110), Off(Sim), On(Sim)}, Ticks(135, 235)},
     -1,
     "",
     Virtual},
    {"a_tick_late_is_refused",
     {Press(), Ticks(25, 100), Calls(Sim, 150)},
     150,
     "a tick at 150 ms, where the simulation timer falls due at 125 ms (that call is missing)",
     Virtual},
    {"a_tick_a_millisecond_early_is_refused",
     {Press(), Ticks(25, 100), Calls(Sim, 124)},
     124,
     "falls due at 125 ms",
     Virtual},
    {"an_input_before_the_tick_due_at_its_time_is_refused",
     {Press(), Ticks(25, 50), {At(75)}},
     75,
     "a tick is missing: the simulation timer fell due at 75 ms, before any other input at 75 ms",
     Virtual},
    {"the_countdown_before_the_tick_due_with_it_is_refused",
     {Press(), Ticks(25, 975), Calls(Count, 1000)},
     1000,
     "the simulation timer fell due at 1000 ms, before a countdown call at 1000 ms",
     Virtual},
    {"a_countdown_missing_behind_a_box_is_refused",
     {Press(), Ticks(25, 500), OpenCall(Sim, 525), {At(1100)}},
     1100,
     "a countdown call is missing: the countdown fell due at 1000 ms",
     Virtual},
    {"a_tick_at_the_boxs_answer_is_refused",
     {Press(), Ticks(25, 500), OpenCall(Sim, 525), {At(600), Back(Sim)}, Calls(Sim, 600)},
     600,
     "falls due at 625 ms",
     Virtual},
    {"a_steady_clocks_slack_is_refused",
     {Press(), Ticks(25, 50), Calls(Sim, 95)},
     95,
     "falls due at 75 ms",
     Virtual},
};

class TimelineCheckTable : public ::testing::TestWithParam<Case> {};

TEST_P(TimelineCheckTable, PassesOrRefusesAtTheRightCall) {
  const Case& c = GetParam();
  TimelineCheck check(c.times);
  std::int64_t now = 0;
  for (const auto& part : c.parts) {
    for (std::size_t i = 0; i < part.size(); ++i) {
      const Step& step = part[i];
      std::optional<std::string> refused;
      switch (step.what) {
        case Step::At:
          now = step.ms;
          // A timer's call when a call follows it.
          refused = check.Reached(step.ms, i + 1 < part.size() && part[i + 1].what == Step::Call);
          break;
        case Step::On:
          check.Switched(step.timer, true);
          break;
        case Step::Off:
          check.Switched(step.timer, false);
          break;
        case Step::Call:
          refused = check.Called(step.timer);
          break;
        case Step::Back:
          check.Returned(step.timer);
          break;
      }
      if (refused) {
        ASSERT_GE(c.refusedAt, 0) << "refused at " << now << " ms: " << *refused;
        EXPECT_EQ(now, c.refusedAt) << *refused;
        EXPECT_NE(refused->find(c.reason), std::string::npos) << *refused;
        return;
      }
    }
  }
  EXPECT_LT(c.refusedAt, 0) << "passed, though it should be refused at " << c.refusedAt << " ms";
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

INSTANTIATE_TEST_SUITE_P(Timelines, TimelineCheckTable, ::testing::ValuesIn(KCases),
                         NameFromWhat<::testing::TestParamInfo<Case>>);
INSTANTIATE_TEST_SUITE_P(VirtualTimelines, TimelineCheckTable, ::testing::ValuesIn(VirtualCases),
                         NameFromWhat<::testing::TestParamInfo<Case>>);

}  // namespace
}  // namespace skorvane::replay
