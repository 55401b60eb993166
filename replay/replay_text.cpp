/*
 * Turns a Replay into its line-based text and back. Writing appends the header, the start state,
 * the claimed end and the events to one string. Reading goes through Reader, which takes the text
 * a line at a time, cuts each into words with Line, and checks every word as it is used. Both
 * directions share VisitState for the state's fields, InputForms for the events and EndWord for
 * the ends, so a change to one of these changes the format on both sides. Any fault in the text
 * throws Refused, which the two public read functions turn into an error result.
 */
#include "replay/replay_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <variant>
#include <vector>

#include "match/state_fields.h"
#include "records/printable_text.h"
#include "replay/player_name.h"

namespace skorvane::replay {

// The reader finds an end by comparing the file's word with these, so each word must stay
// distinct. A value outside the enum is written as "?", which the reader refuses.
const char* EndWord(MatchEnd end) {
  switch (end) {
    case MatchEnd::Win:
      return "win";
    case MatchEnd::Defeat:
      return "defeat";
    case MatchEnd::TimeUp:
      return "timeup";
    case MatchEnd::CutByStart:
      return "start";
    case MatchEnd::CutByLevel:
      return "level";
    case MatchEnd::Left:
      return "left";
  }
  return "?";
}

namespace {

constexpr std::string_view Magic = "skorvane-replay";
// The one version whose matches against the computer may hold a friend's move.
constexpr int SinglePlayerFriendMovesVersion = 2;

// ---- Writing.

void AddFloat(std::string& out, float value) {
  // Nine significant digits are enough for a 32-bit float to read back as exactly the same value,
  // which a playback needs to repeat the match bit for bit.
  char text[32];
  std::snprintf(text, sizeof text, " %.9g", static_cast<double>(value));
  out += text;
}

void Add(std::string& out, long long value) {
  out += ' ';
  out += std::to_string(value);
}

// Leaves no line break or other control byte in the output, so a text can never split its line.
// The byte 0x07 becomes \x07, for example, while bytes of 0x80 and above go out unchanged.
// Line::Split undoes each of these escapes.
void AddQuoted(std::string& out, std::string_view text) {
  out += " \"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  out += '"';
}

const char* SurfaceWord(Surface surface) {
  switch (surface) {
    case Surface::VisibleRink:
      return "rink";
    case Surface::BackBuffer:
      return "buffer";
    case Surface::SidePanel:
      return "panel";
  }
  return "?";
}

// Thrown from any depth of the reading and caught in ReadReplayHeader and ReadReplayText, so the
// steps between need no error returns.
struct Refused {
  std::string reason;
  int newerVersion = 0;  // set when it is a replay of a newer format
};

// One line cut into words: bare words, or quoted texts with their escapes
// undone.
class Line {
 public:
  // Splitting happens here, so a malformed line throws Refused before any word of it can be asked
  // for. number_ is set first because Fail puts it in the message.
  Line(std::size_t number, std::string_view text) : number_(number) { Split(text); }

  // Word, Quoted and the typed readers index with at(), which throws std::out_of_range, and the
  // read functions catch only Refused. Callers therefore check the number of words first, through
  // Expect or Count.
  std::size_t Count() const { return words_.size(); }
  const std::string& Word(std::size_t i) const { return words_.at(i); }
  bool Quoted(std::size_t i) const { return quoted_.at(i); }

  // The reason may quote the line's words: it is made printable here, so
  // that the error is safe to show wherever it goes (a terminal, a box).
  [[noreturn]] void Fail(const std::string& why) const {
    throw Refused{"line " + std::to_string(number_) + ": " + Printable(why)};
  }

  // `words` counts the key itself, while the message counts only the values: Expect("seed", 4)
  // reports that 'seed' takes 3 values. A quoted first word does not pass as a key.
  void Expect(std::string_view key, std::size_t words) const {
    if (words_.empty() || quoted_[0] || words_[0] != key) {
      Fail("expected '" + std::string(key) + "', found " +
           (words_.empty() ? std::string("an empty line") : "'" + words_[0] + "'"));
    }
    if (words_.size() != words) {
      Fail("'" + std::string(key) + "' takes " + std::to_string(words - 1) + " values, not " +
           std::to_string(words_.size() - 1));
    }
  }

