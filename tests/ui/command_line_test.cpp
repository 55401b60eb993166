// The program's own options: --seed is taken in both spellings, its number
// checked whole; Qt's options and plain words are left for Qt in their order;
// --version and --help answer at once; any other option is refused.

#include "ui/command_line.h"

#include <gtest/gtest.h>

#include <limits>

#include "skorvane_version.h"

namespace skorvane::ui {
namespace {

// One command line and what parsing it should give. A refused case is checked for its refusal
// alone, so its seed and rest are fillers.
struct SeedCase {
  // Becomes the last part of the test's name, so it must be unique within its suite and made of
  // letters and digits.
  const char* name;
  std::vector<std::string> args;
  std::optional<std::uint64_t> seed;
  // Positions in args of the words left for Qt, counted without the program's name. In "-platform
  // xcb --seed 3 -style fusion" the seed takes 2 and 3, which leaves 0, 1, 4 and 5.
  std::vector<std::size_t> rest;
  bool refused;
};

// GoogleTest finds this by the argument's type, so it has to stand in the same namespace as
// SeedCase. Without it a failure would show the struct's raw bytes.
void PrintTo(const SeedCase& c, std::ostream* out) { *out << c.name; }

// Empty, as the cases need no set-up. Each case type has a fixture of its own because a
// parameterized fixture is bound to one parameter type.
class CommandLineTest : public ::testing::TestWithParam<SeedCase> {};

TEST_P(CommandLineTest, TakesTheSeedAndLeavesTheRestForQt) {
  const SeedCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  // An empty error means the arguments were accepted. The text is not compared here, but it is
  // printed when the two disagree.
  EXPECT_EQ(!line.error.empty(), c.refused) << line.error;
  if (c.refused) return;
  EXPECT_EQ(line.seed, c.seed);
  EXPECT_EQ(line.rest, c.rest);
}

// 2^64 - 1, which is 18446744073709551615, the last seed that fits. The case one above it must be
// refused, not wrapped round to 0.
constexpr std::uint64_t Largest = std::numeric_limits<std::uint64_t>::max();

// Beside both spellings, these cases fix the edges of the number. It must fill the whole argument:
// "12x" is not read as 12, nor " 12" with its leading space. "-1" is refused instead of becoming
// the largest unsigned value. A seed given twice is no error, and the later one counts: "--seed=1
// --seed=2" gives 2. A missing number and an empty one are both refused.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        SeedCase{"Nothing", {}, std::nullopt, {}, false},
        SeedCase{"SeedAsTwoWords", {"--seed", "42"}, 42, {}, false},
        SeedCase{"SeedWithEquals", {"--seed=7"}, 7, {}, false},
        SeedCase{"LargestSeed", {"--seed", "18446744073709551615"}, Largest, {}, false},
        SeedCase{"QtOptionsAroundTheSeedKeepTheirPlaces",
                 {"-platform", "xcb", "--seed", "3", "-style", "fusion"},
                 3,
                 {0, 1, 4, 5},
                 false},
        SeedCase{"LastSeedWins", {"--seed=1", "--seed=2"}, 2, {}, false},
        SeedCase{"SeedWithoutANumber", {"--seed"}, std::nullopt, {}, true},
        SeedCase{"SeedNotANumber", {"--seed", "abc"}, std::nullopt, {}, true},
        SeedCase{"NegativeSeed", {"--seed", "-1"}, std::nullopt, {}, true},
        SeedCase{"SeedWithTrailingText", {"--seed=12x"}, std::nullopt, {}, true},
        SeedCase{"SeedWithASpace", {"--seed", " 12"}, std::nullopt, {}, true},
        SeedCase{
            "SeedPastSixtyFourBits", {"--seed", "18446744073709551616"}, std::nullopt, {}, true},
        SeedCase{"EmptySeed", {"--seed="}, std::nullopt, {}, true}),
    [](const ::testing::TestParamInfo<SeedCase>& info) { return std::string(info.param.name); });

