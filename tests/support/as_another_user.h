#pragma once
// Checks that must run as an ordinary user, where the tests run as root (as
// in CI): a forked child drops every group and becomes the user and group
// nobody (65534), runs the check and reports through its exit status.

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace skorvane::testing {

inline constexpr uid_t Nobody = 65534;
// The child's status when it could not become nobody; a check's own status
// must stay below it.
inline constexpr int CouldNotBecomeNobody = 125;

// Runs `check` in a child process as nobody and returns its exit status, or
// -1 when the child could not become that user (or did not end by itself).
// Whatever the child must reach has to be open to nobody.
inline int RunAsNobody(const std::function<int()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(Nobody, Nobody, Nobody) != 0 ||
        ::setresuid(Nobody, Nobody, Nobody) != 0 || ::setuid(0) == 0) {
      ::_exit(CouldNotBecomeNobody);
    }
    ::_exit(check());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == CouldNotBecomeNobody ? -1 : WEXITSTATUS(status);
}

// Runs `check` as an ordinary user: in this process when it is not root, as
// nobody in a child process when it is. -1 as RunAsNobody.
inline int RunAsAnOrdinaryUser(const std::function<int()>& check) {
  return ::geteuid() == 0 ? RunAsNobody(check) : check();
}

}  // namespace skorvane::testing
