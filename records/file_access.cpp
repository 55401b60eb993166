#include "records/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <vector>

namespace skorvane {
namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The text of the symbolic link at `path`, or nothing when it is not one.
bool ReadLink(const std::string& path, std::string& target) {
  std::string buffer(256, '\0');
  while (true) {
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) < buffer.size()) {
      target.assign(buffer.data(), static_cast<std::size_t>(n));
      return true;
    }
    if (buffer.size() > 65536) return false;
    buffer.resize(buffer.size() * 2);
  }
}

// When the process `pid` started, in seconds since the epoch, from /proc; false
// when that cannot be told.
bool ProcessStart(long pid, double& started) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The command name in parentheses may hold spaces: the fields after it
  // start at the state (field 3); the start time, in clock ticks since the
  // boot, is field 22.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int n = 3; n < 22; ++n) fields >> field;
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return false;
  std::ifstream system("/proc/stat");
  unsigned long long boot = 0;
  for (std::string word; system >> word;) {
    if (word == "btime") {
      system >> boot;
      break;
    }
  }
  const long perSecond = ::sysconf(_SC_CLK_TCK);
  if (boot == 0 || perSecond <= 0) return false;
  started = static_cast<double>(boot) + static_cast<double>(ticks) / static_cast<double>(perSecond);
  return true;
}

// Whether the process `pid` may still be running and be the one that made a
// file last written at `madeAt` (seconds since the epoch): anything but a clear
// "no such process" counts as running, unless the process of that id started
// after the file was last written -- the id has been given to another process
// since. The boot time /proc gives is whole seconds, hence the slack.
bool MayBeRunning(long pid, double madeAt) {
  if (pid <= 0 || pid > INT_MAX) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  double started = 0;
  constexpr double SlackSeconds = 2.0;
  return !ProcessStart(pid, started) || started <= madeAt + SlackSeconds;
}

double ModifiedAt(const struct stat& info) {
  return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
}

// Whose links a write follows, and whose folders records may sit under: this
// user's and root's (who could do anything to them anyway).
bool Trusted(uid_t owner) { return owner == ::geteuid() || owner == 0; }

std::string Joined(const std::vector<std::string>& parts) {
  std::string path;
  for (const std::string& part : parts) path += "/" + part;
  return path.empty() ? "/" : path;
}

void SplitInto(const std::string& path, std::deque<std::string>& parts, bool atFront) {
  std::vector<std::string> split;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) split.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  if (atFront) {
    parts.insert(parts.begin(), split.begin(), split.end());
  } else {
    parts.insert(parts.end(), split.begin(), split.end());
  }
}

enum class Resolved { Done, ForeignLink, TooManyLinks };

// Resolves `path` as the system would open it, link by link, refusing a link
// that is not Trusted; `foreign` names such a link. A missing part ends the
// resolving (the rest is kept, lexically).
Resolved Resolve(const std::string& path, std::string& resolved, std::string& foreign) {
  std::deque<std::string> todo;
  if (path.empty() || path.front() != '/') {
    char* here = ::getcwd(nullptr, 0);
    if (here != nullptr) {
      SplitInto(here, todo, false);
      std::free(here);
    }
  }
  SplitInto(path, todo, false);
  std::vector<std::string> done;
  bool missing = false;
  int hops = 0;
  while (!todo.empty()) {
    const std::string part = std::move(todo.front());
    todo.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      if (!done.empty()) done.pop_back();
      continue;
    }
    done.push_back(part);
    if (missing) continue;
    const std::string here = Joined(done);
    struct stat info {};
    if (::lstat(here.c_str(), &info) != 0) {
      missing = true;
      continue;
    }
    if (!S_ISLNK(info.st_mode)) continue;
    if (!Trusted(info.st_uid)) {
      foreign = here;
      return Resolved::ForeignLink;
    }
    std::string link;
    if (++hops > 40 || !ReadLink(here, link) || link.empty()) return Resolved::TooManyLinks;
    done.pop_back();
    if (link.front() == '/') done.clear();
    SplitInto(link, todo, true);
  }
  resolved = Joined(done);
  return Resolved::Done;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string ResolvedWritePath(const std::string& path) {
  std::string resolved;
  std::string foreign;
  switch (Resolve(path, resolved, foreign)) {
    case Resolved::Done:
      return resolved;
    case Resolved::ForeignLink:
      return {};
    case Resolved::TooManyLinks:
      break;
  }
  return path;  // opening it fails as the system's own loop does
}

