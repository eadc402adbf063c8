/*
 * Hashes the game into a 64-bit sum, and writes and plays text files of touch input that carry
 * such sums. ReplayWriter merges equal neighbouring frames into a run, and writes the pending run
 * before any other record, so the file keeps the order of events. playReplay passes frames and
 * commands to its callbacks and compares the sums as text. Writer and reader share the line
 * format, so a change to one needs the same change in the other.
 */
#include "sim/replay.hpp"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/common/ini.hpp"

namespace mv::sim {

namespace {

// Each byte is xored in before the multiplication, so the order of the bytes counts as well as
// their values. Feeding anything more, less or in another order changes the sums, and existing
// replay files stop matching.
struct Fnv {
  std::uint64_t h = 1469598103934665603ULL;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ULL;
    }
  }
  void u64(std::uint64_t v) { bytes(&v, sizeof v); }
  void num(double v) {
    // Hashes the bits and not the value, so a difference in the last bit shows, and 0 and -0
    // differ.
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u64(bits);
  }
  void text(std::string_view s) {
    // The length goes first so that "ab", "c" and "a", "bc" give different sums.
    u64(s.size());
    bytes(s.data(), s.size());
  }
  void value(const Value& v) {
    if (auto d = std::get_if<double>(&v)) {
      // The leading 1, 2 or 0 keeps a number, a text and an empty value apart.
      u64(1);
      num(*d);
    } else if (auto s = std::get_if<std::string>(&v)) {
      u64(2);
      text(*s);
    } else {
      u64(0);
    }
  }
  template <class Obj>
  void table(const FieldTable<Obj>& t, const Obj& o) {
    for (const auto& d : t.all()) {
      // A plain field has size 0 and is read at index 0; an array of size 3 is read at 1, 2 and 3.
      if (d.size == 0) value(d.get(o, 0));
      for (int i = 1; i <= d.size; ++i) value(d.get(o, i));
    }
  }
};

// Serves both as the text of an f record and as the key that decides whether two frames are equal.
std::string touchKey(const TouchInput& in) {
  std::string flags;
  if (in.held) flags += 'h';
  if (in.begun) flags += 'b';
  if (in.released) flags += 'r';
  if (in.back) flags += 'k';
  // Keeps the first column filled, since the reader takes flags, X and Y as three words.
  if (flags.empty()) flags.push_back('-');
  return flags + " " + formatNumber(in.x) + " " + formatNumber(in.y);
}

}  // namespace

std::uint64_t checksum(const World& w) {
  Fnv f;
  f.u64(static_cast<std::uint64_t>(w.frame()));
  f.text(w.screen());
  f.num(w.camera().x);
  f.num(w.camera().y);
  f.num(w.camera().angle);
  f.table(w.state().fields(), w.state());
  // Entities are hashed in the order the world lists them, so a changed order alone changes the
  // sum.
  for (const Entity* e : w.everything()) {
    f.u64(e->id());
    f.text(e->kind().name);
    f.table(builtinFields(), *e);
    f.table(e->kind().fields, *e);
  }
  f.u64(w.rng().fingerprint());
  return f.h;
}

// Leaves out the id and the kind's name: two entities with equal declared values give the same
// sum.
std::uint64_t kindFieldsChecksum(const Entity& e) {
  Fnv f;
  f.table(e.kind().fields, e);
  return f.h;
}

ReplayWriter::ReplayWriter(const std::string& path, const Options& o, const std::string& how)
    : out_(path, std::ios::trunc) {
  if (!out_) throw std::runtime_error("cannot write replay file " + path);
  out_ << "mavrok-replay 1\n";
  out_ << "seed " << o.seed << "\n";
  out_ << "platform " << osName(o.os) << "\n";
  out_ << "day " << o.day << "\n";
  if (!how.empty()) out_ << how << "\n";
  else if (o.autoplaySeconds >= 0) out_ << "autoplay " << formatNumber(o.autoplaySeconds) << "\n";
  else out_ << "script " << (o.script.empty() ? "-" : o.script) << "\n";
  out_.flush();
}

ReplayWriter::~ReplayWriter() {
  // A recording cut short keeps its last run of frames but gets no end line.
  if (!finished_) flushRun();
}

void ReplayWriter::flushRun() {
  if (runLength_ == 0) return;
  out_ << "f " << runKey_;
  if (runLength_ > 1) out_ << " " << runLength_;
  out_ << "\n";
  runLength_ = 0;
}

