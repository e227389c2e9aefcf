#include "platform/process.hpp"

#include "platform/files.hpp"
#include "platform/handle.windows.hpp"
#include "platform/process_command_line.hpp"
#include "platform/run_cancel.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <random>
#include <vector>

namespace quillix {
namespace {

using clock_type = std::chrono::steady_clock;
using windows::error_of;
using windows::handle_guard;
using windows::last_error;

// Handles made to be inherited; the attribute list below still hands the solver only its three.
SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

// A pipe for one output stream: this end overlapped, so that both streams and the process can be
// waited for together; the solver's end an ordinary handle, as a console program expects. The
// anonymous pipes of CreatePipe cannot be read overlapped, so this is a named pipe that only
// this process can connect to, once.
struct output_pipe {
  handle_guard read;
  handle_guard write;
};
tl::expected<output_pipe, std::string> make_pipe() {
  static std::atomic<unsigned long> serial{0};
  std::random_device random;
  const std::wstring name = L"\\\\.\\pipe\\quillix-" + std::to_wstring(::GetCurrentProcessId()) +
                            L"-" + std::to_wstring(serial++) + L"-" + std::to_wstring(random());
  constexpr DWORD buffer_size = 65536;
  handle_guard read(::CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, buffer_size,
      buffer_size, 0, nullptr));
  if (!read.valid()) {
    return last_error();
  }
  handle_guard write(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!write.valid()) {
    return last_error();
  }
  return output_pipe{std::move(read), std::move(write)};
}

// A job that holds the solver and everything it starts: ending the job ends them all, and the
// system ends it when its last handle closes, which happens when this program ends, however it
// ends.
tl::expected<handle_guard, std::string> make_job() {
  handle_guard job(::CreateJobObjectW(nullptr, nullptr));
  if (!job.valid()) {
    return last_error();
  }
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                                sizeof limits) == 0) {
    return last_error();
  }
  return job;
}

// The list of the only handles that the solver inherits.
class inherited_handles {
public:
  explicit inherited_handles(std::array<HANDLE, 3> handles) : handles_(handles) {}
  inherited_handles(const inherited_handles&) = delete;
  inherited_handles& operator=(const inherited_handles&) = delete;
  ~inherited_handles() {
    if (ready_) {
      ::DeleteProcThreadAttributeList(list());
    }
  }

  tl::expected<LPPROC_THREAD_ATTRIBUTE_LIST, std::string> make() {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    if (::InitializeProcThreadAttributeList(list(), 1, 0, &size) == 0) {
      return last_error();
    }
    ready_ = true;
    if (::UpdateProcThreadAttribute(list(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                    sizeof handles_, nullptr, nullptr) == 0) {
      return last_error();
    }
    return list();
  }

private:
  LPPROC_THREAD_ATTRIBUTE_LIST list() {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): an opaque system buffer.
    return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
  }
  std::array<HANDLE, 3> handles_;
  std::vector<unsigned char> storage_;
  bool ready_ = false;
};

// One output stream of the solver: its pipe, the read in flight, the bytes kept and the count of
// those not kept.
struct stream {
  handle_guard pipe;
  std::string& kept;
  std::size_t& dropped;
  handle_guard event{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  OVERLAPPED overlapped{};
  std::array<char, 65536> buffer{};
  bool pending = false;
  bool open = true;
};

// Starts the next read; a pipe whose writers have all gone is closed.
tl::expected<void, std::string> start_read(stream& from) {
  from.overlapped = OVERLAPPED{};
  from.overlapped.hEvent = from.event.get();
  // A read that completes at once also signals the event, so both outcomes are waited for alike.
  if (::ReadFile(from.pipe.get(), from.buffer.data(), static_cast<DWORD>(from.buffer.size()),
                 nullptr, &from.overlapped) != 0 ||
      ::GetLastError() == ERROR_IO_PENDING) {
    from.pending = true;
    return {};
  }
  if (::GetLastError() == ERROR_BROKEN_PIPE) {
    from.open = false;
    return {};
  }
  return last_error();
}

// Takes the bytes of the finished read and starts the next one.
tl::expected<void, std::string> finish_read(stream& from, std::size_t cap) {
  from.pending = false;
  DWORD got = 0;
  if (::GetOverlappedResult(from.pipe.get(), &from.overlapped, &got, FALSE) == 0) {
    if (::GetLastError() == ERROR_BROKEN_PIPE) {
      from.open = false;
      return {};
    }
    return last_error();
  }
  const std::size_t keep = std::min<std::size_t>(got, cap - std::min(cap, from.kept.size()));
  from.kept.append(from.buffer.data(), keep);
  from.dropped += got - keep;
  return start_read(from);
}

// Stops a read still in flight and waits until the system no longer writes into its buffer.
void cancel_read(stream& from) {
  if (from.pending) {
    ::CancelIoEx(from.pipe.get(), &from.overlapped);
    DWORD ignored = 0;
    ::GetOverlappedResult(from.pipe.get(), &from.overlapped, &ignored, TRUE);
    from.pending = false;
  }
}

DWORD milliseconds_until(clock_type::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - clock_type::now());
  // INFINITE is the largest DWORD: stay below it.
  return static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

// Reads both pipes while the solver runs, until it has exited and both pipes are closed, its
// pipe grace is over, or its time is up.
tl::expected<void, std::string> supervise(HANDLE process, std::array<stream, 2>& streams,
                                          const run_limits& limits, const cancel_watch& cancel,
                                          process_output& output) {
  for (auto& from : streams) {
    if (auto started = start_read(from); !started) {
      return started;
    }
  }
  const auto deadline = clock_type::now() + limits.time_limit;
  std::optional<clock_type::time_point> grace_end;
  for (;;) {
    if (!grace_end && ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
      grace_end = clock_type::now() + limits.pipe_grace;
    }
    if (grace_end && ((!streams[0].open && !streams[1].open) || clock_type::now() >= *grace_end)) {
      return {};
    }
    if (!grace_end && clock_type::now() >= deadline) {
      output.timed_out = true;
      return {};
    }
    if (!grace_end && cancel.cancelled()) {
      output.cancelled = true;
      return {};
    }
    std::array<HANDLE, 4> waited{};
    DWORD count = 0;
    if (!grace_end) {
      waited[count++] = process;
      if (cancel.native() != 0) {
        waited[count++] = reinterpret_cast<HANDLE>(cancel.native());
      }
    }
    for (const auto& from : streams) {
      if (from.open) {
        waited[count++] = from.event.get();
      }
    }
    DWORD timeout = milliseconds_until(grace_end ? *grace_end : deadline);
    if (!grace_end && cancel.native() == 0) {
      timeout = std::min<DWORD>(timeout, 10);
    }
    if (::WaitForMultipleObjects(count, waited.data(), FALSE, timeout) == WAIT_FAILED) {
      return last_error();
    }
    for (auto& from : streams) {
      if (from.open && from.pending &&
          ::WaitForSingleObject(from.event.get(), 0) == WAIT_OBJECT_0) {
        if (auto read = finish_read(from, limits.output_cap); !read) {
          return read;
        }
      }
    }
  }
}

} // namespace