  // The range is checked on the long long, before the cast, so a value too large for Int is
  // refused rather than wrapped. The whole word has to be used up: "12x" stops at the x and is a
  // bad number.
  template <typename Int>
  Int Integer(std::size_t i, long long lo, long long hi) const {
    const std::string& w = Bare(i);
    long long value = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (ec != std::errc() || end != w.data() + w.size()) Fail("bad number '" + w + "'");
    if (value < lo || value > hi) Fail("number out of range: " + w);
    return static_cast<Int>(value);
  }

  // Covers the full 64-bit range, which Integer's long long cannot hold. For an unsigned type
  // from_chars accepts no minus sign, so "-1" is refused and does not wrap.
  std::uint64_t Unsigned(std::size_t i) const {
    const std::string& w = Bare(i);
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (ec != std::errc() || end != w.data() + w.size()) Fail("bad number '" + w + "'");
    return value;
  }

  float Float(std::size_t i) const {
    const std::string& w = Bare(i);
    float value = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    // from_chars also accepts "inf" and "nan", so the finite check is what keeps them out of the
    // state.
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(value))
      Fail("bad number '" + w + "'");
    return value;
  }

  bool Flag(std::size_t i) const { return Integer<int>(i, 0, 1) == 1; }

  const std::string& Text(std::size_t i) const {
    if (!quoted_.at(i)) Fail("expected a quoted text, found '" + words_[i] + "'");
    return words_[i];
  }

  const std::string& Bare(std::size_t i) const {
    if (quoted_.at(i)) Fail("expected a number, found a text");
    return words_[i];
  }

 private:
  // Each turn of the loop skips one space or takes one whole word. Runs of spaces count as one
  // gap, and an empty line gives no words at all. words_ and quoted_ grow together, so the same
  // index fits both.
  void Split(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == ' ') {
        ++i;
        continue;
      }
      if (c == '"') {
        std::string word;
        ++i;
        bool closed = false;
        while (i < text.size()) {
          const char d = text[i++];
          if (d == '"') {
            closed = true;
            break;
          }
          if (d != '\\') {
            // AddQuoted escapes these bytes, so a raw one was not written by it.
            if (static_cast<unsigned char>(d) < 0x20) Fail("a control character in a text");
            word += d;
            continue;
          }
          // A backslash as the last character leaves `closed` false, and the line is refused below
          // for its missing quote.
          if (i >= text.size()) break;
          const char e = text[i++];
          if (e == '\\' || e == '"') {
            word += e;
          } else if (e == 'n') {
            word += '\n';
          } else if (e == 'r') {
            word += '\r';
          } else if (e == 't') {
            // With fewer than two characters left, \x falls through to the bad escape below, which
            // keeps the parse inside the text.
            word += '\t';
          } else if (e == 'x' && i + 2 <= text.size()) {
            unsigned value = 0;
            const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
            // Both digits must be hexadecimal: "\x41" gives the letter A, while "\x4g" stops after
            // one digit and is refused.
            if (ec != std::errc() || end != text.data() + i + 2) Fail("a bad \\x escape");
            word += static_cast<char>(value);
            i += 2;
          } else {
            Fail("a bad escape in a text");
          }
        }
        if (!closed) Fail("a text without its closing quote");
        // A closing quote must be followed by a space or the end of the line, so "a"b is refused
        // and not read as two words.
        if (i < text.size() && text[i] != ' ') Fail("a text runs into the next word");
        words_.push_back(std::move(word));
        quoted_.push_back(true);
        continue;
      }
      const std::size_t start = i;
      while (i < text.size() && text[i] != ' ') {
        // A tab is refused here too: only spaces separate words. A quote may open a word but not
        // stand inside a bare one.
        if (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == '"')
          Fail("a stray character in a word");
        ++i;
      }
      words_.emplace_back(text.substr(start, i - start));
      quoted_.push_back(false);
    }
  }

  std::size_t number_;
  std::vector<std::string> words_;
  std::vector<bool> quoted_;
};

// Every input's word in the file and the values that follow it, written and
// read: the one place where a kind of input meets the file. In the order of
// MatchInput's alternatives.
struct Names {
  // One object serves all the events of a Reader, so the limit on names holds for the whole file
  // and not for a single line.
  std::size_t count = 0;  // the names read so far
};

// `values` leaves out the time and the word before them, so a "press" line with its 2 values has 4
// words, and the values start at index 2. ReadEvent checks that count before it calls `read`.
struct InputForm {
  std::string_view word;
  std::size_t values;
  void (*write)(std::string& out, const MatchInput& input);
  MatchInput (*read)(const Line& line, Names& names);
};

