#include "records/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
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

// Whether the process `pid` may still be running: anything but a clear "no
// such process" counts as running.
bool MayBeRunning(long pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string ResolvedWritePath(const std::string& path) {
  // As the system follows links when it opens a path, hop by hop; 40 hops is
  // its own limit too. A longer chain is left as it is, and opening it fails.
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    std::string link;
    if (!ReadLink(current, link) || link.empty()) break;
    current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
  }
  char* folder = ::realpath(FolderOf(current).c_str(), nullptr);
  if (folder == nullptr) return current;
  std::string resolved(folder);
  std::free(folder);
  if (resolved.back() != '/') resolved.push_back('/');
  return resolved + NameOf(current);
}

bool IsTempNameOf(std::string_view name, std::string_view targetName, long& maker) {
  if (!name.starts_with(targetName)) return false;
  name.remove_prefix(targetName.size());
  if (!name.starts_with(TempMark)) return false;
  name.remove_prefix(TempMark.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view pid = name.substr(0, dash);
  if (!AllDigits(pid) || !AllDigits(name.substr(dash + 1))) return false;
  maker = std::strtol(std::string(pid).c_str(), nullptr, 10);
  return true;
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
      if (oldExists) {
        // The owner first: a change of owner may clear the set-id bits.
        struct stat made {};
        if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
          (void)::fchown(fd, old.st_uid, old.st_gid);
        }
        (void)::fchmod(fd, old.st_mode & 07777);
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
  const std::string folder = FolderOf(resolved);
  const std::string name = NameOf(resolved);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    long maker = 0;
    if (!IsTempNameOf(entry->d_name, name, maker) || MayBeRunning(maker)) continue;
    const std::string path = folder + (folder.ends_with('/') ? "" : "/") + entry->d_name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
      (void)::unlink(path.c_str());
    }
  }
  ::closedir(dir);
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