std::string ForeignFolderReason(const std::string& folder) {
  std::string resolved;
  std::string foreign;
  switch (Resolve(folder, resolved, foreign)) {
    case Resolved::Done:
      break;
    case Resolved::ForeignLink:
      return foreign + " is a link of another user";
    case Resolved::TooManyLinks:
      return folder + ": " + std::strerror(ELOOP);
  }
  // Every folder on the way, from the top: "/", "/a", "/a/b", ...
  for (std::size_t end = 1;; end = resolved.find('/', end + 1)) {
    const std::string step = end == std::string::npos ? resolved : resolved.substr(0, end);
    struct stat info {};
    if (::lstat(step.c_str(), &info) != 0) return {};  // made by this user from here on
    const bool last = end == std::string::npos;
    if (!S_ISDIR(info.st_mode)) return step + " is not a folder";
    if (last ? info.st_uid != ::geteuid() : !Trusted(info.st_uid)) {
      return step + " belongs to another user (uid " + std::to_string(info.st_uid) + ")";
    }
    if (last) return {};
  }
}

namespace {

bool IsMarkedNameOf(std::string_view name, std::string_view targetName, std::string_view mark,
                    long& maker) {
  if (!name.starts_with(targetName)) return false;
  name.remove_prefix(targetName.size());
  if (!name.starts_with(mark)) return false;
  name.remove_prefix(mark.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view pid = name.substr(0, dash);
  if (!AllDigits(pid) || !AllDigits(name.substr(dash + 1))) return false;
  maker = std::strtol(std::string(pid).c_str(), nullptr, 10);
  return true;
}

// The files named by `isMarked` for `target` in its folder: this user's
// regular files whose maker no longer runs.
template <typename IsMarked>
std::vector<std::string> LeftBehind(const std::string& target, IsMarked isMarked) {
  std::vector<std::string> found;
  const std::string folder = FolderOf(target);
  const std::string name = NameOf(target);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return found;
  while (const dirent* entry = ::readdir(dir)) {
    long maker = 0;
    if (!isMarked(entry->d_name, name, maker)) continue;
    const std::string path = folder + (folder.ends_with('/') ? "" : "/") + entry->d_name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        !MayBeRunning(maker, ModifiedAt(info))) {
      found.push_back(path);
    }
  }
  ::closedir(dir);
  return found;
}

// Gives the new file `fd` the owner, group and mode of the file `old` it is to
// replace: the owner first, as a change of owner may clear the set-id bits.
// False, with errno set, when the file system refuses either; a new file
// without them would change the file to others once it took the old one's
// place.
bool TakeOwnerAndMode(int fd, const struct stat& old) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return false;
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

bool IsTempNameOf(std::string_view name, std::string_view targetName, long& maker) {
  return IsMarkedNameOf(name, targetName, TempMark, maker);
}

bool IsKeepNameOf(std::string_view name, std::string_view targetName, long& maker) {
  return IsMarkedNameOf(name, targetName, KeepMark, maker);
}

ReadStatus PosixFileAccess::ReadWhole(const std::string& path, std::size_t limit,
                                      std::string& bytes) {
  bytes.clear();
  // Non-blocking, so that a FIFO put in the file's place cannot stall the game.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return ReadStatus::Failed;
  }
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit) {
    ::close(fd);
    return ReadStatus::TooLarge;
  }
  // The size may change while we read: the buffer grows as needed, but never
  // beyond limit + 1 bytes, which is enough to tell that the file is too large.
  bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t got = 0;
  ReadStatus status = ReadStatus::Read;
  while (true) {
    if (got == bytes.size()) {
      if (got > limit) break;
      bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      status = ReadStatus::Failed;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (status == ReadStatus::Read && got > limit) status = ReadStatus::TooLarge;
  bytes.resize(status == ReadStatus::Read ? got : 0);
  bytes.shrink_to_fit();
  return status;
}

ReadStatus PosixFileAccess::ReadStart(const std::string& path, std::size_t limit,
                                      std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
  // The 64-bit forms: on a 32-bit build the plain ones refuse a file whose
  // inode number or size does not fit in 32 bits.
  struct stat64 info {};
  if (::fstat64(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return ReadStatus::Failed;
  }
  bytes.resize(static_cast<std::size_t>(
      std::min<unsigned long long>(limit, static_cast<unsigned long long>(std::max<long long>(
                                              static_cast<long long>(info.st_size), 0)))));
  std::size_t got = 0;
  ReadStatus status = ReadStatus::Read;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      status = ReadStatus::Failed;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(status == ReadStatus::Read ? got : 0);
  return status;
}

std::vector<std::string> PosixFileAccess::FileNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  // The 64-bit forms, as in ReadStart: a 32-bit readdir stops at the first
  // inode number past 32 bits.
  while (const dirent64* entry = ::readdir64(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat64 info {};
    std::string path = folder;
    if (!folder.ends_with('/')) path += '/';
    path += name;
    if (::lstat64(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

std::string PosixFileAccess::WriteTarget(const std::string& path) {
  return ResolvedWritePath(path);
}

bool PosixFileAccess::MayWriteInPlace(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
  // As this user (effective ids), as an open for writing would be judged: the
  // permission bits, a read-only mount, an immutable file.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool PosixFileAccess::OnReadOnlyMount(const std::string& path) {
  struct statvfs mount {};
  if (::statvfs(path.c_str(), &mount) != 0 && ::statvfs(FolderOf(path).c_str(), &mount) != 0) {
    return false;
  }
  return (mount.f_flag & ST_RDONLY) != 0;
}

bool PosixFileAccess::IsOwnFolder(const std::string& folder) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

std::string PosixFileAccess::WhyUnreadable(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);  // a loop, a permission
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  if (S_ISFIFO(info.st_mode)) return "it is a named pipe";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device";
  if (S_ISSOCK(info.st_mode)) return "it is a socket";
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return "it could not be read";
}

int PosixFileAccess::CreateTempBeside(const std::string& target, std::string& tempPath) {
  struct stat old {};
  const bool oldExists = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = target + std::string(TempMark) + std::to_string(::getpid()) + "-" +
               std::to_string(tempCounter_++);
    // Private until it has the old file's owner and mode; a first file gets
    // what creating it in place would have given it.
    const int fd =
        ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, oldExists ? 0600 : 0666);
    if (fd >= 0) {
      if (oldExists && !TakeOwnerAndMode(fd, old)) {
        // The new file would not be the old one to others (a file system that
        // refuses the owner or mode): none is made, and the caller writes the
        // file in place, where it keeps both.
        const int why = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        tempPath.clear();
        errno = why;
        return -1;
      }
      return fd;
    }
    if (errno != EEXIST) break;
  }
  tempPath.clear();
  return -1;
}

bool PosixFileAccess::ReplacingWouldChange(const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_nlink > 1) return true;
  if (::geteuid() == 0) return false;  // root gives a new file any owner and group
  if (info.st_uid != ::geteuid()) return true;
  if (info.st_gid == ::getegid()) return false;
  // Its owner may give a file any group of its own.
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return true;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  return got < 0 ||
         std::find(groups.begin(), groups.begin() + got, info.st_gid) == groups.begin() + got;
}

int PosixFileAccess::OpenInPlace(const std::string& target) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat info {};
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool PosixFileAccess::Truncate(int handle, std::size_t size) {
  return ::ftruncate(handle, static_cast<off_t>(size)) == 0;
}

int PosixFileAccess::CreateKeepBeside(const std::string& beside, std::string& keepPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    keepPath = beside + std::string(KeepMark) + std::to_string(::getpid()) + "-" +
               std::to_string(tempCounter_++);
    // The old bytes may be private: the copy is this user's alone.
    const int fd = ::open(keepPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  keepPath.clear();
  return -1;
}

bool PosixFileAccess::WriteAll(int handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(handle, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool PosixFileAccess::Flush(int handle) { return ::fsync(handle) == 0; }

bool PosixFileAccess::Close(int handle) { return ::close(handle) == 0; }

bool PosixFileAccess::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  const int folder = ::open(FolderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    (void)::fsync(folder);
    ::close(folder);
  }
  return true;
}

void PosixFileAccess::Remove(const std::string& path) { (void)::unlink(path.c_str()); }

void PosixFileAccess::RemoveStrayTemps(const std::string& target) {
  // Saves make their temporary files beside the file a link leads to.
  const std::string resolved = ResolvedWritePath(target);
  if (resolved.empty()) return;
  for (const std::string& path : LeftBehind(resolved, IsTempNameOf)) (void)::unlink(path.c_str());
}

std::vector<std::string> PosixFileAccess::StrayKeepCopies(const std::string& target) {
  // Beside the file a link leads to, or else beside the link.
  const std::string resolved = ResolvedWritePath(target);
  if (resolved.empty()) return {};
  std::vector<std::string> found = LeftBehind(resolved, IsKeepNameOf);
  if (resolved != target) {
    for (std::string& path : LeftBehind(target, IsKeepNameOf)) found.push_back(std::move(path));
  }
  return found;
}

bool PosixFileAccess::MakeFolders(const std::string& folder) {
  struct stat info {};
  if (folder.empty()) return false;
  // Each folder on the way, from the top: "/a", "/a/b", ...
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string step = folder.substr(0, end);
    if (!step.empty() && !step.ends_with('/') && ::mkdir(step.c_str(), 0700) != 0 &&
        errno != EEXIST) {
      return false;
    }
    if (end == std::string::npos) break;
  }
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace skorvane
