#pragma once

#include <sys/stat.h>

namespace quillix::testing {

// Sets the process's umask until the end of the scope.
class scoped_umask {
public:
  explicit scoped_umask(mode_t mask) : old_(::umask(mask)) {}
  scoped_umask(const scoped_umask&) = delete;
  scoped_umask& operator=(const scoped_umask&) = delete;
  ~scoped_umask() { ::umask(old_); }

private:
  mode_t old_;
};

} // namespace quillix::testing
