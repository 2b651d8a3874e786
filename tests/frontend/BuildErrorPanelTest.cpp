// A scene that fails to build after the first frame (a level file broken
// while the game runs): a window shows the error, naming the file and the
// line, with a button back to the main menu; a headless run ends at once with
// the error and a non-zero exit.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/GameIdentity.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/BuildErrorScene.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

namespace fs = std::filesystem;

// A copy of the game's data whose level 3 has a bad number on line 9.
class BrokenData {
 public:
  BrokenData() {
    std::string pattern = (fs::temp_directory_path() / "curbside-broken-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    const fs::path source = GameIdentity::DataPath();
    for (const char* part : {"cars", "sounds", "track"})
      fs::create_directory_symlink(source / part, dir_ / part);
    fs::copy(source / "levels", dir_ / "levels");
    std::ofstream(dir_ / "levels" / "level03.txt", std::ios::trunc)
        << "# broken on purpose\n\n\n\n\n\n\n\nlevel number=three\n";
  }
  ~BrokenData() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  BrokenData(const BrokenData&) = delete;
  BrokenData& operator=(const BrokenData&) = delete;
  const fs::path& path() const { return dir_; }

 private:
  fs::path dir_;
};

class BuildErrorPanelTest : public testing::EngineFixture {
 protected:
  BuildErrorPanelTest() : store_(cs::PrefStore::OpenInMemory()) {
    prefs().Install(store_.get());
    cs::AudioSystem::Install(engine);
    SceneRegistry::RegisterAll(engine);
  }
  ~BuildErrorPanelTest() override { prefs().Install(nullptr); }

  std::unique_ptr<cs::PrefStore> store_;
};

TEST_F(BuildErrorPanelTest, WindowShowsTheErrorAndTheWayBackToTheMenu) {
  sceneManager().LoadScene("MainMenu");
  StepFrames(2);
  ASSERT_EQ(activeScene().name(), "MainMenu");

  BrokenData broken;
  application().dataRoot().Set(broken.path().string());
  sceneManager().LoadScene("GamePlay");
  StepFrames(2);
  const std::string error = sceneManager().lastBuildError();
  ASSERT_NE(error.find("level03.txt:9"), std::string::npos) << error;

  cs::GameObject* message = Find("BuildErrorMessage");
  ASSERT_NE(message, nullptr) << "the panel is up";
  EXPECT_EQ(message->GetComponent<cs::Text>()->text, error);
  ASSERT_NE(Find("BuildErrorTitle"), nullptr);
  EXPECT_EQ(Find("BuildErrorTitle")->GetComponent<cs::Text>()->text, BuildErrorScene::kTitle);

  cs::GameObject* back = Find("BuildErrorBack");
  ASSERT_NE(back, nullptr);
  back->GetComponent<cs::Button>()->Press();
  StepFrames(2);
  EXPECT_EQ(activeScene().name(), "MainMenu") << "the menu still works";
  EXPECT_TRUE(sceneManager().lastBuildError().empty());
  EXPECT_EQ(Find("BuildErrorMessage"), nullptr);
}

TEST_F(BuildErrorPanelTest, HeadlessRunEndsAtOnceWithTheErrorAndExitCodeOne) {
  BrokenData broken;
  const fs::path prefs = broken.path() / "prefs.db";
  // The menu driver opens the gameplay scene, which reads every level: level 3
  // is broken.
  {
    auto store = cs::PrefStore::Open(prefs);
    store->SetInt("CurrentLevel", 3);
  }
  const std::string cmd =
      "CURBSIDE_DATA_DIR='" + broken.path().string() + "' " + CURBSIDE_APP_PATH +
      " --web-base http://127.0.0.1:9 --headless --autoplay --seconds 600 --prefs '" +
      prefs.string() + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("could not be built"), std::string::npos) << out;
  EXPECT_NE(out.find("level03.txt:9"), std::string::npos) << out;
  EXPECT_NE(out.find("\"exit_code\":1"), std::string::npos) << out;
  EXPECT_EQ(out.find("\"seconds\":600"), std::string::npos) << "no idling to the time limit";
}

}  // namespace
}  // namespace curbside
