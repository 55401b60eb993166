/*
 * Turns link messages into bytes and back through one cursor that appends and one that reads with
 * bounds checks. Encode writes the version and kind bytes, then picks the WriteBody overload for
 * the message's type; Decode checks those two bytes in the same order and hands the rest to the
 * matching Read function. Inputs inside a tick go through InputRows, which ties each wire code to
 * a MatchInput alternative and its Fields specialisation. Both directions share their checks for
 * names and tick ranges, so a rule changed in one place holds for both. Nothing is kept between
 * calls.
 */
#include "net/wire.h"

#include <bit>
#include <cmath>
#include <type_traits>

#include "records/printable_text.h"
#include "sim/levels.h"
#include "sim/numbers.h"
#include "sim/rink_model.h"

namespace skorvane::net {
namespace {

// Appends to a vector it doesn't own, which must outlive it. It checks nothing itself: ranges are
// the business of the WriteBody functions and of Sendable.
class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void U8(std::uint8_t v) { out_.push_back(v); }
  // Low byte first, by shifts, so the result doesn't depend on the machine's byte order:
  // 0x01020304 goes out as 04 03 02 01.
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  // A text of at most 255 bytes, its length first.
  void Text(std::string_view text) {
    // The length must fit one byte, as the cast would drop higher bits. Encode's checks hold texts
    // to 32, 20 or 49 bytes before they get here.
    U8(static_cast<std::uint8_t>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
  }

 private:
  std::vector<std::uint8_t>& out_;
};

// A cursor over the bytes that never reads past them: each read says whether
// the bytes held it.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool U8(std::uint8_t& v) {
    if (Left() < 1) return false;
    v = bytes_[pos_++];
    return true;
  }
  // The size is tested before any byte is taken, so a failed read moves neither the cursor nor v.
  // Each byte is widened before its shift, which keeps the top one out of a signed int's sign bit.
  bool U32(std::uint32_t& v) {
    if (Left() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes_[pos_++]} << (8 * i);
    return true;
  }
  bool U64(std::uint64_t& v) {
    if (Left() < 8) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t{bytes_[pos_++]} << (8 * i);
    return true;
  }
  bool F32(float& v) {
    std::uint32_t bits = 0;
    if (!U32(bits)) return false;
    v = std::bit_cast<float>(bits);
    return true;
  }
  bool Text(std::string& text) {
    std::uint8_t size = 0;
    // The order matters: U8 moves the cursor past the length, and only then does Left count the
    // bytes of the text itself. On failure the cursor may already be past the length, so callers
    // give up at the first false.
    if (!U8(size) || Left() < size) return false;
    text.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
    pos_ += size;
    return true;
  }
  // pos_ never passes the end, because each read tests Left first; the unsigned subtraction
  // therefore can't wrap.
  std::size_t Left() const { return bytes_.size() - pos_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

bool IsPrintableAscii(std::string_view text, std::size_t most) {
  if (text.empty() || text.size() > most) return false;
  bool allSpaces = true;
  for (char c : text) {
    // Bytes from 0x80 up are refused whether char is signed (they are negative, below 0x20) or
    // unsigned (they are above 0x7E).
    if (c < 0x20 || c > 0x7E) return false;
    allSpaces = allSpaces && c == ' ';
  }
  return !allSpaces;
}

// A typed name as the records could keep it: whole UTF-8 characters that
// show as they are (no controls, no marks that reorder a line).
bool IsTypedName(std::string_view name) {
  // The name passes only if Printable gives it back unchanged, so it is refused rather than
  // repaired. The size is tested first, which spares the copy for a long one.
  return name.size() <= MaxTypedNameBytes && Printable(std::string(name)) == name;
}

// --- the inputs' fields, one specialisation per alternative with fields ---

template <class T>
struct Fields {  // an input with no fields
  // Such an input is its code byte alone; the row's code says everything.
  static void Write(Writer&, const T&) {}
  static WireError Read(Reader&, T&) { return WireError::None; }
};

// The pointer travels as its place in rink pixels, as TrackPointer reads it.
template <>
struct Fields<PointerMove> {
  static void Write(Writer& w, const PointerMove& move) {
    // A move over the back buffer is not sent (the row's sendable check).
    const RinkPlace place = PointerOnRink(move).value_or(RinkPlace{move.x, move.y});
    // Eight bytes, x then y, with no surface: the reader always sets VisibleRink, since the place
    // is already in rink pixels.
    w.F32(Store(place.x));
    w.F32(Store(place.y));
  }
  static WireError Read(Reader& r, PointerMove& move) {
    float x = 0;
    float y = 0;
    if (!r.F32(x) || !r.F32(y)) return WireError::Truncated;
    // This comes before the clamp because a NaN compares false with every bound, so no range test
    // can be relied on to catch it.
    if (!std::isfinite(x) || !std::isfinite(y)) return WireError::NonFinite;
    move = PointerMove{};
    move.over = Surface::VisibleRink;
    // An x of -5 becomes 0 and one beyond RinkWidth becomes RinkWidth; the message is still
    // accepted.
    move.x = Store(Clamp(x, 0.0, RinkWidth));
    move.y = Store(Clamp(y, 0.0, RinkHeight));
    return WireError::None;
  }
};

template <>
struct Fields<ButtonPress> {
  static void Write(Writer& w, const ButtonPress& press) {
    w.U8(static_cast<std::uint8_t>(press.over));
    w.U8(static_cast<std::uint8_t>(press.button));
  }
  static WireError Read(Reader& r, ButtonPress& press) {
    std::uint8_t over = 0;
    std::uint8_t button = 0;
    if (!r.U8(over) || !r.U8(button)) return WireError::Truncated;
    // The bytes are compared with the named values before the casts below, so a press never holds
    // a surface or button that the enums don't name.
    if (over != static_cast<std::uint8_t>(Surface::VisibleRink) &&
        over != static_cast<std::uint8_t>(Surface::SidePanel) &&
        over != static_cast<std::uint8_t>(Surface::BackBuffer)) {
      return WireError::OutOfRange;
    }
    if (button != static_cast<std::uint8_t>(Button::Left) &&
        button != static_cast<std::uint8_t>(Button::Right) &&
        button != static_cast<std::uint8_t>(Button::Middle)) {
      return WireError::OutOfRange;
    }
    press.over = static_cast<Surface>(over);
    press.button = static_cast<Button>(button);
    return WireError::None;
  }
};

template <>
struct Fields<LevelCommand> {
  static void Write(Writer& w, const LevelCommand& command) {
    w.U8(static_cast<std::uint8_t>(command.level));
  }
  static WireError Read(Reader& r, LevelCommand& command) {
    std::uint8_t level = 0;
    if (!r.U8(level)) return WireError::Truncated;
    // The byte is unsigned, so only the upper end needs a test here; Sendable tests both ends, as
    // the command's level may be negative before it is narrowed to a byte.
    if (level >= LevelCount) return WireError::OutOfRange;
    command.level = level;
    return WireError::None;
  }
};

template <>
struct Fields<NameTyped> {
  static void Write(Writer& w, const NameTyped& typed) { w.Text(typed.name); }
  static WireError Read(Reader& r, NameTyped& typed) {
    std::string name;
    if (!r.Text(name)) return WireError::Truncated;
    if (!IsTypedName(name)) return WireError::BadName;
    typed.name = std::move(name);
    return WireError::None;
  }
};

// Whether an input can be written as it is (what Read would accept).
template <class T>
bool Sendable(const T&) {
  return true;
}
template <>
bool Sendable(const PointerMove& move) {
  // Write falls back to the raw x and y when PointerOnRink gives no place, so both must be finite,
  // or the reader would answer NonFinite.
  return move.over != Surface::BackBuffer && std::isfinite(move.x) && std::isfinite(move.y);
}
template <>
bool Sendable(const LevelCommand& command) {
  return command.level >= 0 && command.level < LevelCount;
}
template <>
bool Sendable(const NameTyped& typed) {
  return IsTypedName(typed.name);
}

// --- the table of the inputs a player sends ---

template <class T, class V>
struct IndexIn;
// Finds T's place among the variant's alternatives. The fold counts up for each type that differs
// and stops at the first match: for the third alternative, i goes 0, 1, 2 and stays there. A type
// not in the list would give the number of alternatives.
template <class T, class... Ts>
struct IndexIn<T, std::variant<Ts...>> {
  static constexpr std::size_t Value = [] {
    std::size_t i = 0;
    (void)((std::is_same_v<T, Ts> ? true : (++i, false)) || ...);
    return i;
  }();
};

// One input's whole wire behaviour behind plain function pointers, so that the message code needs
// no switch over the alternatives.
struct InputRow {
  std::uint8_t code;
  std::size_t index;  // the alternative's index in MatchInput
  bool (*sendable)(const MatchInput&);
  void (*write)(Writer&, const MatchInput&);
  WireError (*read)(Reader&, MatchInput&);
};

// Builds a row from a type. The lambdas capture nothing, so they convert to function pointers.
// sendable and write use std::get<T>, which throws if another alternative is held: find the row by
// the input's own index before calling them.
template <class T>
constexpr InputRow Row(std::uint8_t code) {
  return InputRow{
      code,
      IndexIn<T, MatchInput>::Value,
      [](const MatchInput& input) { return Sendable(std::get<T>(input)); },
      [](Writer& w, const MatchInput& input) { Fields<T>::Write(w, std::get<T>(input)); },
      [](Reader& r, MatchInput& out) {
        // Fields are read into a local value, so out changes only when the whole input was good.
        T value{};
        const WireError error = Fields<T>::Read(r, value);
        if (error == WireError::None) out = std::move(value);
        return error;
      },
  };
}

// The codes are the wire's: never reuse or renumber one.
constexpr InputRow InputRows[] = {
    Row<PointerMove>(1),   Row<ButtonPress>(2),  Row<StartCommand>(3),  Row<LevelCommand>(4),
    Row<TimeLeftClick>(5), Row<PauseKey>(6),     Row<PauseRequest>(7),  Row<BoxAnswered>(8),
    Row<NameTyped>(9),     Row<HelpCommand>(10), Row<AboutCommand>(11),
};

// Null means the alternative has no row, which Encode reports as NotSendable.
const InputRow* RowForIndex(std::size_t index) {
  for (const InputRow& row : InputRows) {
    if (row.index == index) return &row;
  }
  return nullptr;
}

// Null means a code without a row, such as 0 or 12, which Decode reports as UnknownInput.
const InputRow* RowForCode(std::uint8_t code) {
  for (const InputRow& row : InputRows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

// --- the messages' bodies ---

WireError CheckHello(const Hello& hello) {
  if (!IsPrintableAscii(hello.programVersion, MaxVersionChars)) return WireError::BadName;
  if (!IsPlayerName(hello.name)) return WireError::BadName;
  return WireError::None;
}

// One bit for each flag of Refusal, and AllRefusalBits is their sum, 1 + 2 + 4 + 8 + 16. A new
// flag needs a bit of its own and a larger sum, or ReadRefusal turns it away.
enum RefusalBit : std::uint8_t {
  ProgramVersionBit = 1,
  ReplayFormatBit = 2,
  RulesBit = 4,
  NameBit = 8,
  BusyBit = 16,
  AllRefusalBits = 31,
};

WireError WriteBody(Writer& w, const Hello& hello) {
  if (const WireError error = CheckHello(hello); error != WireError::None) return error;
  w.Text(hello.programVersion);
  w.U32(hello.replayFormat);
  w.U64(hello.rulesDigest);
  w.Text(hello.name);
  return WireError::None;
}

WireError WriteBody(Writer& w, const Refusal& refusal) {
  if (!refusal.Any()) return WireError::OutOfRange;
  // A refusal for rules and busy is 4 | 16, so the byte 20.
  w.U8(static_cast<std::uint8_t>((refusal.programVersion ? ProgramVersionBit : 0) |
                                 (refusal.replayFormat ? ReplayFormatBit : 0) |
                                 (refusal.rules ? RulesBit : 0) | (refusal.name ? NameBit : 0) |
                                 (refusal.busy ? BusyBit : 0)));
  return WireError::None;
}

bool TickRangeFits(std::uint32_t first, std::size_t count) {
  // first is tested against TickBound before the subtraction, which would otherwise wrap. The last
  // tick must stay below the bound as well: from first = 0x7FFFFFFF, a count of 1 fits and 2 does
  // not.
  return count >= 1 && count <= MaxTicksPerMessage && first < TickBound &&
         count <= TickBound - first;
}

// Checks as it writes, so an error can leave part of a body behind; Encode clears it. One tick,
// number 5, holding a level 3 command gives 05 00 00 00, 01 tick, 01 input, then code 04 and level
// 03.
WireError WriteBody(Writer& w, const TickInputs& inputs) {
  if (!TickRangeFits(inputs.firstTick, inputs.ticks.size())) return WireError::OutOfRange;
  w.U32(inputs.firstTick);
  w.U8(static_cast<std::uint8_t>(inputs.ticks.size()));
  for (const std::vector<MatchInput>& tick : inputs.ticks) {
    if (tick.size() > MaxInputsPerTick) return WireError::OutOfRange;
    w.U8(static_cast<std::uint8_t>(tick.size()));
    for (const MatchInput& input : tick) {
      const InputRow* row = RowForIndex(input.index());
      if (row == nullptr || !row->sendable(input)) return WireError::NotSendable;
      w.U8(row->code);
      row->write(w, input);
    }
  }
  return WireError::None;
}

WireError WriteBody(Writer& w, const Ack& ack) {
  if (ack.throughTick < -1) return WireError::OutOfRange;
  // -1 becomes 0xFFFFFFFF, which ReadAck turns back into -1.
  w.U32(static_cast<std::uint32_t>(ack.throughTick));
  return WireError::None;
}

WireError WriteBody(Writer& w, const StateDigests& digests) {
  if (!TickRangeFits(digests.firstTick, digests.digests.size())) return WireError::OutOfRange;
  w.U32(digests.firstTick);
  w.U8(static_cast<std::uint8_t>(digests.digests.size()));
  for (std::uint64_t digest : digests.digests) w.U64(digest);
  return WireError::None;
}

WireError WriteBody(Writer&, const Bye&) { return WireError::None; }

// These overloads and those of WriteBody must cover every alternative of Message: the visit in
// Encode won't compile if one lacks either.
constexpr MessageKind KindOf(const Hello&) { return MessageKind::Hello; }
constexpr MessageKind KindOf(const Refusal&) { return MessageKind::Refusal; }
constexpr MessageKind KindOf(const TickInputs&) { return MessageKind::TickInputs; }
constexpr MessageKind KindOf(const Ack&) { return MessageKind::Ack; }
constexpr MessageKind KindOf(const StateDigests&) { return MessageKind::StateDigests; }
constexpr MessageKind KindOf(const Bye&) { return MessageKind::Bye; }

WireError ReadHello(Reader& r, Message& out) {
  Hello hello;
  if (!r.Text(hello.programVersion) || !r.U32(hello.replayFormat) || !r.U64(hello.rulesDigest) ||
      !r.Text(hello.name)) {
    return WireError::Truncated;
  }
  if (const WireError error = CheckHello(hello); error != WireError::None) return error;
  out = std::move(hello);
  return WireError::None;
}

WireError ReadRefusal(Reader& r, Message& out) {
  std::uint8_t bits = 0;
  if (!r.U8(bits)) return WireError::Truncated;
  // Zero would be a refusal without a reason. Any bit above the five known ones is refused too: 33
  // is 32 + 1, and the 32 fails the mask.
  if (bits == 0 || (bits & ~AllRefusalBits) != 0) return WireError::OutOfRange;
  Refusal refusal;
  refusal.programVersion = (bits & ProgramVersionBit) != 0;
  refusal.replayFormat = (bits & ReplayFormatBit) != 0;
  refusal.rules = (bits & RulesBit) != 0;
  refusal.name = (bits & NameBit) != 0;
  refusal.busy = (bits & BusyBit) != 0;
  out = refusal;
  return WireError::None;
}

WireError ReadTickRange(Reader& r, std::uint32_t& first, std::uint8_t& count) {
  if (!r.U32(first) || !r.U8(count)) return WireError::Truncated;
  if (!TickRangeFits(first, count)) return WireError::OutOfRange;
  return WireError::None;
}

WireError ReadTickInputs(Reader& r, Message& out) {
  TickInputs inputs;
  std::uint8_t count = 0;
  if (const WireError error = ReadTickRange(r, inputs.firstTick, count); error != WireError::None) {
    return error;
  }
  // ReadTickRange has already held count to 1 to 64, so the bytes can't ask for a larger
  // allocation.
  inputs.ticks.resize(count);
  for (std::vector<MatchInput>& tick : inputs.ticks) {
    std::uint8_t inputsInTick = 0;
    if (!r.U8(inputsInTick)) return WireError::Truncated;
    if (inputsInTick > MaxInputsPerTick) return WireError::OutOfRange;
    tick.reserve(inputsInTick);
    for (std::uint8_t i = 0; i < inputsInTick; ++i) {
      std::uint8_t code = 0;
      if (!r.U8(code)) return WireError::Truncated;
      const InputRow* row = RowForCode(code);
      if (row == nullptr) return WireError::UnknownInput;
      MatchInput input;
      if (const WireError error = row->read(r, input); error != WireError::None) return error;
      tick.push_back(std::move(input));
    }
  }
  out = std::move(inputs);
  return WireError::None;
}

WireError ReadAck(Reader& r, Message& out) {
  std::uint32_t through = 0;
  if (!r.U32(through)) return WireError::Truncated;
  // Below TickBound the value fits a signed 32-bit integer, so the cast keeps it; of the upper
  // half only the mark for -1 is let through.
  if (through >= TickBound && through != 0xFFFF'FFFFu) return WireError::OutOfRange;
  out = Ack{through == 0xFFFF'FFFFu ? -1 : static_cast<std::int32_t>(through)};
  return WireError::None;
}

WireError ReadStateDigests(Reader& r, Message& out) {
  StateDigests digests;
  std::uint8_t count = 0;
  if (const WireError error = ReadTickRange(r, digests.firstTick, count);
      error != WireError::None) {
    return error;
  }
  digests.digests.resize(count);
  for (std::uint64_t& digest : digests.digests) {
    if (!r.U64(digest)) return WireError::Truncated;
  }
  out = std::move(digests);
  return WireError::None;
}

}  // namespace

std::string_view Describe(WireError error) {
  switch (error) {
    case WireError::None:
      return "no error";
    case WireError::Truncated:
      return "the message is cut short";
    case WireError::TooLong:
      return "the message is too long";
    case WireError::WrongVersion:
      return "the message is of another wire version";
    case WireError::UnknownKind:
      return "no such message";
    case WireError::UnknownInput:
      return "no such input";
    case WireError::NotSendable:
      return "an input no player sends";
    case WireError::OutOfRange:
      return "a value outside its range";
    case WireError::NonFinite:
      return "a number that is not finite";
    case WireError::BadName:
      return "a name or version that breaks the rules";
  }
  return "unknown error";
}

// Compares the bytes each input would be sent as, so differences the wire doesn't carry don't
// count. Floats are compared by their bits: 0.0 and -0.0 differ.
bool InputsAlike(const MatchInput& a, const MatchInput& b) {
  if (a.index() != b.index()) return false;
  const InputRow* row = RowForIndex(a.index());
  if (row == nullptr) return true;  // no fields the wire knows
  std::vector<std::uint8_t> bytesA;
  std::vector<std::uint8_t> bytesB;
  Writer wa(bytesA);
  Writer wb(bytesB);
  row->write(wa, a);
  row->write(wb, b);
  return bytesA == bytesB;
}

bool TickInputs::operator==(const TickInputs& other) const {
  if (firstTick != other.firstTick || ticks.size() != other.ticks.size()) return false;
  for (std::size_t t = 0; t < ticks.size(); ++t) {
    // Equal sizes are established first, at both levels, so the indexing into other stays in
    // range. Order within a tick counts.
    if (ticks[t].size() != other.ticks[t].size()) return false;
    for (std::size_t i = 0; i < ticks[t].size(); ++i) {
      if (!InputsAlike(ticks[t][i], other.ticks[t][i])) return false;
    }
  }
  return true;
}

bool IsPlayerName(std::string_view name) { return IsPrintableAscii(name, MaxPlayerNameChars); }

WireError Encode(const Message& message, std::vector<std::uint8_t>& out) {
  out.clear();
  Writer w(out);
  w.U8(WireVersion);
  const WireError error = std::visit(
      [&w](const auto& body) {
        w.U8(static_cast<std::uint8_t>(KindOf(body)));
        return WriteBody(w, body);
      },
      message);
  // The count limits alone don't ensure this: a pointer move takes 9 bytes, so 64 ticks of 16
  // moves would need over 9000. A full StateDigests is 519 bytes and fits.
  if (error == WireError::None && out.size() > MaxMessageBytes) {
    out.clear();
    return WireError::TooLong;
  }
  if (error != WireError::None) out.clear();
  return error;
}

WireError Decode(std::span<const std::uint8_t> bytes, Message& out) {
  if (bytes.size() > MaxMessageBytes) return WireError::TooLong;
  Reader r(bytes);
  std::uint8_t version = 0;
  std::uint8_t kind = 0;
  if (!r.U8(version)) return WireError::Truncated;
  // The version is judged before the kind is even read, since another version may number its kinds
  // differently.
  if (version != WireVersion) return WireError::WrongVersion;
  if (!r.U8(kind)) return WireError::Truncated;
  Message message;
  // The switch has no default, so a kind byte it doesn't list leaves this error standing.
  WireError error = WireError::UnknownKind;
  switch (static_cast<MessageKind>(kind)) {
    case MessageKind::Hello:
      error = ReadHello(r, message);
      break;
    case MessageKind::Refusal:
      error = ReadRefusal(r, message);
      break;
    case MessageKind::TickInputs:
      error = ReadTickInputs(r, message);
      break;
    case MessageKind::Ack:
      error = ReadAck(r, message);
      break;
    case MessageKind::StateDigests:
      error = ReadStateDigests(r, message);
      break;
    case MessageKind::Bye:
      message = Bye{};
      error = WireError::None;
      break;
  }
  if (error != WireError::None) return error;
  // A body must use up its bytes: a Bye is 01 06, and 01 06 00 is TooLong. The check stands before
  // the move, so out keeps its old message.
  if (r.Left() != 0) return WireError::TooLong;
  out = std::move(message);
  return WireError::None;
}

}  // namespace skorvane::net