tl::expected<process_output, std::string> run_process(const std::string& program,
                                                      const std::vector<std::string>& arguments,
                                                      const std::string& working_dir,
                                                      const run_limits& limits) {
  // Watched from before the start, so that a cancel while the program starts still ends it.
  const cancel_watch cancel;
  const auto program_path = windows::wide_path(program);
  if (!program_path) {
    return tl::unexpected(program_path.error());
  }
  const auto folder = windows::wide_path(working_dir);
  if (!folder) {
    return tl::unexpected(folder.error());
  }
  for (const std::string& argument : arguments) {
    if (argument.find('\0') != std::string::npos) {
      return windows::failure(nul_in_path_text);
    }
  }
  auto command_line = windows::to_wide(windows_command_line(program, arguments));
  if (!command_line) {
    return tl::unexpected(command_line.error());
  }
  auto out = make_pipe();
  if (!out) {
    return tl::unexpected(out.error());
  }
  auto err = make_pipe();
  if (!err) {
    return tl::unexpected(err.error());
  }
  handle_guard null_input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                        nullptr));
  if (!null_input.valid()) {
    return last_error();
  }
  auto job = make_job();
  if (!job) {
    return tl::unexpected(job.error());
  }
  inherited_handles handles({null_input.get(), out->write.get(), err->write.get()});
  const auto list = handles.make();
  if (!list) {
    return tl::unexpected(list.error());
  }

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = null_input.get();
  startup.StartupInfo.hStdOutput = out->write.get();
  startup.StartupInfo.hStdError = err->write.get();
  startup.lpAttributeList = *list;
  PROCESS_INFORMATION started{};
  // The program is named exactly, so the system searches for it nowhere. It starts suspended so
  // that it is in the job before it can start anything.
  if (::CreateProcessW(program_path->c_str(), command_line->data(), nullptr, nullptr, TRUE,
                       CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr, folder->c_str(),
                       &startup.StartupInfo, &started) == 0) {
    return last_error();
  }
  const handle_guard process(started.hProcess);
  const handle_guard thread(started.hThread);
  if (::AssignProcessToJobObject(job->get(), process.get()) == 0) {
    const auto error = last_error();
    ::TerminateProcess(process.get(), 1);
    return error;
  }
  if (::ResumeThread(thread.get()) == static_cast<DWORD>(-1)) {
    const auto error = last_error();
    ::TerminateJobObject(job->get(), 1);
    return error;
  }
  // Only the solver's copies remain, so its pipes close when it and what it started are done.
  out->write.close();
  err->write.close();
  null_input.close();

  process_output output;
  std::array<stream, 2> streams{
      stream{std::move(out->read), output.stdout_bytes, output.stdout_dropped},
      stream{std::move(err->read), output.stderr_bytes, output.stderr_dropped},
  };
  const auto supervised = supervise(process.get(), streams, limits, cancel, output);
  // Ends the solver if it is still running, and whatever it started that is still running.
  ::TerminateJobObject(job->get(), 1);
  for (auto& from : streams) {
    cancel_read(from);
  }
  if (!supervised) {
    return tl::unexpected(supervised.error());
  }
  if (!output.timed_out && !output.cancelled) {
    DWORD code = 0;
    if (::GetExitCodeProcess(process.get(), &code) == 0) {
      return last_error();
    }
    // Exit codes are 32 bits without sign; larger ones read as negative numbers.
    output.status_code = static_cast<std::int32_t>(code);
  }
  return output;
}

// Windows has no SIGPIPE: a write into a pipe that nobody reads already fails with an error.
void ignore_broken_pipes() {}

} // namespace quillix
