// libFuzzer target for the preference store file as it may be found on disk
// (damaged, truncated, another program's database): the bytes become the
// file, the store opens it, reads, writes and closes. The store must always
// open (in memory at worst), a value written must read back, and a file it
// kept must open again holding that value.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/LogTail.h"
#include "platform/storage/PrefStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& WorkDir() {
  static const fs::path dir = [] {
    // Memory-backed when the machine has it: the store syncs every write.
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("curbside-fuzz-prefs-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The store's log lines stay here, unechoed, for the whole run.
  static cs::LogTail quiet;
  quiet.SetEcho(false);
  const fs::path dir = WorkDir();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  const fs::path path = dir / "prefs.db";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bool kept = false;
  {
    auto store = cs::PrefStore::Open(path);
    Require(store != nullptr);
    (void)store->GetInt("CurrentLevel", 1);
    (void)store->GetString("VehicleControl", "tilt");
    (void)store->GetFloat("Energy", 0.0f);
    store->SetInt("TotalCash", 1234);
    Require(store->GetInt("TotalCash") == 1234);
    kept = !store->IsInMemory();
  }
  if (kept) {
    auto again = cs::PrefStore::Open(path);
    Require(!again->IsInMemory() && again->GetInt("TotalCash") == 1234);
  }
  return 0;
}
