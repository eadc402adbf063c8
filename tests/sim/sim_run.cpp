/*
 * Runs the simulator program as a child process with pipes on its standard input and output, and
 * provides scratch folders for files. runSim does a whole run in one call: it feeds all the input,
 * collects the output and returns the exit status. SimPipe keeps the child alive for a dialogue of
 * lines, until close() ends it. Both start the child through spawn and collect it through waitFor.
 */
#include "sim_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace mv::simtest {

namespace {

// Returns the child's process id. The caller then owns both descriptors: it must close them and
// collect the child with waitFor.
int spawn(const std::vector<std::string>& args, int& toChild, int& fromChild) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::close(in[0]);
    ::close(in[1]);
    ::close(out[0]);
    ::close(out[1]);
    std::vector<char*> argv;
    std::string bin = MAVROK_SIM_BIN;
    argv.push_back(bin.data());
    // argv points into these strings, so `bin` and `copy` must stay alive and unchanged until
    // execv.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(bin.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  toChild = in[1];
  fromChild = out[0];
  return pid;
}

int waitFor(int pid) {
  int st = 0;
  ::waitpid(pid, &st, 0);
  // A child ended by a signal has no exit code and gives -1.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace

std::vector<nlohmann::json> SimResult::lines() const {
  std::vector<nlohmann::json> v;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) v.push_back(nlohmann::json::parse(line));
  return v;
}

SimResult runSim(const std::vector<std::string>& args, const std::string& input) {
  int to, from;
  const int pid = spawn(args, to, from);
  // Write from a thread so a long script cannot deadlock against a full pipe.
  std::thread writer([to, &input] {
    std::size_t off = 0;
    while (off < input.size()) {
      const ssize_t n = ::write(to, input.data() + off, input.size() - off);
      if (n <= 0) break;
      off += static_cast<std::size_t>(n);
    }
    ::close(to);
  });
  SimResult r;
  char buf[65536];
  for (ssize_t n; (n = ::read(from, buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<std::size_t>(n));
  ::close(from);
  // The thread uses `input` by reference, so it has to finish before the function returns.
  writer.join();
  r.status = waitFor(pid);
  return r;
}

SimPipe::SimPipe(const std::vector<std::string>& args) { pid_ = spawn(args, in_, out_); }

SimPipe::~SimPipe() {
  if (pid_ > 0) close();
}

void SimPipe::send(const std::string& line) {
  const std::string s = line + "\n";
  if (::write(in_, s.data(), s.size()) != static_cast<ssize_t>(s.size())) throw std::runtime_error("write failed");
}

// Bytes after the first newline stay in buffer_ for the next call. The timeout applies to each
// wait for data, not to the whole line. An empty string means a timeout, the end of output or a
// blank line.
std::string SimPipe::readLine(int timeoutMs) {
  for (;;) {
    const auto nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return {};
    char buf[4096];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return {};
    buffer_.append(buf, static_cast<std::size_t>(n));
  }
}

int SimPipe::close() {
  // Must come before the draining: a child that reads until its input ends would otherwise never
  // finish, and the loop below would wait forever.
  if (in_ >= 0) ::close(in_);
  in_ = -1;
  char buf[4096];
  while (::read(out_, buf, sizeof buf) > 0) {
  }
  ::close(out_);
  const int st = waitFor(pid_);
  pid_ = -1;
  return st;
}

ScratchDir::ScratchDir() {
  static std::atomic<int> n{0};
  path = std::filesystem::temp_directory_path() /
         ("mavrok-simtest-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
}

ScratchDir::~ScratchDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

void ScratchDir::write(const std::string& name, const std::string& text) const {
  std::ofstream(file(name), std::ios::binary) << text;
}

std::string ScratchDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace mv::simtest
