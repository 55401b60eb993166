#pragma once
// The few file operations the records store needs, behind an interface so that
// tests can make any one of them fail. `PosixFileAccess` is the real one.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace skorvane {

enum class ReadStatus {
  Read,      // the whole file is in `bytes`
  Missing,   // there is no such file
  TooLarge,  // the file holds more than the limit; nothing read
  Failed,    // anything else: not a regular file, no permission, a read error
};

class FileAccess {
 public:
  virtual ~FileAccess() = default;

  // Reads the whole regular file at `path` into `bytes` if it holds at most
  // `limit` bytes. Never blocks on special files and never reads more than
  // `limit` + 1 bytes.
  virtual ReadStatus ReadWhole(const std::string& path, std::size_t limit, std::string& bytes) = 0;
  // Reads at most the first `limit` bytes of the regular file at `path` into
  // `bytes`: Read also when the file holds more (never TooLarge). Never
  // blocks on special files. Files without a way to read part of a file keep
  // this default, which reads the whole of a file of up to 256 MiB.
  virtual ReadStatus ReadStart(const std::string& path, std::size_t limit, std::string& bytes) {
    const ReadStatus status = ReadWhole(path, std::size_t{256} * 1024 * 1024, bytes);
    if (status == ReadStatus::Read && bytes.size() > limit) bytes.resize(limit);
    return status;
  }
  // The names of the regular files (links not followed) in `folder`, in no
  // order; none when it cannot be read. Files without folders keep this
  // default.
  virtual std::vector<std::string> FileNames(const std::string& /*folder*/) { return {}; }

  // False for files that keep nothing: every save is refused before it starts.
  virtual bool KeepsFiles() const { return true; }
  // Asked before every save (and before a folder is made for one): whether
  // saves may go on now. False stops them silently (NotKept); whoever decided
  // that has said so. Files of a single run keep this default.
  virtual bool MaySave() { return KeepsFiles(); }
  // Where a write to `path` lands: the final target of a symbolic link (also
  // one that does not exist yet), else `path` itself; empty when the way
  // passes a symbolic link of another user, which this user's writes never
  // follow. Files without links keep this default.
  virtual std::string WriteTarget(const std::string& path) { return path; }
  // Whether the file at `path` could be written in place by this user: true
  // when there is no such file yet. Files without permissions keep this
  // default.
  virtual bool MayWriteInPlace(const std::string& /*path*/) { return true; }
  // Whether `path` (or, when it is missing, its folder) lies on a file system
  // mounted read-only. Files without mounts keep this default.
  virtual bool OnReadOnlyMount(const std::string& /*path*/) { return false; }
  // Whether `folder` is a folder of this user's own: a real folder, not a
  // symbolic link, owned by this user. Files without owners keep this default.
  virtual bool IsOwnFolder(const std::string& /*folder*/) { return true; }
  // Why the file at `path` could not be read whole, in a few words ("it is a
  // folder", "it is a named pipe", the system's reason), after ReadWhole said
  // Failed. Files without reasons keep this default.
  virtual std::string WhyUnreadable(const std::string& /*path*/) { return {}; }
  // Creates a new, empty file in the folder of `target`, open for writing, and
  // names it in `tempPath`. Returns its handle, or -1 on failure.
  virtual int CreateTempBeside(const std::string& target, std::string& tempPath) = 0;

  // For a save that writes the file in place rather than replace it. Files
  // without owners or links keep these defaults, and never write in place.
  // Whether a new file put in the place of `target` would not be the same
  // file to others: `target` has more than one name (hard links), or an owner
  // or group this user cannot give a new file. False when there is no file.
  virtual bool ReplacingWouldChange(const std::string& /*target*/) { return false; }
  // Opens the existing file `target` for writing from its start, neither
  // creating nor truncating it. Returns its handle, or -1.
  virtual int OpenInPlace(const std::string& /*target*/) { return -1; }
  // Cuts the open file to `size` bytes.
  virtual bool Truncate(int /*handle*/, std::size_t /*size*/) { return false; }
  // Creates a new, empty file beside `beside` (in its folder) for a copy of a
  // file's old bytes while it is written in place; named in `keepPath` with
  // KeepMark, so that no clean-up takes it. Returns its handle, or -1.
  virtual int CreateKeepBeside(const std::string& /*beside*/, std::string& keepPath) {
    keepPath.clear();
    return -1;
  }
  virtual bool WriteAll(int handle, std::string_view bytes) = 0;
  // Flushes what was written to the disk (fsync).
  virtual bool Flush(int handle) = 0;
  virtual bool Close(int handle) = 0;
  // Puts `from` in the place of `to` in one step, replacing `to` if present.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  virtual void Remove(const std::string& path) = 0;
  // Removes the temporary files that saves of `target` left behind when a
  // copy of the program was killed during them: only files of the names
  // CreateTempBeside makes, owned by this user, whose maker no longer runs.
  virtual void RemoveStrayTemps(const std::string& /*target*/) {}
  // The copies of old bytes (KeepMark) that in-place writes of `target` left
  // beside it, or beside the path asked for, when a copy of the program was
  // killed during them: only this user's regular files whose maker no longer
  // runs. Whether one may go is the caller's to judge (the file it belongs to
  // must be whole); Remove takes it.
  virtual std::vector<std::string> StrayKeepCopies(const std::string& /*target*/) { return {}; }
  // Makes the folder `folder` and every missing folder above it, each new
  // one private to this user (0700). Whether the folder is there afterwards;
  // files without folders keep this default.
  virtual bool MakeFolders(const std::string& /*folder*/) { return false; }
};

