#pragma once

#include <array>
#include <functional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillix::testing {

// The user that root's tests act as, to meet the permission checks that root passes by.
inline constexpr uid_t unprivileged_user = 65534;

// What `body` reports when run by a user whom permissions bind: as `unprivileged_user` in a child
// process when the tests run as root, in this process otherwise. The folders on the way to what
// `body` looks at must let that user through.
inline std::string as_unprivileged_user(const std::function<std::string()>& body) {
  if (::geteuid() != 0) {
    return body();
  }
  std::array<int, 2> channel{};
  if (::pipe(channel.data()) != 0) {
    return "no pipe to the child";
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const std::string report = ::setgid(unprivileged_user) == 0 && ::setuid(unprivileged_user) == 0
                                   ? body()
                                   : "could not become the unprivileged user";
    (void)!::write(channel[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string report;
  std::array<char, 256> buffer{};
  for (ssize_t got; (got = ::read(channel[0], buffer.data(), buffer.size())) > 0;) {
    report.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  if (child > 0) {
    ::waitpid(child, nullptr, 0);
  }
  return child > 0 ? report : "could not start the child";
}

} // namespace quillix::testing
