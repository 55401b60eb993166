#include "records/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace skorvane {
namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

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

int PosixFileAccess::CreateTempBeside(const std::string& target, std::string& tempPath) {
  struct stat old {};
  const bool oldExists = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(tempCounter_++);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (oldExists) (void)::fchmod(fd, old.st_mode & 07777);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  tempPath.clear();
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
  // The temporary names of CreateTempBeside: the target's name, ".tmp.", then
  // a process id and a counter.
  const std::size_t slash = target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  const std::string prefix =
      (slash == std::string::npos ? target : target.substr(slash + 1)) + ".tmp.";
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() > prefix.size() && name.starts_with(prefix)) {
      const std::string path = folder + (folder.ends_with('/') ? "" : "/") + std::string(name);
      struct stat info {};
      if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) (void)::unlink(path.c_str());
    }
  }
  ::closedir(dir);
}

}  // namespace skorvane