// There is no return after Fail because Fail never returns.
Surface SurfaceOf(const Line& line, std::size_t i) {
  const std::string& w = line.Bare(i);
  if (w == "rink") return Surface::VisibleRink;
  if (w == "buffer") return Surface::BackBuffer;
  if (w == "panel") return Surface::SidePanel;
  line.Fail("an unknown surface '" + w + "'");
}

void WriteNothing(std::string&, const MatchInput&) {}

// A pointer's surface, place and the window's layout at the move.
void WritePointer(std::string& out, const PointerMove& m) {
  out += ' ';
  out += SurfaceWord(m.over);
  AddFloat(out, m.x);
  AddFloat(out, m.y);
  for (const long long v : {m.rink.left, m.rink.top, m.panel.left, m.panel.top}) Add(out, v);
}

// The indices follow WritePointer's order, after the time at 0 and the event's word at 1. A "move"
// and a "friendmove" share this layout, so a change here changes both.
PointerMove ReadPointer(const Line& line) {
  PointerMove m;
  m.over = SurfaceOf(line, 2);
  m.x = line.Float(3);
  m.y = line.Float(4);
  m.rink.left = line.Integer<std::int16_t>(5, -32768, 32767);
  m.rink.top = line.Integer<std::int16_t>(6, -32768, 32767);
  m.panel.left = line.Integer<std::int16_t>(7, -32768, 32767);
  m.panel.top = line.Integer<std::int16_t>(8, -32768, 32767);
  return m;
}

// For inputs that carry no data: reading one gives a default T. The lambda captures nothing, so it
// converts to the plain function pointer InputForm holds.
template <typename T>
constexpr InputForm Bare(std::string_view word) {
  return {word, 0, WriteNothing, [](const Line&, Names&) -> MatchInput { return T{}; }};
}

// WriteReplayText picks the entry by the variant's index, while the reader searches by word. The
// assertion below checks only the number of entries, not their order: with two bare entries
// swapped, each input would be saved under the other's word.
constexpr InputForm InputForms[] = {
    Bare<SimulationTick>("tick"),
    Bare<CountdownTick>("countdown"),
    Bare<ClockTick>("clock"),
    {"move", 7,
     [](std::string& out, const MatchInput& input) {
       WritePointer(out, std::get<PointerMove>(input));
     },
     [](const Line& line, Names&) -> MatchInput { return ReadPointer(line); }},
    {"press", 2,
     [](std::string& out, const MatchInput& input) {
       const auto& p = std::get<ButtonPress>(input);
       out += ' ';
       out += SurfaceWord(p.over);
       Add(out, static_cast<std::int16_t>(p.button));
     },
     [](const Line& line, Names&) -> MatchInput {
       ButtonPress p;
       p.over = SurfaceOf(line, 2);
       const auto button = line.Integer<std::int16_t>(3, 0, 32767);
       // The range above still lets 3 through, so the three accepted values are named one by one
       // before the cast to Button.
       if (button != 1 && button != 2 && button != 4) line.Fail("an unknown button");
       p.button = static_cast<Button>(button);
       return p;
     }},
    Bare<StartCommand>("start"),
    {"level", 1,
     [](std::string& out, const MatchInput& input) {
       Add(out, std::get<LevelCommand>(input).level);
     },
     [](const Line& line, Names&) -> MatchInput {
       return LevelCommand{line.Integer<std::int16_t>(2, -32768, 32767)};
     }},
    Bare<RecordsCommand>("records"),
    Bare<HelpCommand>("help"),
    Bare<AboutCommand>("about"),
    Bare<TimeLeftClick>("timeclick"),
    Bare<PauseKey>("togglepause"),
    Bare<PauseRequest>("pause"),
    Bare<BoxAnswered>("answer"),
    {"name", 1,
     [](std::string& out, const MatchInput& input) {
       AddQuoted(out, std::get<NameTyped>(input).name);
     },
     [](const Line& line, Names& names) -> MatchInput {
       // The 32767th name is still accepted and the next one is refused.
       if (names.count >= 32767) line.Fail("too many names");
       ++names.count;
       return NameTyped{line.Text(2)};
     }},
    {"friendmove", 7,
     [](std::string& out, const MatchInput& input) {
       WritePointer(out, std::get<FriendPointerMove>(input).move);
     },
     [](const Line& line, Names&) -> MatchInput { return FriendPointerMove{ReadPointer(line)}; }},
};
static_assert(std::size(InputForms) == std::variant_size_v<MatchInput>,
              "every kind of input has its word");

