// Cost of the preference store: a durable write (synced to disk before it
// returns) and a read, on a file store in a temp directory (set TMPDIR to
// measure another disk), with the in-memory store as the floor.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

#include "platform/storage/PrefStore.h"

namespace {

namespace fs = std::filesystem;

// A store file in a fresh temp directory; both go away with the object.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (fs::temp_directory_path() / "curbside-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    store_ = cs::PrefStore::Open(dir_ / "prefs.db");
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  cs::PrefStore& store() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<cs::PrefStore> store_;
};

void BM_FileStoreDurableSetInt(benchmark::State& state) {
  BenchStore bench;
  if (bench.store().IsInMemory()) state.SkipWithError("no file store in the temp directory");
  int value = 0;
  for (auto _ : state) bench.store().SetInt("TotalCash", ++value);
}
BENCHMARK(BM_FileStoreDurableSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FileStoreDurableSetString(benchmark::State& state) {
  BenchStore bench;
  if (bench.store().IsInMemory()) state.SkipWithError("no file store in the temp directory");
  bool tilt = false;
  for (auto _ : state) {
    tilt = !tilt;
    bench.store().SetString("VehicleControl", tilt ? "tilt" : "buttons");
  }
}
BENCHMARK(BM_FileStoreDurableSetString)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FileStoreGetInt(benchmark::State& state) {
  BenchStore bench;
  if (bench.store().IsInMemory()) state.SkipWithError("no file store in the temp directory");
  bench.store().SetInt("TotalCash", 1250);
  for (auto _ : state) benchmark::DoNotOptimize(bench.store().GetInt("TotalCash"));
}
BENCHMARK(BM_FileStoreGetInt)->Unit(benchmark::kMicrosecond);

void BM_FileStoreGetString(benchmark::State& state) {
  BenchStore bench;
  if (bench.store().IsInMemory()) state.SkipWithError("no file store in the temp directory");
  bench.store().SetString("VehicleControl", "buttons");
  for (auto _ : state) benchmark::DoNotOptimize(bench.store().GetString("VehicleControl", "tilt"));
}
BENCHMARK(BM_FileStoreGetString)->Unit(benchmark::kMicrosecond);

void BM_InMemorySetInt(benchmark::State& state) {
  auto store = cs::PrefStore::OpenInMemory();
  int value = 0;
  for (auto _ : state) store->SetInt("TotalCash", ++value);
}
BENCHMARK(BM_InMemorySetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
