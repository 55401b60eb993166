/*
 * Checks the binary message format from both sides: what Encode writes, what Decode accepts, and
 * which error each refuses with. RoundTrips supplies valid messages that are written, read back,
 * cut short and lengthened, while Build puts together raw bytes for messages that Encode would not
 * produce. Two rules run through the tests: a refused Decode leaves the caller's message as it
 * was, and a refused Encode leaves the output empty. Further tests pin the byte layout, the
 * holding of pointers inside the rink, the rule for player names and the comparison of inputs.
 */
#include "net/wire.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace skorvane::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes written by hand, little endian, for the reader's refusals.
struct Build {
  // Each step appends here and returns the same builder, so calls chain. Nothing is checked on the
  // way, which is what lets a test write counts, codes and texts that break the format.
  Bytes bytes;
  Build& U8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  Build& U32(std::uint32_t v) {
    // Low byte first: 10 goes out as 10, 0, 0, 0.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Build& U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  // Copies the bit pattern instead of converting the value, so NaN and infinity can be written
  // too. 1.0F has the bits 0x3F800000 and goes out as 00 00 80 3F.
  Build& F32(float v) { return U32(std::bit_cast<std::uint32_t>(v)); }
  Build& Text(const std::string& s) {
    // The length goes in front as one byte, so a text of 256 characters or more would get a wrong
    // count. The texts built here stay at 50 or below.
    U8(static_cast<std::uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
};

// The two bytes that open a message: the wire version, then the kind. The builder is returned by
// value, so callers can go on chaining their fields onto it.
Build Header(MessageKind kind) {
  return Build{}.U8(WireVersion).U8(static_cast<std::uint8_t>(kind));
}
// A tick-inputs message of one tick holding one input of `code`, fields to follow.
Build OneInput(std::uint8_t code) {
  // In order: first tick 10, a count of 1 tick, a count of 1 input, then the input's code. The
  // caller must append the fields that belong to that code, unless their absence is the case under
  // test.
  return Header(MessageKind::TickInputs).U32(10).U8(1).U8(1).U8(code);
}

Hello SomeHello() { return Hello{"1.4.0-1", 2, 0x0123'4567'89AB'CDEFu, "Ada"}; }

// Leaves the surface at its default. Tests that need the side panel or the back buffer set it
// afterwards.
PointerMove Pointer(float x, float y) {
  PointerMove move;
  move.x = x;
  move.y = y;
  return move;
}

// The inputs that may travel in a message, some with two variants. An empty typed name is allowed
// here, unlike the empty player name in a Hello. No two entries may be alike, because the
// InputsAlike test expects every pair at different positions to differ.
std::vector<MatchInput> EveryPlayerInput() {
  return {Pointer(120.5F, 300.25F),
          ButtonPress{Surface::SidePanel, Button::Right},
          ButtonPress{Surface::VisibleRink, Button::Middle},
          StartCommand{},
          LevelCommand{5},
          TimeLeftClick{},
          PauseKey{},
          PauseRequest{},
          BoxAnswered{},
          NameTyped{"Grace \xE3\x81\x82"},
          NameTyped{""},
          HelpCommand{},
          AboutCommand{}};
}

// Feeds both the round-trip test and the cut-and-lengthen test, so a message added here is covered
// by both. Each must be one that Encode accepts.
std::vector<std::pair<std::string, Message>> RoundTrips() {
  Refusal all{true, true, true, true, true};
  Refusal busy;
  busy.busy = true;
  Refusal rules;
  rules.rules = true;
  TickInputs every{100, {EveryPlayerInput(), {}, {Pointer(0, 400)}}};
  // Two ticks starting at TickBound - 2 end on TickBound - 1, the last one allowed. Starting one
  // later is the refused case in the malformed list.
  TickInputs last{TickBound - 2, {{PauseKey{}}, {}}};
  // Both counts at their maximum at once. This has to stay within MaxMessageBytes, so raising
  // either limit can make the round trip fail.
  TickInputs widest{0, std::vector<std::vector<MatchInput>>(
                           MaxTicksPerMessage,
                           std::vector<MatchInput>(MaxInputsPerTick, MatchInput{PauseKey{}}))};
  return {
      {"hello", SomeHello()},
      {"hello_longest_name",
       Hello{std::string(MaxVersionChars, 'v'), 0, 0, std::string(MaxPlayerNameChars, '~')}},
      {"refusal_every_reason", all},
      {"refusal_busy", busy},
      {"refusal_rules", rules},
      {"tick_inputs_every_alternative", every},
      {"tick_inputs_at_the_tick_bound", last},
      {"tick_inputs_widest", widest},
      {"ack_none_yet", Ack{-1}},
      {"ack_highest", Ack{static_cast<std::int32_t>(TickBound - 1)}},
      {"state_digests", StateDigests{7, {1, 0, std::numeric_limits<std::uint64_t>::max()}}},
      {"bye", Bye{}},
  };
}

TEST(WireTest, EveryMessageReadsBackAsWritten) {
  for (const auto& [name, message] : RoundTrips()) {
    SCOPED_TRACE(name);
    Bytes bytes;
    ASSERT_EQ(Encode(message, bytes), WireError::None);
    EXPECT_LE(bytes.size(), MaxMessageBytes);
    // Starts as a Bye, so for the other kinds a Decode that reports success without storing
    // anything fails the comparison below.
    Message read = Bye{};
    ASSERT_EQ(Decode(bytes, read), WireError::None);
    EXPECT_EQ(read, message);
  }
}

// Every message cut short anywhere is refused as cut short, and one more
// byte after it as too long: the reader never reads past the end, never
// takes a prefix for a whole message.
TEST(WireTest, EveryCutOrLengthenedMessageIsRefused) {
  for (const auto& [name, message] : RoundTrips()) {
    SCOPED_TRACE(name);
    Bytes bytes;
    ASSERT_EQ(Encode(message, bytes), WireError::None);
    // Covers every length from 0 to one byte short of the whole message.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      Message read = Bye{};
      // Running out of bytes has to be reported ahead of other faults: a name cut in the middle is
      // Truncated, not BadName. The span ends at the cut, so that is the only length the reader is
      // told.
      ASSERT_EQ(Decode(std::span(bytes.data(), size), read), WireError::Truncated) << size;
      EXPECT_EQ(read, Message{Bye{}});
    }
    // A single zero byte is enough: Decode must account for the whole buffer, not stop once the
    // message is complete.
    bytes.push_back(0);
    Message read = Bye{};
    EXPECT_EQ(Decode(bytes, read), WireError::TooLong);
  }
}

// The layout is the wire's: little endian, the fields in their order.
TEST(WireTest, BytesAreLittleEndianInTheFieldsOrder) {
  Bytes ack;
  // Four different byte values, so any swap in the order would show in the comparison.
  ASSERT_EQ(Encode(Ack{0x0102'0304}, ack), WireError::None);
  EXPECT_EQ(ack, (Bytes{WireVersion, 4, 0x04, 0x03, 0x02, 0x01}));
  Bytes pointer;
  ASSERT_EQ(Encode(TickInputs{0x11, {{Pointer(1.0F, 2.0F)}}}, pointer), WireError::None);
  // After version and kind come the first tick 0x11 in four bytes, then 1 tick, 1 input and input
  // code 1. The last eight bytes are the floats x and y: 1.0F is 0x3F800000 and 2.0F is
  // 0x40000000, each low byte first.
  EXPECT_EQ(pointer, (Bytes{WireVersion, 3, 0x11, 0, 0, 0, 1, 1, 1,  //
                            0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40}));
}

// The redundancy's cost: a packet repeating the unacknowledged ticks, each
// with the tick's pointer, is 7 bytes and 10 a tick (8 ticks: 87 bytes).
TEST(WireTest, ATickOfPointerCostsTenBytes) {
  for (std::size_t ticks : {1U, 8U, 64U}) {
    Bytes bytes;
    ASSERT_EQ(Encode(TickInputs{0, std::vector<std::vector<MatchInput>>(
                                       ticks, {MatchInput{Pointer(3, 250)}})},
                     bytes),
              WireError::None);
    // The 7 are version, kind, four bytes of first tick and the tick count. The 10 are the tick's
    // input count, the input code and two floats of four bytes. One tick makes 17 bytes, 64 make
    // 647.
    EXPECT_EQ(bytes.size(), 7 + 10 * ticks);
  }
}

struct Malformed {
  const char* name;
  Bytes bytes;
  WireError error;
};

// Besides the reasons, the cases fix which check comes first. The message above the size cap is
// all zeros and would also have a wrong version, yet TooLong is expected, so size is judged before
// content. Counts out of range are refused as they are read: one tick too many is OutOfRange
// although no tick follows. A text whose length byte says 200 with one byte behind it is
// Truncated, not BadName.
std::vector<Malformed> MalformedCases() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Both texts go in as given, so a case can spoil one of them while the rest of the Hello stays
  // well formed.
  auto hello = [](const std::string& version, const std::string& name) {
    return Header(MessageKind::Hello).Text(version).U32(2).U64(9).Text(name).bytes;
  };
  return {
      {"empty", {}, WireError::Truncated},
      {"another_wire_version", Build{}.U8(WireVersion + 1).U8(6).bytes, WireError::WrongVersion},
      {"wire_version_zero", Build{}.U8(0).U8(6).bytes, WireError::WrongVersion},
      {"kind_zero", Build{}.U8(WireVersion).U8(0).bytes, WireError::UnknownKind},
      {"kind_after_the_last", Build{}.U8(WireVersion).U8(7).bytes, WireError::UnknownKind},
      {"kind_255", Build{}.U8(WireVersion).U8(255).bytes, WireError::UnknownKind},
      {"bye_with_a_byte_more", Header(MessageKind::Bye).U8(0).bytes, WireError::TooLong},
      {"above_the_size_cap", Bytes(MaxMessageBytes + 1, 0), WireError::TooLong},
      {"hello_empty_name", hello("1.0", ""), WireError::BadName},
      {"hello_name_of_21", hello("1.0", std::string(21, 'a')), WireError::BadName},
      {"hello_name_all_spaces", hello("1.0", "   "), WireError::BadName},
      {"hello_name_with_escape", hello("1.0", "a\x1B[2Jb"), WireError::BadName},
      {"hello_name_with_newline", hello("1.0", "a\nb"), WireError::BadName},
      {"hello_name_with_del", hello("1.0", "a\x7F"), WireError::BadName},
      {"hello_name_not_ascii", hello("1.0", "caf\xC3\xA9"), WireError::BadName},
      {"hello_empty_version", hello("", "Ada"), WireError::BadName},
      {"hello_version_of_33", hello(std::string(33, '1'), "Ada"), WireError::BadName},
      {"hello_text_longer_than_its_bytes", Header(MessageKind::Hello).U8(200).U8('x').bytes,
       WireError::Truncated},
      {"refusal_of_no_reason", Header(MessageKind::Refusal).U8(0).bytes, WireError::OutOfRange},
      {"refusal_unknown_reason", Header(MessageKind::Refusal).U8(32).bytes, WireError::OutOfRange},
      {"ticks_none", Header(MessageKind::TickInputs).U32(0).U8(0).bytes, WireError::OutOfRange},
      {"ticks_too_many", Header(MessageKind::TickInputs).U32(0).U8(MaxTicksPerMessage + 1).bytes,
       WireError::OutOfRange},
      {"ticks_first_at_the_bound", Header(MessageKind::TickInputs).U32(TickBound).U8(1).U8(0).bytes,
       WireError::OutOfRange},
      {"ticks_running_past_the_bound",
       Header(MessageKind::TickInputs).U32(TickBound - 1).U8(2).U8(0).U8(0).bytes,
       WireError::OutOfRange},
      {"ticks_first_all_ones", Header(MessageKind::TickInputs).U32(0xFFFF'FFFFu).U8(1).U8(0).bytes,
       WireError::OutOfRange},
      {"tick_with_too_many_inputs",
       Header(MessageKind::TickInputs).U32(0).U8(1).U8(MaxInputsPerTick + 1).bytes,
       WireError::OutOfRange},
      {"input_code_zero", OneInput(0).bytes, WireError::UnknownInput},
      {"input_code_after_the_last", OneInput(12).bytes, WireError::UnknownInput},
      {"input_code_255", OneInput(255).bytes, WireError::UnknownInput},
      {"pointer_x_nan", OneInput(1).F32(nan).F32(1).bytes, WireError::NonFinite},
      {"pointer_y_infinite", OneInput(1).F32(1).F32(-inf).bytes, WireError::NonFinite},
      {"pointer_cut_short", OneInput(1).F32(1).U8(0).bytes, WireError::Truncated},
      {"button_surface_unknown", OneInput(2).U8(3).U8(1).bytes, WireError::OutOfRange},
      {"button_code_unknown", OneInput(2).U8(0).U8(3).bytes, WireError::OutOfRange},
      {"button_code_zero", OneInput(2).U8(0).U8(0).bytes, WireError::OutOfRange},
      {"level_six", OneInput(4).U8(6).bytes, WireError::OutOfRange},
      {"level_255", OneInput(4).U8(255).bytes, WireError::OutOfRange},
      {"typed_name_with_escape", OneInput(9).Text("\x1B]0;x\x07").bytes, WireError::BadName},
      {"typed_name_broken_utf8", OneInput(9).Text("a\xE3\x81").bytes, WireError::BadName},
      {"typed_name_reordering_mark",
       OneInput(9)
           .Text("a\xE2\x80\xAE"
                 "b")
           .bytes,
       WireError::BadName},
      {"typed_name_of_50_bytes", OneInput(9).Text(std::string(50, 'n')).bytes, WireError::BadName},
      {"second_tick_missing", Header(MessageKind::TickInputs).U32(0).U8(2).U8(0).bytes,
       WireError::Truncated},
      {"ack_at_the_bound", Header(MessageKind::Ack).U32(TickBound).bytes, WireError::OutOfRange},
      {"ack_below_none", Header(MessageKind::Ack).U32(0xFFFF'FFFEu).bytes, WireError::OutOfRange},
      {"digests_none", Header(MessageKind::StateDigests).U32(0).U8(0).bytes, WireError::OutOfRange},
      {"digests_too_many",
       Header(MessageKind::StateDigests).U32(0).U8(MaxTicksPerMessage + 1).bytes,
       WireError::OutOfRange},
      {"digests_fewer_than_counted", Header(MessageKind::StateDigests).U32(0).U8(2).U64(1).bytes,
       WireError::Truncated},
  };
}

TEST(WireTest, EveryMalformedMessageIsRefusedWithItsReason) {
  for (const Malformed& c : MalformedCases()) {
    SCOPED_TRACE(c.name);
    // Holds a value that must survive the refusal, so a Decode that stores fields before it has
    // checked the whole message fails here.
    Message read = Ack{5};
    EXPECT_EQ(Decode(c.bytes, read), c.error) << Describe(Decode(c.bytes, read));
    EXPECT_EQ(read, Message{Ack{5}}) << "a refused message left its mark";
  }
}

// A pointer from the network outside the rink is held at the rink's edge,
// as the pointer on the screen would be; one over the side panel travels in
// rink pixels.
TEST(WireTest, APointerIsHeldInsideTheRink) {
  // What is sent, and where it must be after reading. The cases put the rink's edges at 240 across
  // and 400 down, both inclusive: (-5, 500) becomes (0, 400).
  struct Case {
    PointerMove sent;
    float x, y;
  };
  PointerMove panel = Pointer(50, 60);
  // The same numbers mean another place on this surface: panel point (50, 60) must come out as
  // rink point (10, 44), 40 less across and 16 less down.
  panel.over = Surface::SidePanel;
  const Case cases[] = {
      {Pointer(-5, 500), 0, 400},
      {Pointer(1e30F, -1e30F), 240, 0},
      {Pointer(240, 0), 240, 0},
      {Pointer(120.5F, 300.25F), 120.5F, 300.25F},
      {Pointer(std::numeric_limits<float>::max(), -0.0F), 240, 0},
      {panel, 10, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sent.x << ", " << c.sent.y);
    Bytes bytes;
    // Encode accepts finite coordinates of any size. Only the result after writing and reading is
    // checked, not which of the two moved the point.
    ASSERT_EQ(Encode(TickInputs{0, {{c.sent}}}, bytes), WireError::None);
    Message read;
    ASSERT_EQ(Decode(bytes, read), WireError::None);
    const PointerMove& got = std::get<PointerMove>(std::get<TickInputs>(read).ticks[0][0]);
    // The surface is not kept: a pointer sent over the side panel also reads back as one over the
    // rink.
    EXPECT_EQ(got.over, Surface::VisibleRink);
    EXPECT_EQ(got.x, c.x);
    EXPECT_EQ(got.y, c.y);
  }
}

// What the writer refuses, it writes nothing of: the reader would refuse it.
TEST(WireTest, TheWriterRefusesWhatTheReaderWould) {
  PointerMove back = Pointer(1, 1);
  back.over = Surface::BackBuffer;
  Refusal none;
  // The tick, clock and records entries are kinds of MatchInput that may not be sent at all; the
  // others break a limit or a value rule. In the case of too many bytes, a name of 49 takes 51
  // bytes with its code and length, so a tick of four takes 4 * 51 + 1 = 205. 64 ticks of that
  // would already need 13127 bytes.
  const std::pair<const char*, Message> cases[] = {
      {"simulation_tick", TickInputs{0, {{SimulationTick{}}}}},
      {"countdown_tick", TickInputs{0, {{CountdownTick{}}}}},
      {"clock_tick", TickInputs{0, {{ClockTick{}}}}},
      {"records_window", TickInputs{0, {{RecordsCommand{}}}}},
      {"pointer_on_the_back_buffer", TickInputs{0, {{back}}}},
      {"pointer_nan", TickInputs{0, {{Pointer(std::numeric_limits<float>::quiet_NaN(), 1)}}}},
      {"level_minus_one", TickInputs{0, {{LevelCommand{-1}}}}},
      {"level_six", TickInputs{0, {{LevelCommand{6}}}}},
      {"typed_name_with_control", TickInputs{0, {{NameTyped{"a\tb"}}}}},
      {"no_ticks", TickInputs{0, {}}},
      {"ticks_past_the_bound", TickInputs{TickBound - 1, {{}, {}}}},
      {"too_many_inputs_in_a_tick",
       TickInputs{0, {std::vector<MatchInput>(MaxInputsPerTick + 1, MatchInput{PauseKey{}})}}},
      {"too_many_bytes",
       TickInputs{0, std::vector<std::vector<MatchInput>>(
                         MaxTicksPerMessage,
                         std::vector<MatchInput>(4, MatchInput{NameTyped{std::string(49, 'n')}}))}},
      {"refusal_of_no_reason", none},
      {"hello_bad_name", Hello{"1.0", 2, 0, "a\x01"}},
      {"hello_empty_version", Hello{"", 2, 0, "Ada"}},
      {"ack_below_none", Ack{-2}},
      {"no_digests", StateDigests{0, {}}},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    // Starts with content, so the check for empty shows that a refused Encode also clears what was
    // there. A caller cannot count on its old bytes surviving.
    Bytes bytes{1, 2, 3};
    // Any error will do here; the exact reasons are pinned only on the reading side.
    EXPECT_NE(Encode(message, bytes), WireError::None);
    EXPECT_TRUE(bytes.empty());
  }
}

TEST(WireTest, PlayerNamesArePrintableAsciiUpToTwentyCharacters) {
  // Spaces are allowed at either end, but a name of nothing else is refused. The tilde is the last
  // character accepted and 0x7F, right behind it, is not. The string with a zero byte is built
  // with its length, as the literal alone would end at the zero and pass as a plain "a".
  const std::pair<std::string, bool> cases[] = {
      {"Ada", true},
      {std::string(20, 'x'), true},
      {" a ", true},
      {"~!{}", true},
      {"", false},
      {std::string(21, 'x'), false},
      {"  ", false},
      {"a\tb", false},
      {std::string("a\0b", 3), false},
      {"\xC3\xA9", false},
      {"a\x7F", false},
  };
  for (const auto& [name, ok] : cases) EXPECT_EQ(IsPlayerName(name), ok) << name;
}

}  // namespace
}  // namespace skorvane::net

namespace skorvane::net {
namespace {

// The round trips compare through InputsAlike: it must tell inputs apart.
TEST(WireTest, InputsAlikeTellsEveryTwoPlayerInputsApart) {
  const std::vector<MatchInput> inputs = EveryPlayerInput();
  // Runs through all 13 * 13 pairs in both orders, including each input with itself, so a
  // comparison that always says no fails as well.
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    for (std::size_t j = 0; j < inputs.size(); ++j) {
      EXPECT_EQ(InputsAlike(inputs[i], inputs[j]), i == j) << i << " " << j;
    }
  }
  // The same kind with one field changed must differ too; a comparison of kinds alone would pass
  // most of the pairs above.
  EXPECT_FALSE(InputsAlike(Pointer(1, 2), Pointer(1, 2.5F)));
  EXPECT_FALSE(InputsAlike(LevelCommand{1}, LevelCommand{2}));
}

}  // namespace
}  // namespace skorvane::net