// As SeedCase, but with the refusal's full text, so that a change in the wording fails a test as
// well.
struct ScaleCase {
  const char* name;
  std::vector<std::string> args;
  // Empty both when no scale is given and when the one given is refused.
  std::optional<int> scale;
  // Empty text, not null, for an accepted case: it is compared with the parser's error either way.
  const char* error;  // the refusal's reason, when refused
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class CommandLineScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// There is no early return for refused cases, unlike the seed's test: a refused scale must also
// leave the scale unset, so that no half-read number such as the 1 of "1.5" gets through.
TEST_P(CommandLineScaleTest, TakesAWholeZoomFromOneToSixteen) {
  const ScaleCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  EXPECT_EQ(line.error, c.error);
  EXPECT_EQ(line.scale, c.scale);
}

// Both ends of the range are tried with their outer neighbours: 1 and 16 pass, 0 and 17 do not.
// The form counts as well as the value: "+2", "02" and "2 " would all come to 2, yet are refused.
// The long row of nines does not fit in 64 bits and must get the same message as 17, not an
// overflowed number. The message quotes the argument as given, which lets the trailing space of '2
// ' be seen. "--scale=" has an empty value to quote, while a bare "--scale" has none and gets a
// message of its own.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineScaleTest,
    ::testing::Values(
        ScaleCase{"NoScale", {}, std::nullopt, ""}, ScaleCase{"TwoWords", {"--scale", "2"}, 2, ""},
        ScaleCase{"WithEquals", {"--scale=3"}, 3, ""}, ScaleCase{"One", {"--scale", "1"}, 1, ""},
        ScaleCase{"BesideASeed", {"--seed", "5", "--scale", "2"}, 2, ""},
        ScaleCase{"LastWins", {"--scale=3", "--scale=1"}, 1, ""},
        // Past 3 too: the screen decides what is shown (see GameShell).
        ScaleCase{"Four", {"--scale=4"}, 4, ""}, ScaleCase{"Nine", {"--scale", "9"}, 9, ""},
        ScaleCase{"Ten", {"--scale", "10"}, 10, ""}, ScaleCase{"Sixteen", {"--scale=16"}, 16, ""},
        ScaleCase{"Zero",
                  {"--scale", "0"},
                  std::nullopt,
                  "--scale takes a whole number from 1 to 16, not '0'"},
        ScaleCase{"Seventeen",
                  {"--scale=17"},
                  std::nullopt,
                  "--scale takes a whole number from 1 to 16, not '17'"},
        ScaleCase{"Huge",
                  {"--scale", "99999999999999999999"},
                  std::nullopt,
                  "--scale takes a whole number from 1 to 16, not '99999999999999999999'"},
        ScaleCase{"Negative",
                  {"--scale", "-2"},
                  std::nullopt,
                  "--scale takes a whole number from 1 to 16, not '-2'"},
        ScaleCase{"Plus",
                  {"--scale", "+2"},
                  std::nullopt,
                  "--scale takes a whole number from 1 to 16, not '+2'"},
        ScaleCase{"NotWhole",
                  {"--scale", "1.5"},
                  std::nullopt,
                  "--scale takes a whole number from 1 to 16, not '1.5'"},
        ScaleCase{"LeadingZero",
                  {"--scale", "02"},
                  std::nullopt,
                  "--scale takes a whole number from 1 to 16, not '02'"},
        ScaleCase{"TrailingSpace",
                  {"--scale", "2 "},
                  std::nullopt,
                  "--scale takes a whole number from 1 to 16, not '2 '"},
        ScaleCase{"Empty",
                  {"--scale="},
                  std::nullopt,
                  "--scale takes a whole number from 1 to 16, not ''"},
        ScaleCase{
            "Missing", {"--scale"}, std::nullopt, "--scale needs a whole number from 1 to 16"}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// Which of the program's ways to go on the arguments choose, with the error that belongs to it:
// Refuse comes with a text, the other actions with an empty one.
struct ActionCase {
  const char* name;
  std::vector<std::string> args;
  CommandLineAction action;
  const char* error;  // the refusal's reason, when refused
};

void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.name; }

class CommandLineActionTest : public ::testing::TestWithParam<ActionCase> {};

// Action and error are both compared in each case, so a refusal without its reason fails, and so
// does a run that carries an error.
TEST_P(CommandLineActionTest, AnswersVersionAndHelpAndRefusesOptionsThatAreNotOurs) {
  const ActionCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  EXPECT_EQ(line.action, c.action);
  EXPECT_EQ(line.error, c.error);
}

// The cases fix which action prevails when several are asked for. A refusal beats help and version
// wherever it stands; between help and version the first one wins; help beats verifying even when
// it comes later. "--trace-hashes" alone chooses no action, so the game runs. In the escaping
// cases a doubled backslash in the expected text is one printed backslash: the byte \x1b must come
// out as the four characters \x1B. One literal is split before "2J" because a hex escape takes in
// as many hex digits as follow, and would swallow the 2.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineActionTest,
    ::testing::Values(
        ActionCase{"NothingRuns", {}, CommandLineAction::Run, ""},
        ActionCase{"SeedRuns", {"--seed", "4"}, CommandLineAction::Run, ""},
        ActionCase{"QtOptionsRun",
                   {"-platform", "offscreen", "-reverse", "-style=fusion", "-display", ":1"},
                   CommandLineAction::Run,
                   ""},
        ActionCase{"AWordThatIsNoOptionRuns", {"file.txt"}, CommandLineAction::Run, ""},
        ActionCase{"Version", {"--version"}, CommandLineAction::PrintVersion, ""},
        ActionCase{
            "VersionAfterASeed", {"--seed", "1", "--version"}, CommandLineAction::PrintVersion, ""},
        ActionCase{"Help", {"--help"}, CommandLineAction::PrintHelp, ""},
        ActionCase{
            "FirstOfHelpAndVersionWins", {"--help", "--version"}, CommandLineAction::PrintHelp, ""},
        ActionCase{"VerifyAReplay",
                   {"--verify-replay", "last.replay"},
                   CommandLineAction::VerifyReplay,
                   ""},
        ActionCase{"VerifyAReplayWithEqualsAndHashes",
                   {"--verify-replay=level3.replay", "--trace-hashes", "h.txt"},
                   CommandLineAction::VerifyReplay,
                   ""},
        ActionCase{"HelpBeforeVerifying",
                   {"--verify-replay", "x", "--help"},
                   CommandLineAction::PrintHelp,
                   ""},
        ActionCase{"HashesAloneRun", {"--trace-hashes=h.txt"}, CommandLineAction::Run, ""},
        ActionCase{"VerifyWithoutAFileRefuses",
                   {"--verify-replay"},
                   CommandLineAction::Refuse,
                   "--verify-replay needs a file"},
        ActionCase{"VerifyWithAnEmptyFileNameRefuses",
                   {"--verify-replay="},
                   CommandLineAction::Refuse,
                   "--verify-replay needs a file"},
        ActionCase{"UnknownLongOption",
                   {"--fullscreen"},
                   CommandLineAction::Refuse,
                   "unknown option '--fullscreen'"},
        ActionCase{"UnknownShortOption", {"-x"}, CommandLineAction::Refuse, "unknown option '-x'"},
        ActionCase{"ALoneDash", {"-"}, CommandLineAction::Refuse, "unknown option '-'"},
        ActionCase{"ShortHelpIsNotOurs", {"-h"}, CommandLineAction::Refuse, "unknown option '-h'"},
        ActionCase{"VersionWithAValueIsNotOurs",
                   {"--version=2"},
                   CommandLineAction::Refuse,
                   "unknown option '--version=2'"},
        ActionCase{"AnUnknownOptionBeforeHelpRefuses",
                   {"--bogus", "--help"},
                   CommandLineAction::Refuse,
                   "unknown option '--bogus'"},
        ActionCase{"ABadSeedBeforeVersionRefuses",
                   {"--seed", "x", "--version"},
                   CommandLineAction::Refuse,
                   "--seed takes a whole number from 0 to 18446744073709551615, not 'x'"},
        // The order of the arguments never changes the outcome.
        ActionCase{"AnUnknownOptionAfterVersionRefuses",
                   {"--version", "--bogus"},
                   CommandLineAction::Refuse,
                   "unknown option '--bogus'"},
        ActionCase{"ABadScaleAfterHelpRefuses",
                   {"--help", "--scale", "19"},
                   CommandLineAction::Refuse,
                   "--scale takes a whole number from 1 to 16, not '19'"},
        // What a refused argument holds reaches the terminal escaped.
        ActionCase{"ControlCharactersAreShownEscaped",
                   {"--x\x1b]0;owned\x07\n\x7f"},
                   CommandLineAction::Refuse,
                   "unknown option '--x\\x1B]0;owned\\x07\\x0A\\x7F'"},
        ActionCase{"C1ControlsAndStrayBytesAreShownEscapedLettersAreNot",
                   {"-\xc2\x9b"
                    "2J\xff\xe5\xb1\xb1\xc3\xa9"},
                   CommandLineAction::Refuse,
                   "unknown option '-\\xC2\\x9B2J\\xFF\xe5\xb1\xb1\xc3\xa9'"},
        ActionCase{"BidirectionalControlsAreShownEscaped",
                   {"--x\xe2\x80\xae\xe2\x81\xa6y\xe2\x80\xa8"},
                   CommandLineAction::Refuse,
                   "unknown option '--x\\u{202E}\\u{2066}y\\u{2028}'"},
        ActionCase{"ABadSeedIsShownEscaped",
                   {"--seed=\x1b[2J"},
                   CommandLineAction::Refuse,
                   "--seed takes a whole number from 0 to 18446744073709551615, not '\\x1B[2J'"}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// A fixed-size window keeps its size: Qt never sees its geometry options.
TEST(CommandLineForQt, QtsWindowGeometryOptionsAreTakenAndNotHandedOn) {
  // Each geometry option comes with its value, so four of the six words should go and the platform
  // pair at positions 2 and 3 should stay.
  const CommandLine line = ParseCommandLine(
      {"-geometry", "99999x99999", "-platform", "xcb", "-qwindowgeometry", "5000x5000+0+0"});
  EXPECT_EQ(line.action, CommandLineAction::Run) << line.error;
  // Were an option dropped without its value, the value's position would still be in this list.
  EXPECT_EQ(line.rest, (std::vector<std::size_t>{2, 3}));
  // With no value after it, the option is still not refused.
  EXPECT_EQ(ParseCommandLine({"-geometry"}).action, CommandLineAction::Run);
}

// Takes the same route as a real start: an argv with the program's name first, parsed without that
// name, then rebuilt for Qt from the positions in rest.
TEST(CommandLineForQt, QtGetsTheProgramsNameAndTheArgumentsThatAreNotOursInOrder) {
  std::vector<std::string> words = {"skorvane", "-platform", "xcb",    "--seed", "3",
                                    "--scale",  "2",         "-style", "fusion"};
  // Holds pointers into the strings of `words`, so `words` must not change or go away while argv
  // or Qt's list is in use.
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  // A C argv ends with a null pointer, and main's callers may rely on it.
  argv.push_back(nullptr);
  // The program's name is left out, so position 0 in rest is argv[1]. QtArguments has to allow for
  // that shift of one.
  const CommandLine line =
      ParseCommandLine(std::vector<std::string>(words.begin() + 1, words.end()));
  const std::vector<char*> qt = QtArguments(argv.data(), line);
  // The name, four words for Qt and the closing null. An assertion that stops the test, since the
  // lines below index up to 5.
  ASSERT_EQ(qt.size(), 6u);
  // The very same pointer, not merely equal text.
  EXPECT_EQ(qt[0], argv[0]);
  EXPECT_STREQ(qt[1], "-platform");
  EXPECT_STREQ(qt[2], "xcb");
  EXPECT_STREQ(qt[3], "-style");
  EXPECT_STREQ(qt[4], "fusion");
  EXPECT_EQ(qt[5], nullptr);
}

TEST(CommandLineAnswers, VersionPrintsTheProgramsVersionAndSucceeds) {
  const auto early = EarlyExitFor(ParseCommandLine({"--version"}));
  // Stops the test here when there is no early exit, as reading an empty optional below would be
  // undefined.
  ASSERT_TRUE(early.has_value());
  EXPECT_EQ(early->out, "Skorvane! " + std::string(VersionText) + "\n");
  EXPECT_EQ(early->err, "");
  EXPECT_EQ(early->status, 0);
}

// Help that was asked for is a normal answer: it goes to standard output with status 0, whereas
// the same usage text after an error goes to standard error.
TEST(CommandLineAnswers, HelpPrintsEveryOptionAndSucceeds) {
  const auto early = EarlyExitFor(ParseCommandLine({"--help"}));
  ASSERT_TRUE(early.has_value());
  EXPECT_EQ(early->out, UsageText());
  EXPECT_EQ(early->err, "");
  EXPECT_EQ(early->status, 0);
  // Looked for in the usage text itself, since comparing the output with UsageText() would still
  // pass if an option were missing from both.
  for (const char* option : {"--seed N", "--version", "--help"}) {
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  }
}

// Standard output stays empty, so a script that reads it does not take the usage text for an
// answer. The error line comes first, under the program's name, and status 2 sets a refusal apart
// from success.
TEST(CommandLineAnswers, AnUnknownOptionPrintsTheErrorAndTheUsageToStderrAndFailsWithTwo) {
  const auto early = EarlyExitFor(ParseCommandLine({"--frobnicate"}));
  ASSERT_TRUE(early.has_value());
  EXPECT_EQ(early->out, "");
  EXPECT_EQ(early->err, "skorvane: unknown option '--frobnicate'\n" + UsageText());
  EXPECT_EQ(early->status, 2);
}

// No value means that nothing is to be printed and the game should start.
TEST(CommandLineAnswers, ARunHasNoEarlyExit) {
  EXPECT_FALSE(EarlyExitFor(ParseCommandLine({"--seed", "9"})).has_value());
}

}  // namespace
}  // namespace skorvane::ui

