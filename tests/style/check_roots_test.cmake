# The roots check itself, on a scratch tree: it names each include that is not
# named from the repository root and each namespace outside skorvane, by file
# and line, and passes what is fine (a nested namespace, an alias, the
# generated headers, angle includes, files in a build tree).
#   cmake -DCHECK=<check_roots.cmake> -DSCRATCH=<folder> -P check_roots_test.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${SCRATCH}")
file(WRITE "${SCRATCH}/sim/rink.h" "#pragma once\n")
file(WRITE "${SCRATCH}/tools/trace/words.h" "#pragma once\n")
file(WRITE "${SCRATCH}/sim/fine.cpp" [=[
#include "sim/rink.h"

#include <vector>

#include "skorvane_golden_matches.h"
#include "skorvane_rules_digest.h"
#include "skorvane_version.h"
#include "tools/trace/words.h"

namespace skorvane {
namespace fs = std::filesystem;
namespace fields {
int a[2] = {0, 1};  // a ; a [ and a ]
}  // namespace fields
namespace {
namespace inner {
int b;
}  // namespace inner
}  // namespace
}  // namespace skorvane

namespace skorvane::trace {
int c;
}  // namespace skorvane::trace
namespace skorvane::x { int d; }
namespace {
using namespace skorvane;
}  // namespace
]=])
file(WRITE "${SCRATCH}/tools/trace/bad.cpp" [=[
#include "tools/trace/bad.h"
#include "words.h"
#include "trace/words.h"
#include "tools/trace/missing.h"
#include "tools/../tools/trace/words.h"
#include "tools/trace"

namespace trace {
int e[1];  // a ; a [ and a ]
}  // namespace trace
namespace {
namespace helpers {
int f;
}  // namespace helpers
}  // namespace
namespace skorvane {
int g;
}  // namespace skorvane
  namespace artgen {}
]=])
file(WRITE "${SCRATCH}/tools/trace/bad.h" "#pragma once\nnamespace trace_fuzz::skorvane {\n}\n")
file(WRITE "${SCRATCH}/out/of/tree/CMakeCache.txt" "")
file(WRITE "${SCRATCH}/out/of/tree/generated.cpp" "#include \"generated.h\"\nnamespace moc {}\n")

execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${SCRATCH} -P "${CHECK}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with wrong includes and namespaces:\n${out}")
endif()
set(expected
  "tools/trace/bad.cpp:2: \"words.h\" is not named from the repository root"
  "tools/trace/bad.cpp:3: \"trace/words.h\" is not named from the repository root"
  "tools/trace/bad.cpp:4: \"tools/trace/missing.h\" is no file under the repository root"
  "tools/trace/bad.cpp:5: \"tools/../tools/trace/words.h\" takes a . or .. step"
  "tools/trace/bad.cpp:6: \"tools/trace\" is no file under the repository root"
  "tools/trace/bad.cpp:8: namespace trace is not under skorvane"
  "tools/trace/bad.cpp:12: namespace helpers is not under skorvane"
  "tools/trace/bad.cpp:19: namespace artgen is not under skorvane"
  "tools/trace/bad.h:2: namespace trace_fuzz::skorvane is not under skorvane")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not say \"${line}\":\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "[^\n]*:[0-9]+: [^\n]*" said "${out}")
list(LENGTH said reported)
list(LENGTH expected wanted)
if(NOT reported EQUAL wanted)
  message(FATAL_ERROR "the check reported ${reported} offences, not the ${wanted} planted:\n${out}")
endif()
message(STATUS "the check named each planted offence by file and line, and nothing else")