// Writes the state's lines: each group's word (a mallet's with its index),
// then its fields; the last line is left open.
class StateWriter {
 public:
  // Expects text that ends in a finished line. VisitState calls Group and then the operator for
  // each field of that group, and each later Group closes the line before it.
  explicit StateWriter(std::string& out) : out_(out) {}
  void Group(std::string_view word, std::string_view, int index) {
    if (open_) out_ += '\n';
    open_ = true;
    out_ += word;
    if (index >= 0) Add(out_, index);
  }
  void operator()(std::string_view, float value, FieldBounds) { AddFloat(out_, value); }
  void operator()(std::string_view, bool value, FieldBounds) { Add(out_, value ? 1 : 0); }
  // The integers and the enums on them.
  template <typename T>
  void operator()(std::string_view, T value, FieldBounds) {
    Add(out_, static_cast<long long>(value));
  }

 private:
  std::string& out_;
  bool open_ = false;
};

// How many words each group's line holds: its word, a mallet's index and
// its fields.
class StateWords {
 public:
  // Counts by being visited, without looking at the values. A group with an index and three fields
  // gives 2 + 3 = 5, the number Expect takes, so a field added to VisitState is counted without a
  // change here.
  void Group(std::string_view, std::string_view, int index) { words.push_back(index >= 0 ? 2 : 1); }
  template <typename T>
  void operator()(std::string_view, const T&, FieldBounds) {
    ++words.back();
  }
  std::vector<std::size_t> words;
};

}  // namespace

// Assumes a replay that is already consistent: nothing is checked here, and what the reader would
// refuse is written all the same.
std::string WriteReplayText(const Replay& replay) {
  const StartState& s = replay.start;
  std::string out;
  // An estimate that saves regrowing the string, not a limit: 1000 events reserve 65024 bytes, and
  // longer lines still fit.
  out.reserve(64 * replay.events.size() + 1024);
  out += Magic;
  Add(out, replay.version);
  if (replay.network) {
    out += "\nnetwork";
    AddQuoted(out, replay.network->hostName);
    AddQuoted(out, replay.network->guestName);
  }
  // The leading line break ends the version line or, when there is one, the network line, both of
  // which are left open above.
  out +=
      "\nseed " + std::to_string(s.random.seed) + " drawn " + std::to_string(s.random.drawn) + '\n';
  for (int level = 0; level < LevelCount; ++level) {
    out += "record";
    Add(out, level);
    AddQuoted(out, s.records[level]);
    out += '\n';
  }
  StateWriter state(out);
  VisitState(state, s.model, s.intent, s.match);
  // StateWriter leaves its last line open, so the line break has to come first here.
  out += "\ntimeleft";
  AddQuoted(out, s.timeLeft);
  out += "\nend ";
  out += EndWord(replay.claim.end);
  Add(out, replay.claim.playerScore);
  Add(out, replay.claim.opponentScore);
  AddQuoted(out, replay.claim.timeLeft);
  out += '\n';
  if (replay.claim.record) {
    out += "newrecord";
    AddQuoted(out, *replay.claim.record);
    out += '\n';
  }
  out += "events";
  // The count comes before the events so that the reader can tell a shortened list from a whole
  // one.
  Add(out, static_cast<long long>(replay.events.size()));
  out += '\n';
  for (const Event& e : replay.events) {
    out += std::to_string(e.ms);
    out += ' ';
    const InputForm& form = InputForms[e.input.index()];
    out += form.word;
    form.write(out, e.input);
    out += '\n';
  }
  out += "done\n";
  return out;
}

// ---- Reading.