namespace skorvane::ui {
namespace {

// --host takes an optional port (only an argument of digits is one), --join
// an address as Play a Friend reads it; the two never go together.
struct FriendCase {
  const char* name;
  std::vector<std::string> args;
  // The port to host on. Empty when the arguments do not ask for hosting; a bare "--host" gives
  // 47207.
  std::optional<std::uint16_t> host;
  // The address as it was typed, port and brackets included, not split into its parts.
  std::optional<std::string> join;
  std::vector<std::size_t> rest;
  // Empty by default, so the accepted cases can leave it out.
  const char* error = "";
};

void PrintTo(const FriendCase& c, std::ostream* out) { *out << c.name; }

class CommandLineFriendTest : public ::testing::TestWithParam<FriendCase> {};

TEST_P(CommandLineFriendTest, TakesHostAndJoin) {
  const FriendCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  EXPECT_EQ(line.error, c.error);
  // The first character tells an accepted case from a refused one. For a refused one host, join
  // and rest are not compared, and the values in the table are fillers.
  if (*c.error != '\0') {
    EXPECT_EQ(line.action, CommandLineAction::Refuse);
    return;
  }
  EXPECT_EQ(line.action, CommandLineAction::Run);
  EXPECT_EQ(line.host, c.host);
  EXPECT_EQ(line.join, c.join);
  EXPECT_EQ(line.rest, c.rest);
}

// "--host" takes the next word as its port when that word is all digits. In "--host -style fusion"
// it is not, so the default port stands and positions 1 and 2 go to Qt. In "--host word" the word
// is left over as a replay file, which explains the error about watching. "--host 0" is digits,
// hence a port, and refused for its range; 70000 must be refused too, not cut to sixteen bits as
// 4464. For "--join" the message gives the quoted argument first, escaped, and then the reason it
// could not be read.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineFriendTest,
    ::testing::Values(
        FriendCase{"HostAlone", {"--host"}, 47207, std::nullopt, {}},
        FriendCase{"HostWithPort", {"--host", "5000"}, 5000, std::nullopt, {}},
        FriendCase{"HostJoined", {"--host=6000"}, 6000, std::nullopt, {}},
        FriendCase{"HostThenQtOption", {"--host", "-style", "fusion"}, 47207, std::nullopt, {1, 2}},
        FriendCase{"HostThenAWord",
                   {"--host", "word"},
                   std::nullopt,
                   std::nullopt,
                   {},
                   "a replay file to watch and --host cannot go together"},
        FriendCase{"HostPortZero",
                   {"--host", "0"},
                   std::nullopt,
                   std::nullopt,
                   {},
                   "--host takes a port from 1 to 65535, not '0'"},
        FriendCase{"HostPortTooLarge",
                   {"--host=70000"},
                   std::nullopt,
                   std::nullopt,
                   {},
                   "--host takes a port from 1 to 65535, not '70000'"},
        FriendCase{"HostEmptyPort",
                   {"--host="},
                   std::nullopt,
                   std::nullopt,
                   {},
                   "--host takes a port from 1 to 65535, not ''"},
        FriendCase{"Join", {"--join", "192.168.1.20"}, std::nullopt, "192.168.1.20", {}},
        FriendCase{"JoinWithPort", {"--join=box:5000"}, std::nullopt, "box:5000", {}},
        FriendCase{"JoinIpv6", {"--join", "[::1]:5000"}, std::nullopt, "[::1]:5000", {}},
        FriendCase{"JoinNeedsAnAddress",
                   {"--join"},
                   std::nullopt,
                   std::nullopt,
                   {},
                   "--join needs HOST[:PORT]"},
        FriendCase{"JoinBadPort",
                   {"--join", "box:http"},
                   std::nullopt,
                   std::nullopt,
                   {},
                   "--join takes HOST[:PORT], not 'box:http': not a port"},
        FriendCase{"JoinEmpty",
                   {"--join="},
                   std::nullopt,
                   std::nullopt,
                   {},
                   "--join takes HOST[:PORT], not '': empty"},
        FriendCase{"JoinEscapesItsText",
                   {"--join", "a\x1b]0;x"},
                   std::nullopt,
                   std::nullopt,
                   {},
                   "--join takes HOST[:PORT], not 'a\\x1B]0;x': not a host name or address"},
        FriendCase{"NotBoth",
                   {"--host", "--join", "box"},
                   std::nullopt,
                   std::nullopt,
                   {},
                   "--host and --join cannot go together"}),
    [](const ::testing::TestParamInfo<FriendCase>& info) { return info.param.name; });

// A plain argument is a replay file to watch: one, and alone of the other
// things the game can be started to do.
struct WatchCase {
  const char* name;
  std::vector<std::string> args;
  // The file to watch, or empty when no argument was left over as a file name.
  std::optional<std::string> watch;
  std::vector<std::size_t> rest;
  const char* error = "";
};

void PrintTo(const WatchCase& c, std::ostream* out) { *out << c.name; }

class CommandLineWatchTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(CommandLineWatchTest, TakesOneReplayFile) {
  const WatchCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  EXPECT_EQ(line.error, c.error);
  // The expected action follows from the error, so the table needs no column for it.
  EXPECT_EQ(line.action, *c.error != '\0' ? CommandLineAction::Refuse : CommandLineAction::Run);
  // A refused case ends here; its watch and rest are fillers.
  if (*c.error != '\0') return;
  EXPECT_EQ(line.watchReplay, c.watch);
  EXPECT_EQ(line.rest, c.rest);
}

// In "AmongOptions" the file is at position 2 and is kept from Qt, so rest holds just 3 and 4, the
// platform pair. "fusion" after "-style" is that option's value and must not be taken for a file,
// which the parser can tell only by knowing that "-style" takes one. An empty name is refused
// instead of being passed over. With two files both names are quoted in the order given, and
// escaped like other refused text.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineWatchTest,
    ::testing::Values(
        WatchCase{"AFile", {"match.replay"}, "match.replay", {}},
        WatchCase{"AnAbsolutePathWithSpaces", {"/tmp/a b.replay"}, "/tmp/a b.replay", {}},
        WatchCase{"AmongOptions",
                  {"--seed", "3", "x.replay", "-platform", "xcb", "--scale=2"},
                  "x.replay",
                  {3, 4}},
        WatchCase{"NotAQtOptionsValue", {"-style", "fusion"}, std::nullopt, {0, 1}},
        WatchCase{"TwoFiles",
                  {"a.replay", "b.replay"},
                  std::nullopt,
                  {},
                  "one replay file at a time, not 'a.replay' and 'b.replay'"},
        WatchCase{"AnEmptyName", {""}, std::nullopt, {}, "a replay file's name is empty"},
        WatchCase{"WithJoin",
                  {"--join", "box", "a.replay"},
                  std::nullopt,
                  {},
                  "a replay file to watch and --join cannot go together"},
        WatchCase{"WithVerify",
                  {"a.replay", "--verify-replay", "b.replay"},
                  std::nullopt,
                  {},
                  "a replay file to watch and --verify-replay cannot go together"},
        WatchCase{"ANameEscaped",
                  {"a\x1b[2J.replay", "b"},
                  std::nullopt,
                  {},
                  "one replay file at a time, not 'a\\x1B[2J.replay' and 'b'"}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return info.param.name; });

// Checks that the usage text shows the form of each value too, with the brackets marking the port
// as optional.
TEST(CommandLineAnswers, HelpNamesHostAndJoin) {
  for (const char* option : {"--host [PORT]", "--join HOST[:PORT]"}) {
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace skorvane::ui
