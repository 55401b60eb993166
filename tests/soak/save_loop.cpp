// skorvane_save_loop: drives the records store's real save path for the fault
// scenarios in tests/soak/faults.py.
//
//   skorvane_save_loop loop FOLDER    save generation after generation until
//                                     killed, printing "saved N" after each
//   skorvane_save_loop once FOLDER    save the next generation once (the
//                                     first, over records of any other
//                                     making); exit 0 if saved, 3 if not
//   skorvane_save_loop check FOLDER   print "generation N" for the file, or
//                                     exit 4 if it is not one whole generation
//
// Generation N holds at level L the record "7-L  1:00 G<N>"; generation 0 is
// a file with no records. Every save keeps the rest of the file as it was.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/file_access.h"
#include "records/records_store.h"

namespace {

using namespace skorvane;

skorvane::Records Generation(long n) {
  skorvane::Records records;
  for (int level = 0; level < LevelCount; ++level) {
    records[level] = "7-" + std::to_string(level) + "  1:00 G" + std::to_string(n);
  }
  return records;
}

// The generation of the stored records, or -1 when they are not all of one.
long GenerationOf(const skorvane::Records& records) {
  if (records == skorvane::Records{}) return 0;
  const std::string& first = records[0];
  const std::size_t mark = first.rfind(" G");
  if (mark == std::string::npos) return -1;
  char* end = nullptr;
  const long n = std::strtol(first.c_str() + mark + 2, &end, 10);
  if (end == nullptr || *end != '\0' || n <= 0) return -1;
  return records == Generation(n) ? n : -1;
}

int Usage() {
  std::fprintf(stderr, "usage: skorvane_save_loop loop|once|check FOLDER\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string_view mode = argv[1];
  const std::string folder = argv[2];
  PosixFileAccess files;
  const long current = GenerationOf(LoadRecords(folder, files));
  if (mode == "check") {
    if (current < 0) {
      std::printf("broken\n");
      return 4;
    }
    std::printf("generation %ld\n", current);
    return 0;
  }
  if (mode == "once") {
    // Records of any other making count as generation 0: they are replaced.
    const long next = current < 0 ? 1 : current + 1;
    const SaveResult result = SaveRecords(Generation(next), folder, files);
    std::printf("%s generation %ld (result %d)\n", result == SaveResult::Saved ? "saved" : "failed",
                next, static_cast<int>(result));
    return result == SaveResult::Saved ? 0 : 3;
  }
  if (current < 0) {
    std::fprintf(stderr, "save_loop: the records in %s are not one whole generation\n",
                 folder.c_str());
    return 4;
  }
  if (mode != "loop") return Usage();
  for (long n = current + 1;; ++n) {
    if (SaveRecords(Generation(n), folder, files) != SaveResult::Saved) {
      std::fprintf(stderr, "save_loop: save %ld failed\n", n);
      return 3;
    }
    std::printf("saved %ld\n", n);
    std::fflush(stdout);
  }
}
