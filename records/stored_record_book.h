#pragma once
// The records as the match flow uses them (RecordBook), held in memory for the
// program's run and kept in SKORVANE.INI in the folder the shell chose.

#include <string>
#include <string_view>

#include "records/file_access.h"
#include "records/record_book.h"
#include "records/records_store.h"

namespace skorvane {

class StoredRecordBook final : public RecordBook {
 public:
  // `folder` is the folder the records file lives in (the shell passes the
  // program's folder, or the player's data folder when the program's cannot
  // be written); `files` must outlive the book.
  StoredRecordBook(std::string folder, FileAccess& files,
                   RecordsFolder making = RecordsFolder::Existing)
      : folder_(std::move(folder)), files_(files), making_(making) {}

  // Reads the six records from the file, once at start-up, and clears away
  // the temporary files that saves cut short by a crash left beside it: only
  // names saves make, of makers that no longer run (see RemoveStrayTemps).
  void Load() {
    records_ = LoadRecords(folder_, files_);
    files_.RemoveStrayTemps(AppFilePath(folder_, RecordsFileName));
  }

  std::string Text(int level) const override;
  void SetText(int level, std::string text) override;
  bool IsBetter(int level, int goalsFor, int goalsAgainst,
                std::string_view timeText) const override;
  std::string Format(int goalsFor, int goalsAgainst, std::string_view timeText) const override;
  // Writes all six records. A failure changes nothing in memory and is said
  // on standard error, not to the player; the outcome is kept for inspection.
  void Save() override {
    if (!files_.MaySave()) {
      lastSave_ = SaveResult::NotKept;
      return;
    }
    if (making_ == RecordsFolder::MadeOnFirstSave) files_.MakeFolders(folder_);
    lastSave_ = SaveRecords(records_, folder_, files_);
    ReportUnsaved("records", AppFilePath(folder_, RecordsFileName), lastSave_);
  }

  const Records& All() const { return records_; }
  SaveResult LastSave() const { return lastSave_; }

 private:
  std::string folder_;
  FileAccess& files_;
  RecordsFolder making_;
  Records records_;
  SaveResult lastSave_ = SaveResult::Saved;
};

}  // namespace skorvane
