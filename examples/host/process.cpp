/*
 * Runs other programs through fork and execvp. Both entry points share spawn: runProgram waits for
 * the child and judges its exit status, while startProgram hands the pid to the caller, who ends
 * the child with stopProgram.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t spawn(std::vector<std::string> const& arguments, std::string const& logFile) {
  if (arguments.empty()) return -1;
  std::vector<char*> argv;
  for (auto const& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t const pid = fork();
  if (pid == 0) {
    // A run that dies must not leave a stand-in behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    int const log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (log >= 0) {
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
    }
    execvp(argv[0], argv.data());
    // Reached only when execvp failed; _exit ends the child without running exit handlers or
    // flushing stdio buffers inherited from the parent.
    _exit(127);
  }
  return pid;
}

}  // namespace

bool runProgram(std::vector<std::string> const& arguments, std::string const& logFile) {
  pid_t const pid = spawn(arguments, logFile);
  if (pid < 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

pid_t startProgram(std::vector<std::string> const& arguments, std::string const& logFile) {
  return spawn(arguments, logFile);
}

void stopProgram(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  // With the pid reset, a second call returns at once.
  pid = -1;
}

bool stillRunning(pid_t pid) { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
