/*
 * Checks a telemetry path, opens it, and then turns the running level into one line of JSON per
 * call. Open rejects an unsuitable path with a message before anything is truncated, and hands
 * back an object that holds the open stream until it is destroyed. Write reads the game manager,
 * its car, the guide arrow and the parking bay afresh on each call, keeping only the bay lookup
 * between calls.
 */
#include "CarTelemetry.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "gameplay/ArrowPointer.h"
#include "gameplay/GameManager.h"
#include "gameplay/Parking.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/VehicleController.h"
#include "platform/ui/Image.h"

namespace curbside {

namespace {

// Where the level stands, as a player would read it off the screen.
const char* StateOf(cs::Engine& engine, const GameManager& gm) {
  // The end flags are tested before the time scale, so a finished level reads as complete or
  // failed even while time is stopped.
  if (gm.isGameComplete) return "complete";
  if (gm.isGameOver) return "failed";
  if (engine.time().timeScale() == 0.0f) return "paused";  // a pop-up or the pause menu
  return gm.isGameStarted ? "driving" : "countdown";
}

}  // namespace

std::unique_ptr<CarTelemetry> CarTelemetry::Open(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "--telemetry needs a file name, e.g. --telemetry /tmp/car.jsonl";
    return nullptr;
  }
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "--telemetry '" + path + "' is a folder: give a file name inside it";
    return nullptr;
  }
  // A device (/dev/full), a FIFO or a file of the kernel's (/proc, /sys)
  // opens but takes no lines, or blocks: only a regular file, or a new one.
  const auto status = std::filesystem::status(path, ec);
  struct statfs where {};
  // A new file cannot be asked for its file system, so its folder is. The path is made absolute
  // first because a bare "car.jsonl" has an empty parent path.
  const std::string folder = std::filesystem::absolute(path, ec).parent_path().string();
  // Files under /proc and /sys can report themselves as regular, so the file type alone would not
  // stop them. A failed statfs counts as false here, leaving a missing folder to the fopen error
  // below.
  const bool kernelFiles =
      ::statfs(std::filesystem::exists(status) ? path.c_str() : folder.c_str(), &where) == 0 &&
      (where.f_type == PROC_SUPER_MAGIC || where.f_type == SYSFS_MAGIC);
  if ((std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) ||
      kernelFiles) {
    error = "--telemetry '" + path +
            "' is not a file that can be written: give a new or regular file in a folder you "
            "may write to";
    return nullptr;
  }
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    error = "--telemetry cannot write '" + path + "' (" + std::strerror(errno) +
            "): give a file in a folder that exists and that you may write to";
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique.
  return std::unique_ptr<CarTelemetry>(new CarTelemetry(file));
}

CarTelemetry::~CarTelemetry() {
  std::fclose(file_);
}

void CarTelemetry::Write(cs::Engine& engine) {
  GameManager* gm = GameManager::instance(engine).Get();
  cs::GameObject* car = gm ? gm->Car() : nullptr;
  if (!car) return;
  // A level without a bay leaves bay_ empty, and no new search is made until the game manager
  // changes.
  if (bayLevel_.Get() != gm) {
    bayLevel_ = gm;
    bay_ = engine.FindObjectOfType<Parking>();
  }
  const glm::vec3 pos = car->transform().position();
  const glm::vec3 nose = car->transform().forward();
  // With x as the first argument, a nose along -X gives -90; values run from -180 to 180.
  const float heading = glm::degrees(std::atan2(nose.x, nose.z));
  const auto* vehicle = car->GetComponent<cs::VehicleController>();
  const float speed = vehicle ? vehicle->currentSpeed() : 0.0f;

  // Doubled braces print as single ones. The object stays open and each piece ends in a comma, so
  // optional fields can follow.
  std::string line =
      fmt::format(R"({{"frame":{},"t":{:.3f},"x":{:.3f},"y":{:.3f},"z":{:.3f},"heading":{:.2f},)"
                  R"("speed_kmh":{:.2f},)",
                  engine.time().frameCount(), engine.time().unscaledTime(), pos.x, pos.y, pos.z,
                  heading, speed);
  const auto* arrow = car->GetComponent<ArrowPointer>();
  // Stays null without an arrow or with a counter outside the list, and the target keys are then
  // left out.
  const cs::GameObject* target = nullptr;
  if (arrow && arrow->localCounter >= 0 &&
      arrow->localCounter < static_cast<int>(arrow->ArrowtargetList.size()))
    target = arrow->ArrowtargetList[static_cast<std::size_t>(arrow->localCounter)].Get();
  if (target) {
    const glm::vec3 t = target->transform().position();
    line += fmt::format(R"("target":"{}","target_x":{:.3f},"target_z":{:.3f},)", target->name, t.x,
                        t.z);
  }
  // Where the guide arrow points as drawn (the way a player reads it).
  if (arrow && arrow->arrowPointer && arrow->arrowPointer->activeInHierarchy()) {
    const glm::vec3 a = arrow->arrowPointer->transform().forward();
    line += fmt::format(R"("arrow_heading":{:.2f},)", glm::degrees(std::atan2(a.x, a.z)));
  }
  if (const Parking* bay = bay_.Get()) {
    const cs::Image* timer = bay->timerImg.Get();
    // Reads 0 unless all wheels are inside, whatever fill the image holds.
    line += fmt::format(R"("bay_fill":{:.3f},)",
                        bay->AllWheelsInside() && timer ? timer->fillAmount() : 0.0f);
  }
  // Written unconditionally and last, so it closes the object without a trailing comma.
  line += fmt::format(R"("state":"{}"}})", StateOf(engine, *gm));
  line += '\n';
  std::fputs(line.c_str(), file_);
  std::fflush(file_);
}

}  // namespace curbside
