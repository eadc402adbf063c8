// Arbitrary bytes as an INI file: every key the game reads is read as the
// game reads it, a damaged line added to the file must cost nothing else,
// one key is written, and every key that was readable before the write must
// read the same after it. Any other outcome aborts, so libFuzzer keeps the
// input as a finding.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assembly/game.hpp"
#include "platform/common/ini.hpp"
#include "platform/headless/bundle.hpp"

namespace {

using namespace mv;
using namespace std::string_literals;

[[noreturn]] void fail(const char* what, std::string_view section, std::string_view key) {
  std::fprintf(stderr, "ini fuzz: %s: [%.*s] %.*s\n", what, static_cast<int>(section.size()), section.data(),
               static_cast<int>(key.size()), key.data());
  std::abort();
}

// Bit for bit, so -0 and 0 differ as they do on disk.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A storage that notes every key asked for, to learn what the game reads.
class NotingStorage final : public Storage {
 public:
  explicit NotingStorage(Storage& inner) : inner_(inner) {}
  std::set<std::pair<std::string, std::string>> keys;
  bool exists(std::string_view file) const override { return inner_.exists(file); }
  double read(std::string_view file, std::string_view section, std::string_view key, double fallback) const override {
    note(section, key);
    return inner_.read(file, section, key, fallback);
  }
  bool has(std::string_view file, std::string_view section, std::string_view key) const override {
    note(section, key);
    return inner_.has(file, section, key);
  }
  bool write(std::string_view file, std::string_view section,
             const std::vector<std::pair<std::string, double>>& kv) override {
    for (const auto& p : kv) note(section, p.first);
    return inner_.write(file, section, kv);
  }
  using Storage::write;

 private:
  void note(std::string_view section, std::string_view key) const {
    const_cast<NotingStorage*>(this)->keys.emplace(section, key);
  }
  Storage& inner_;
};

struct Setup {
  std::string dir;
  std::vector<std::pair<std::string, std::string>> gameKeys;  // section, key
};

// A folder in memory where there is one: the store flushes every write.
std::string makeDir() {
  std::string base = "/dev/shm";
  if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path().string();
  std::string tmpl = base + "/mavrok-fuzz-ini-XXXXXX";
  if (!::mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

Setup* setup = nullptr;

void removeDir() { std::filesystem::remove_all(setup->dir); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setup = new Setup{makeDir(), {}};
  std::atexit(removeDir);
  // The keys of the first launch: what the game reads and writes while it
  // starts, each file created with defaults.
  const std::string first = setup->dir + "/first";
  std::filesystem::create_directory(first);
  HeadlessPlatform plat(first);
  NotingStorage noting(plat.storage);
  Game game(Platform{plat.audio, noting, plat.device, plat.ads, plat.games, plat.system}, 1,
            sourceAssetsDir() + "/sprites.json");
  game.start();
  game.step(TouchInput{});
  setup->gameKeys.assign(noting.keys.begin(), noting.keys.end());
  std::fprintf(stderr, "ini fuzz: the game reads and writes %zu keys at start-up\n", setup->gameKeys.size());
  std::filesystem::remove_all(first);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = setup->dir + "/f.ini";
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) std::abort();
  }
  FileStorage st(setup->dir);
  const IniDoc before = IniDoc::parse(bytes);
  const auto items = before.items();

  // Every key the game reads, through the store: a readable key reads its
  // value, any other its fallback.
  for (const auto& [section, key] : setup->gameKeys) {
    const auto want = before.number(section, key);
    if (!same(st.read("f.ini", section, key, -7.25), want.value_or(-7.25)))
      fail("read() disagrees with the document", section, key);
  }

  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;

  // A damaged line costs only itself: a line of zeros and junk put between
  // two lines, or zeros after the text, leave every readable key as it was.
  {
    std::vector<std::size_t> breaks;
    for (std::size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] == '\n') breaks.push_back(i + 1);
    const std::size_t at = breaks.empty() ? 0 : breaks[(h >> 7) % breaks.size()];
    static const std::string junk = "\0\0\0\xff\xfe=\x01junk\n"s;
    const std::string inserted = breaks.empty()
                                     ? std::string(bytes) + "\n" + junk
                                     : std::string(bytes.substr(0, at)) + junk + std::string(bytes.substr(at));
    const std::string zeros = std::string(bytes) + "\n" + std::string(512, '\0');
    for (const std::string* damaged : {&inserted, &zeros}) {
      const auto got = IniDoc::parse(*damaged).items();
      if (got.size() != items.size()) fail("a damaged line cost other lines", "", "");
      for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i].section != items[i].section || got[i].key != items[i].key || !same(got[i].value, items[i].value))
          fail("a damaged line changed another line", items[i].section, items[i].key);
    }
  }

  // One write, of a key and a value the input picks: one of its own keys or
  // one of the game's.
  std::string section, key;
  if (!items.empty() && (h & 1)) {
    const auto& it = items[(h >> 1) % items.size()];
    section = it.section, key = it.key;
  } else {
    const auto& k = setup->gameKeys[(h >> 1) % setup->gameKeys.size()];
    section = k.first, key = k.second;
  }
  const double value = static_cast<double>(static_cast<std::int64_t>(h >> 20) - (std::int64_t{1} << 43)) / 64;
  if (st.has("f.ini", section, key) != before.number(section, key).has_value())
    fail("has() disagrees with the document", section, key);
  if (!st.write("f.ini", section, key, value)) fail("write failed", section, key);

  std::string text;
  {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) std::abort();
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
  }
  const IniDoc after = IniDoc::parse(text);
  const auto written = after.number(section, key);
  if (!written || !same(*written, value)) fail("the written key does not read back", section, key);
  if (!same(st.read("f.ini", section, key, -7.25), value)) fail("the store does not read the write back", section, key);
  bool added = true;
  for (const auto& it : items) {
    if (it.section == section && it.key == key) {
      added = false;
      continue;
    }
    const auto now = after.number(it.section, it.key);
    if (!now) fail("a readable key was lost by a write", it.section, it.key);
    if (!same(*now, it.value)) fail("a readable key changed its value in a write", it.section, it.key);
  }
  if (after.items().size() != items.size() + (added ? 1 : 0)) fail("a write made up keys", section, key);
  // What the store writes reads back as itself.
  if (IniDoc::parse(text).text() != text) fail("the written text does not read back as itself", section, key);
  return 0;
}