// The operating system's files. A new temporary file takes the permission bits
// (and, where this user may give them, the owner and group) of the file it is
// to replace, so a save does not change who may read or write the file. Its
// name is the target's, ".skorvane-save-", the process id, "-" and a counter.
// After a rename the folder itself is flushed, so that the new name survives a
// power cut; a failure of that last step is not a failed save. A write never
// follows a symbolic link of another user (root's links aside, for a user who
// is not root): see ResolvedWritePath.
class PosixFileAccess final : public FileAccess {
 public:
  // Asked before every save: false stops saving (see MaySave). None: saves
  // always may go on.
  void SetSaveCheck(std::function<bool()> check) { saveCheck_ = std::move(check); }

  bool MaySave() override { return !saveCheck_ || saveCheck_(); }
  ReadStatus ReadWhole(const std::string& path, std::size_t limit, std::string& bytes) override;
  ReadStatus ReadStart(const std::string& path, std::size_t limit, std::string& bytes) override;
  std::vector<std::string> FileNames(const std::string& folder) override;
  std::string WriteTarget(const std::string& path) override;
  bool MayWriteInPlace(const std::string& path) override;
  bool OnReadOnlyMount(const std::string& path) override;
  bool IsOwnFolder(const std::string& folder) override;
  std::string WhyUnreadable(const std::string& path) override;
  int CreateTempBeside(const std::string& target, std::string& tempPath) override;
  bool ReplacingWouldChange(const std::string& target) override;
  int OpenInPlace(const std::string& target) override;
  bool Truncate(int handle, std::size_t size) override;
  int CreateKeepBeside(const std::string& beside, std::string& keepPath) override;
  bool WriteAll(int handle, std::string_view bytes) override;
  bool Flush(int handle) override;
  bool Close(int handle) override;
  bool Rename(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override;
  void RemoveStrayTemps(const std::string& target) override;
  std::vector<std::string> StrayKeepCopies(const std::string& target) override;
  bool MakeFolders(const std::string& folder) override;

 private:
  unsigned tempCounter_ = 0;
  std::function<bool()> saveCheck_;
};

// The files of a run that keeps no records: reads go to `reads` (with none,
// every file is missing) and every write is refused, so that a save fails
// before it has touched anything.
class UnwritableFiles final : public FileAccess {
 public:
  explicit UnwritableFiles(FileAccess* reads = nullptr) : reads_(reads) {}
  ReadStatus ReadWhole(const std::string& path, std::size_t limit, std::string& bytes) override {
    bytes.clear();
    return reads_ != nullptr ? reads_->ReadWhole(path, limit, bytes) : ReadStatus::Missing;
  }
  ReadStatus ReadStart(const std::string& path, std::size_t limit, std::string& bytes) override {
    bytes.clear();
    return reads_ != nullptr ? reads_->ReadStart(path, limit, bytes) : ReadStatus::Missing;
  }
  std::vector<std::string> FileNames(const std::string& folder) override {
    return reads_ != nullptr ? reads_->FileNames(folder) : std::vector<std::string>();
  }
  bool KeepsFiles() const override { return false; }
  std::string WhyUnreadable(const std::string& path) override {
    return reads_ != nullptr ? reads_->WhyUnreadable(path) : std::string();
  }
  bool MayWriteInPlace(const std::string&) override { return false; }
  int CreateTempBeside(const std::string&, std::string& tempPath) override {
    tempPath.clear();
    return -1;
  }
  bool WriteAll(int, std::string_view) override { return false; }
  bool Flush(int) override { return false; }
  bool Close(int) override { return false; }
  bool Rename(const std::string&, const std::string&) override { return false; }
  void Remove(const std::string&) override {}

 private:
  FileAccess* reads_;
};

// The path a write to `path` reaches: symbolic links followed, hop by hop, to
// their final target (which need not exist yet), and the whole made absolute
// and free of links, "." and "..". A missing folder on the way ends the
// resolving: the rest is kept as it is. A chain of more than 40 links (a loop)
// is left as it stands, for opening it to fail. Empty when the way passes a
// symbolic link that is neither this user's (effective id) nor root's: a link
// another user planted is never followed by a write, and for root only root's
// own links are.
std::string ResolvedWritePath(const std::string& path);

// Whether the folder `folder` is a place this user's records may be kept: it
// and every folder on the way to it belong to this user or to root, and the
// way passes no link of another user; the folder itself, when it is there,
// is this user's own. Empty when it is; else why not, naming the path that
// is another user's ("/home/eve belongs to another user (uid 1000)"). A
// folder not there yet counts as this user's (it is made private to it).
std::string ForeignFolderReason(const std::string& folder);

// The mark of the copies of old bytes that an in-place write keeps beside the
// file until the new bytes are whole: the name, KeepMark, a process id, "-", a
// counter.
inline constexpr std::string_view KeepMark = ".skorvane-keep-";

// Whether `name` is one that CreateTempBeside gives a temporary file for a
// file named `targetName`: that name, TempMark, a process id, "-", a counter.
// `maker` is then the process id.
inline constexpr std::string_view TempMark = ".skorvane-save-";
bool IsTempNameOf(std::string_view name, std::string_view targetName, long& maker);
// The same for the copies CreateKeepBeside makes (KeepMark).
bool IsKeepNameOf(std::string_view name, std::string_view targetName, long& maker);

}  // namespace skorvane
