#pragma once
// Runs the mavrok-sim binary and collects what it prints.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mv::simtest {

struct SimResult {
  std::string out;                            // standard output, as printed
  int status = -1;                            // exit status
  std::vector<nlohmann::json> lines() const;  // each output line, parsed
};

// Runs mavrok-sim with `args`, feeding `input` on standard input.
SimResult runSim(const std::vector<std::string>& args, const std::string& input = "");

// A mavrok-sim process talked to line by line through pipes.
class SimPipe {
 public:
  explicit SimPipe(const std::vector<std::string>& args);
  ~SimPipe();
  SimPipe(const SimPipe&) = delete;
  SimPipe& operator=(const SimPipe&) = delete;
  void send(const std::string& line);
  // The next line printed; empty when the process ended. Gives up after
  // `timeoutMs` so a driver that does not flush fails instead of hanging.
  std::string readLine(int timeoutMs = 10000);
  int close();  // ends input, waits, returns the exit status

 private:
  int pid_ = -1, in_ = -1, out_ = -1;
  std::string buffer_;
};

// A fresh folder, removed at the end.
struct ScratchDir {
  ScratchDir();
  ~ScratchDir();
  std::filesystem::path path;
  std::string file(const std::string& name) const { return (path / name).string(); }
  void write(const std::string& name, const std::string& text) const;
  std::string read(const std::string& name) const;
};

}  // namespace mv::simtest
