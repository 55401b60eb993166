#pragma once
// The fields of a match's state, listed once: the rink model, the opponent's
// memory and the match state, in the order a replay's file lays them out.
// A visitor hears a group (one line of the file) begin, then each of its
// fields by name:
//   v.Group(word, what, index)  word: the line's first word ("puck",
//                               "mallet", "target", "intent", "match");
//                               what: the group told in a message ("the
//                               puck"); index: the mallet's, -1 for the rest
//   v(name, field, bounds)      each field, a float, std::int32_t,
//                               std::int16_t, bool or an enum on std::int16_t;
//                               bounds: the values a file may hold
//                               (integers only)
// The state may be const (to read it) or not (to set it).

#include <cstdint>
#include <type_traits>

#include "match/match_state.h"
#include "opponent/opponent.h"
#include "sim/levels.h"
#include "sim/rink_model.h"

namespace skorvane {

// The least and greatest value of an integer field a file may hold.
struct FieldBounds {
  long long lo = 0, hi = 0;
};

namespace state_fields {
inline constexpr FieldBounds Any{};  // a float or a flag
inline constexpr FieldBounds Far{-1'000'000'000, 1'000'000'000};
inline constexpr FieldBounds Count{0, 32767};
}  // namespace state_fields

template <class V, class Model>
void VisitModel(V& v, Model& model) {
  static_assert(std::is_same_v<std::remove_const_t<Model>, RinkModel>);
  using state_fields::Any;
  auto& p = model.puck;
  v.Group("puck", "the puck", -1);
  v("X", p.X, Any);
  v("Y", p.Y, Any);
  v("VX", p.VX, Any);
  v("VY", p.VY, Any);
  for (int i = 0; i < 2; ++i) {
    auto& m = model.mallets[static_cast<std::size_t>(i)];
    v.Group("mallet", "the mallets", i);
    v("X", m.X, Any);
    v("Y", m.Y, Any);
    v("SubX", m.SubX, Any);
    v("SubY", m.SubY, Any);
    v("VX", m.VX, Any);
    v("VY", m.VY, Any);
    v("Speed", m.Speed, Any);
  }
  v.Group("target", "the pointer target", -1);
  v("X", model.target.X, Any);
  v("Y", model.target.Y, Any);
}

template <class V, class Intent>
void VisitIntent(V& v, Intent& intent) {
  static_assert(std::is_same_v<std::remove_const_t<Intent>, OpponentIntent>);
  using state_fields::Any;
  using state_fields::Far;
  v.Group("intent", "the opponent's memory", -1);
  v("TargetX", intent.TargetX, Far);
  v("TargetY", intent.TargetY, Far);
  v("Moving", intent.Moving, Any);
  v("Fast", intent.Fast, Any);
  v("StrikeReady", intent.StrikeReady, Any);
  v("ReadyOnArrival", intent.ReadyOnArrival, Any);
}

template <class V, class Match>
void VisitMatch(V& v, Match& match) {
  static_assert(std::is_same_v<std::remove_const_t<Match>, MatchState>);
  using state_fields::Count;
  v.Group("match", "the match state", -1);
  v("Level", match.Level, FieldBounds{0, LevelCount - 1});
  v("PlayState", match.PlayState, FieldBounds{0, 2});
  v("LastScorer", match.LastScorer, FieldBounds{0, 1});
  v("CountdownStep", match.CountdownStep, FieldBounds{0, 4});
  v("ElapsedSeconds", match.ElapsedSeconds, Count);
  v("MatchSeconds", match.MatchSeconds, Count);
  v("PlayerScore", match.PlayerScore, Count);
  v("OpponentScore", match.OpponentScore, Count);
}

// The whole state: the model, the intent, the match, in that order.
template <class V, class Model, class Intent, class Match>
void VisitState(V& v, Model& model, Intent& intent, Match& match) {
  VisitModel(v, model);
  VisitIntent(v, intent);
  VisitMatch(v, match);
}

}  // namespace skorvane