namespace {

// Reads strictly forwards. pos_ is the start of the next line and number_ counts the lines taken
// so far, so an object serves for one pass over one text. It only views the text, which has to
// outlive it.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  Replay Read() {
    Replay replay;
    // The shortest event line, "0 tick\n", takes 7 bytes, so a sixth of the text's size is more
    // than any real count. It also bounds the memory ReadEvents reserves: a 600-byte file can
    // claim at most 100 events.
    const std::size_t count = ReadHeader(replay, text_.size() / 6);
    ReadEvents(replay, count);
    return replay;
  }

  // The lines before the events, through "events N" (`most` bounds N); gives
  // N. `pos_` then stands at the first event.
  std::size_t ReadHeader(Replay& replay, std::size_t most) {
    // ReadReplayText repeats these three tests in the same order to name the kind of refusal, so
    // the two places have to change together.
    if (text_.empty()) throw Refused{"the file is empty"};
    if (text_.size() > MaxReplayBytes) throw Refused{"the file is too large to be a replay"};
    if (!text_.starts_with(Magic)) throw Refused{"not a Skorvane! replay"};
    StartState& s = replay.start;
    {
      const Line line = Next("the version");
      line.Expect(Magic, 2);
      const int version = line.Integer<int>(1, 1, std::numeric_limits<int>::max());
      // Checked before any other line is read, since a newer format may differ in all that
      // follows. It throws directly because Line::Fail has no way to pass the version on.
      if (version > FormatVersion) {
        throw Refused{"line 1: a newer replay (version " + std::to_string(version) +
                          "); this game reads version " + std::to_string(FormatVersion),
                      version};
      }
      replay.version = version;
    }
    {
      Line line = Next("the random generator's place");
      // The network line is optional, so the line is looked at first and replaced by the next one
      // when it was that. Count is tested first because Word would throw on an empty line.
      if (line.Count() > 0 && !line.Quoted(0) && line.Word(0) == "network") {
        line.Expect("network", 3);
        if (replay.version < NetworkMatchesFrom) {
          line.Fail("a match between two players in a version " + std::to_string(replay.version) +
                    " replay (they come from version " + std::to_string(NetworkMatchesFrom) + ")");
        }
        replay.network = NetworkMatch{.hostName = PlayerName(line, 1, "the host's"),
                                      .guestName = PlayerName(line, 2, "the guest's")};
        line = Next("the random generator's place");
      }
      line.Expect("seed", 4);
      s.random.seed = line.Unsigned(1);
      if (line.Word(2) != "drawn") line.Fail("expected 'drawn'");
      s.random.drawn = line.Unsigned(3);
      // The count goes to the playback's random generator along with the seed, so it is bounded
      // before a playback can start from it.
      if (s.random.drawn > MaxDrawn)
        line.Fail("the generator has drawn too many numbers to follow");
    }
    for (int level = 0; level < LevelCount; ++level) {
      const Line line = Next("the records");
      line.Expect("record", 3);
      // A missing, repeated or swapped record shows as a wrong level: with level 1 left out, the
      // line for level 2 comes where 1 is expected.
      if (line.Integer<int>(1, 0, LevelCount - 1) != level)
        line.Fail("the records come in level order");
      s.records[level] = line.Text(2);
    }
    // The same VisitState call as in the writer, with a reader in its place, so the fields are
    // taken in the order they were written.
    StateReader state(*this);
    VisitState(state, s.model, s.intent, s.match);
    {
      const Line line = Next("the time left");
      line.Expect("timeleft", 2);
      s.timeLeft = line.Text(1);
    }
    {
      const Line line = Next("how the match ended");
      line.Expect("end", 5);
      const std::string& word = line.Bare(1);
      bool known = false;
      for (const MatchEnd end : {MatchEnd::Win, MatchEnd::Defeat, MatchEnd::TimeUp,
                                 MatchEnd::CutByStart, MatchEnd::CutByLevel, MatchEnd::Left}) {
        if (word == EndWord(end)) {
          replay.claim.end = end;
          known = true;
        }
      }
      if (!known) line.Fail("an unknown end '" + word + "'");
      // Between two players there is no Start to cut a match nor a level to
      // change; against the computer nobody leaves.
      const MatchEnd end = replay.claim.end;
      if (replay.network && (end == MatchEnd::CutByStart || end == MatchEnd::CutByLevel))
        line.Fail("a match between two players does not end by '" + word + "'");
      if (!replay.network && end == MatchEnd::Left)
        line.Fail("only a match between two players ends by 'left'");
      // The scores are 16-bit and may not be negative. Here they are only what the file claims;
      // nothing in the reading compares them with the events.
      replay.claim.playerScore = line.Integer<std::int16_t>(2, 0, 32767);
      replay.claim.opponentScore = line.Integer<std::int16_t>(3, 0, 32767);
      replay.claim.timeLeft = line.Text(4);
    }
    std::size_t count = 0;
    {
      Line line = Next("the events");
      // Another optional line, handled like the network line: if it is not there, this line is
      // already the events' own.
      if (line.Count() > 0 && line.Word(0) == "newrecord") {
        line.Expect("newrecord", 2);
        if (replay.network) line.Fail("a match between two players sets no record");
        replay.claim.record = line.Text(1);
        line = Next("the events");
      }
      line.Expect("events", 2);
      // A count above `most` is refused as out of range before anything is reserved for it.
      count = line.Integer<std::size_t>(1, 0, static_cast<long long>(most));
    }
    return count;
  }

  // After ReadHeader this is the number of bytes the header took, which ReadReplayHeader hands on
  // as headerBytes.
  std::size_t Position() const { return pos_; }

 private:
  // Takes exactly `count` events, then 'done', then the end of the text. Each event is stored
  // before it is checked, which does no harm because a refusal discards the whole replay.
  void ReadEvents(Replay& replay, std::size_t count) {
    replay.events.reserve(count);
    std::int64_t last = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const Line line = Next("the events (" + std::to_string(count - i) + " more were to come)");
      // Without this test an early 'done' would be refused as an event without a time, which would
      // hide that events are missing.
      if (line.Count() == 1 && !line.Quoted(0) && line.Word(0) == "done") {
        line.Fail("'done' after " + std::to_string(i) + " of the " + std::to_string(count) +
                  " events");
      }
      replay.events.push_back(ReadEvent(line, names_));
      if (Is<FriendPointerMove>(replay.events.back()) && !FriendMoves(replay)) {
        line.Fail("a friend's pointer move in a match against the computer");
      }
      // Equal times are allowed, since several calls may fall in one millisecond: 5, 5, 6 passes
      // and 5, 4 does not.
      if (replay.events.back().ms < last) line.Fail("the time goes back");
      last = replay.events.back().ms;
    }
    {
      const Line line = Next("its last line, 'done'");
      line.Expect("done", 1);
    }
    // Even an empty line after 'done' is refused.
    if (pos_ < text_.size())
      throw Refused{"line " + std::to_string(number_ + 1) + ": more after 'done'"};
  }

  // Reads the state's lines, a group a line, each value within its bounds.
  class StateReader {
   public:
    // Visits default objects once to learn how many words each group's line must hold. Only the
    // layout matters here, not the values, and the groups come in the same order as in the real
    // visit.
    explicit StateReader(Reader& reader) : reader_(reader) {
      const RinkModel model;
      const OpponentIntent intent;
      const MatchState match;
      VisitState(words_, model, intent, match);
    }
    // Takes the group's line from the file and checks its length at once, so the field operators
    // can step through it with next_ without running past its end. Fields start at word 1, or at
    // word 2 when an index comes first.
    void Group(std::string_view word, std::string_view what, int index) {
      line_.emplace(reader_.Next(std::string(what)));
      line_->Expect(word, words_.words[group_++]);
      next_ = 1;
      if (index >= 0) {
        if (line_->Integer<int>(1, 0, 1) != index)
          line_->Fail("mallet 0 comes first, then mallet 1");
        next_ = 2;
      }
    }
    // For a float the bounds go unused and Float asks only for a finite value. The integer and
    // enum versions pass theirs on to Integer.
    void operator()(std::string_view, float& value, FieldBounds) { value = line_->Float(next_++); }
    void operator()(std::string_view, bool& value, FieldBounds) { value = line_->Flag(next_++); }
    void operator()(std::string_view, std::int32_t& value, FieldBounds b) {
      value = line_->Integer<std::int32_t>(next_++, b.lo, b.hi);
    }
    void operator()(std::string_view, std::int16_t& value, FieldBounds b) {
      value = line_->Integer<std::int16_t>(next_++, b.lo, b.hi);
    }
    template <typename Enum>
    requires std::is_enum_v<Enum>
    void operator()(std::string_view, Enum& value, FieldBounds b) {
      // The bounds are checked on the underlying integer, before the cast makes an enum value of
      // it.
      value = static_cast<Enum>(line_->Integer<std::underlying_type_t<Enum>>(next_++, b.lo, b.hi));
    }

   private:
    Reader& reader_;
    StateWords words_;
    std::optional<Line> line_;
    std::size_t group_ = 0;
    std::size_t next_ = 0;
  };

  // A player's name, quoted, as the link carries it.
  static std::string PlayerName(const Line& line, std::size_t i, const char* whose) {
    // Text makes sure that the word was quoted, so a bare name is refused even when its characters
    // would do.
    const std::string& name = line.Text(i);
    if (!IsPlayerName(name)) {
      line.Fail(std::string(whose) + " name '" + name + "' is not 1 to " +
                std::to_string(MaxPlayerNameChars) + " printable ASCII characters, not all spaces");
    }
    return name;
  }

  // Where a friend's pointer move may stand: in a match between two players,
  // and in a version 2 replay, the one version whose recorder kept any input
  // that reached the rules, a friend's move included (one did nothing against
  // the computer). Version 1 came before the move existed; from version 3 on,
  // a match against the computer keeps none.
  static bool FriendMoves(const Replay& replay) {
    return replay.network.has_value() || replay.version == SinglePlayerFriendMovesVersion;
  }

  // A line counts only once its line break is there, so a file cut in the middle of its last line
  // is refused even if the words so far would parse. `what` names the part still to come, for the
  // message when the text is used up.
  Line Next(const std::string& what) {
    if (pos_ >= text_.size()) throw Refused{"the file ends before " + what + " (cut short?)"};
    const std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) {
      throw Refused{"line " + std::to_string(number_ + 1) + ": the last line is cut short"};
    }
    std::string_view text = text_.substr(pos_, end - pos_);
    // Accepts files whose lines end in CR LF. One CR is dropped; a second would be refused by
    // Split as a control character.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    pos_ = end + 1;
    ++number_;
    return Line(number_, text);
  }

  static Event ReadEvent(const Line& line, Names& names) {
    if (line.Count() < 2) line.Fail("an event needs its time and its name");
    Event e;
    // Half the range leaves room for later arithmetic: two such times can be added without
    // overflow.
    e.ms = line.Integer<std::int64_t>(0, 0, std::numeric_limits<std::int64_t>::max() / 2);
    const std::string& word = line.Bare(1);
    const InputForm* form = nullptr;
    for (const InputForm& f : InputForms) {
      if (f.word == word) form = &f;
    }
    if (form == nullptr) line.Fail("an unknown event '" + word + "'");
    // The 2 stands for the time and the word. Past this check, each form's `read` can index its
    // values freely.
    if (line.Count() != form->values + 2) {
      line.Fail("'" + word + "' takes " + std::to_string(form->values) + " values, not " +
                std::to_string(line.Count() - 2));
    }
    e.input = form->read(line, names);
    return e;
  }

  Names names_;
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t number_ = 0;
};

}  // namespace

