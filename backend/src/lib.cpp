#include "lib.hpp"

#include "commands/commands.hpp"
#include "dispatch.hpp"
#include "ots/ots_root.hpp"
#include "platform/interrupted_saves.hpp"
#include "platform/process.hpp"
#include "platform/run_cancel.hpp"
#include "program_folder_app.hpp"
#include "shell/shell.hpp"

#ifndef QUILLIX_DEV_SERVER
#include "shell/embedded_assets.hpp"
#endif

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

namespace quillix {
namespace {

shell::ShellConfig application_config(const AppHandle& app) {
  shell::ShellConfig config;
  config.label = "main";
  config.title = "Quillix";
  config.width = 1280;
  config.height = 860;
  config.min_width = 960;
  config.min_height = 680;
  config.icon_rgba = 0x146C63FF;
  config.icon_size = 32;
  // The page treats files of the shipped folder as samples; a folder that cannot be found names
  // nothing.
  const auto shipped = resolve_ots_root(app, "__bundled__");
  config.shipped_folder = shipped ? *shipped : std::string();
  // The page shows the forms it had filled last at one fixed address: the path comes from the
  // fill's own answer, never from the page. Commands run off the window's thread, which serves
  // the address, hence the lock.
  static std::mutex filled_forms_mutex;
  static std::optional<std::string> filled_forms;
  config.handler = [&app](std::string_view command, const nlohmann::json& args,
                          const shell::Responder& respond) {
    return dispatch_command(app, command, args, [&](bool ok, std::string json) {
      if (auto filled = filled_forms_path(command, ok, json)) {
        const std::lock_guard lock(filled_forms_mutex);
        filled_forms = std::move(filled);
      }
      respond(ok, std::move(json));
    });
  };
  config.cancel_runs = cancel_runs;
  config.served_files.push_back({std::string(filled_forms_address), "application/pdf", [] {
                                   const std::lock_guard lock(filled_forms_mutex);
                                   return filled_forms;
                                 }});
#ifdef QUILLIX_DEV_SERVER
  config.page = std::string("http://127.0.0.1:1420/");
#else
  config.page = shell::embedded_assets();
#endif
#ifdef QUILLIX_AUTOMATION
  config.automation = shell::automation_requested();
#endif
  return config;
}

} // namespace

void run_application(std::optional<std::string> start_file) {
  // A file or pipe whose reader went away must fail one command, not end the program.
  ignore_broken_pipes();
  // A save that was ended while it rewrote a file in place left a copy of the old content: put it
  // back before the file can be opened again.
  for (const std::string& line : restore_interrupted_saves()) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  // Commands find the shipped OpenTaxSolver folder beside the program file.
  static const ProgramFolderApp app;
  shell::ShellConfig config = application_config(app);
  config.start_file = std::move(start_file);
  const auto ran = shell::run_shell(config);
  // The copies of the user's return and its results are the user's private data: they go with
  // the window.
  remove_run_copies();
  if (!ran) {
    std::fprintf(stderr, "error while running Quillix: %s\n", ran.error().c_str());
    std::exit(EXIT_FAILURE);
  }
  std::exit(EXIT_SUCCESS);
}

} // namespace quillix