// Nothing is written while the touch state stays the same. Three equal frames and then another
// give one record with the count 3, and a new run of length 1.
void ReplayWriter::frame(const TouchInput& in) {
  std::string key = touchKey(in);
  if (runLength_ > 0 && key == runKey_) {
    ++runLength_;
    return;
  }
  flushRun();
  runKey_ = std::move(key);
  runLength_ = 1;
}

void ReplayWriter::command(const std::string& line) {
  // The pending frames ran before this command, so they must come before it in the file.
  flushRun();
  out_ << "x " << line << "\n";
}

void ReplayWriter::check(std::int64_t second, std::uint64_t sum) {
  flushRun();
  // Sixteen digits and the closing null; the zero padding lets playReplay compare the sums as
  // text.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum));
  out_ << "c " << second << " " << hex << "\n";
}

void ReplayWriter::finish(std::int64_t frames) {
  flushRun();
  out_ << "end " << frames << "\n";
  out_.flush();
  finished_ = true;
}

std::optional<ReplayHeader> readReplayHeader(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read replay file " + path;
    return std::nullopt;
  }
  std::string line;
  if (!std::getline(in, line) || line != "mavrok-replay 1") {
    error = path + " is not a replay file";
    return std::nullopt;
  }
  ReplayHeader h;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string key, value;
    ls >> key >> value;
    // The first record ends the header. Other keys, such as autoplay or script, are passed over,
    // and a missing key keeps its ReplayHeader default.
    if (key == "f" || key == "x" || key == "c" || key == "end") break;
    if (key == "seed") {
      h.seed = std::stoull(value);
    } else if (key == "platform") {
      auto os = osFromName(value);
      if (!os) {
        error = "replay names unknown platform " + value;
        return std::nullopt;
      }
      h.os = *os;
    } else if (key == "day") {
      h.day = std::stoi(value);
    }
  }
  return h;
}

// There are three outcomes: ok when playing ends without trouble, `error` set for a bad file or a
// throw, or neither, with `second` naming the first checksum that differs. Header lines match none
// of the record prefixes and are skipped.
ReplayResult playReplay(const std::string& path, const std::function<void(const TouchInput&)>& step,
                        const std::function<void(const std::string&)>& command,
                        const std::function<std::uint64_t()>& sum) {
  ReplayResult r;
  std::ifstream in(path);
  if (!in) {
    r.error = "cannot read replay file " + path;
    return r;
  }
  std::string line;
  int lineNo = 0;
  auto bad = [&](const std::string& what) {
    r.error = path + " line " + std::to_string(lineNo) + ": " + what;
    return r;
  };
  try {
    while (std::getline(in, line)) {
      ++lineNo;
      if (line.rfind("f ", 0) == 0) {
        std::istringstream ls(line.substr(2));
        std::string flags, xs, ys;
        std::int64_t n = 1;
        ls >> flags >> xs >> ys;
        // A run of one is written without a count.
        if (!(ls >> n)) n = 1;
        auto x = parseNumber(xs), y = parseNumber(ys);
        if (!x || !y || n < 1 || flags.empty()) return bad("bad frame record");
        TouchInput t;
        t.held = flags.find('h') != std::string::npos;
        t.begun = flags.find('b') != std::string::npos;
        t.released = flags.find('r') != std::string::npos;
        t.back = flags.find('k') != std::string::npos;
        t.x = t.rawX = *x;
        t.y = t.rawY = *y;
        for (std::int64_t i = 0; i < n; ++i) {
          step(t);
          // Counted after the step returns, so if a step throws, this is the number of frames
          // completed before it.
          ++r.frames;
        }
      } else if (line.rfind("x ", 0) == 0) {
        command(line.substr(2));
      } else if (line.rfind("c ", 0) == 0) {
        std::istringstream ls(line.substr(2));
        std::int64_t second = 0;
        std::string hex;
        if (!(ls >> second >> hex)) return bad("bad checksum record");
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(sum()));
        if (hex != buf) {
          r.second = second;
          return r;
        }
      } else if (line.rfind("end", 0) == 0) {
        break;
      }
    }
  } catch (const std::exception& e) {
    r.error = "frame " + std::to_string(r.frames) + " threw: " + e.what();
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace mv::sim