// Works on just the beginning of a file, as long as it reaches through the "events" line; a
// shorter piece is refused like a file cut short. The events themselves are not looked at, so
// success does not mean that the whole replay reads.
HeaderResult ReadReplayHeader(std::string_view start) {
  HeaderResult result;
  try {
    Reader reader(start);
    // The piece's own size says nothing about how many events the whole file holds, so the count
    // is bounded by the largest file allowed.
    result.eventCount = reader.ReadHeader(result.replay, MaxReplayBytes / 6);
    result.headerBytes = reader.Position();
    result.ok = true;
  } catch (const Refused& refused) {
    // ReadHeader fills the replay as it goes, so a failure would otherwise leave it half read.
    result.replay = Replay{};
    result.error = refused.reason;
  }
  return result;
}

// Reads the whole text or nothing: the replay is assigned only after Read returns, so a refused
// text leaves the default one in the result.
ReadResult ReadReplayText(std::string_view text) {
  ReadResult result;
  try {
    result.replay = Reader(text).Read();
    result.ok = true;
  } catch (const Refused& refused) {
    result.error = refused.reason;
    // The kind is worked out from the text again, from the plainest cause down. Damaged is what
    // remains: the text starts as a replay and is not of a newer version, but some line did not
    // fit.
    if (text.empty()) {
      result.refusal = ReadRefusal::Empty;
    } else if (text.size() > MaxReplayBytes) {
      result.refusal = ReadRefusal::TooLarge;
    } else if (!text.starts_with(Magic)) {
      result.refusal = ReadRefusal::NotAReplay;
    } else if (refused.newerVersion != 0) {
      result.refusal = ReadRefusal::Newer;
      result.newerVersion = refused.newerVersion;
    } else {
      result.refusal = ReadRefusal::Damaged;
    }
  }
  return result;
}

}  // namespace skorvane::replay
