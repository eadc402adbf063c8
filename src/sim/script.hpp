#pragma once
// The script commands: one line in, at most one JSON line out.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/json_line.hpp"
#include "sim/session.hpp"

namespace mv::sim {

class ReplayWriter;

// Saves the current frame as a picture; false and a reason when it cannot.
using ShotFn = std::function<bool(const std::string& file, std::string& error)>;

class ScriptRunner {
 public:
  // `record` (optional) receives every command that changes the game other
  // than through touches; `shot` is empty when drawing is off.
  ScriptRunner(Session& s, ReplayWriter* record, ShotFn shot, bool renderRequested);

  // Carries out one line (numbered from 1). Returns the answer, if the
  // command has one; errors are answers too.
  std::optional<std::string> run(const std::string& line, int lineNo);
  // An error was answered, or an `expect` did not hold: the run failed.
  bool anyFailure() const { return errors_ > 0 || missed_ > 0; }

  // Splits a line into words; "quoted text" (JSON string syntax) stays one
  // word, quotes included. Nothing when a quote is not closed.
  static std::optional<std::vector<std::string>> words(const std::string& line);

 private:
  Session& s_;
  ReplayWriter* record_;
  ShotFn shot_;
  bool renderRequested_;
  int errors_ = 0;
  int missed_ = 0;
};

}  // namespace mv::sim
