/*
 * Works as a pipeline run by one Start call: the catalogue fills GameTitle and OpenURL, a random
 * draw copies some entries to the Selected lists, and the picture step fills LargeGame from those.
 * The lists are tied together by index, so entry i of SelectedGameTitle, SelectedOpenURL,
 * LargeGame and UIImage concerns the same page. A failure early on leaves the later lists empty
 * rather than stopping the run.
 */
#include "promo/PagerLoader.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/image/ImageDecoder.h"
#include "platform/ui/Image.h"

namespace curbside {

namespace {
// The built-in catalogue is a small file; anything larger is not it.
constexpr std::size_t kMaxCatalogueBytes = 256 * 1024;
}  // namespace

std::string PagerLoader::PicturePath(const std::string& resourceDir, const std::string& title) {
  // The title becomes part of a file path, so anything that could leave LocalData is refused. The
  // ".." test matches anywhere, so "Wait..." is refused too and gets no picture.
  if (title.empty() || title.find('/') != std::string::npos ||
      title.find('\\') != std::string::npos || title.find("..") != std::string::npos)
    return "";
  return resourceDir + "/LocalData/" + title + ".png";
}

void PagerLoader::Start() {
  // The order matters: each step reads what the one before it stored. When the catalogue can't be
  // read, GameTitle stays empty and the other two steps run over nothing.
  ReadCatalogue();
  ChooseGames();
  LoadPictures();
}

void PagerLoader::ReadCatalogue() {
  const std::string path = resourceDir + "/MoreGamePager.xml";
  const cs::FileRead read = application().files().ReadAll(path, kMaxCatalogueBytes);
  if (read.status == cs::FileRead::Status::Missing) {
    cs::Log::Info("pager: no built-in catalogue at {}", path);
    return;
  }
  if (!read) {
    cs::Log::Warning("pager: the built-in catalogue at {} is not readable: {} (at most {} bytes)",
                     path, read.reason, kMaxCatalogueBytes);
    return;
  }
  std::string error;
  xmlDocLocal = cs::XmlDocument::Parse(read.bytes, error, kMaxCatalogueBytes);
  if (!xmlDocLocal) {
    cs::Log::Warning("pager: the built-in catalogue is not readable: {}", error);
    return;
  }
  AllGames =
      xmlDocLocal->Select(AcountType == Account::Dunmo ? "MoreGames/Android/Dunmo/AllGames/Game"
                                                       : "MoreGames/Android/Orbisca/AllGames/Game");
  // Counts every entry read, repeated and empty titles included, so it can exceed the number of
  // games that can be drawn.
  count = ReadGames(AllGames, GameTitle, OpenURL);
}

int PagerLoader::ReadGames(const std::vector<cs::XmlElement>& games,
                           std::vector<std::string>& titles, std::vector<std::string>& links) {
  titles.clear();
  links.clear();
  for (const cs::XmlElement& game : games) {
    const cs::XmlElement title = game.Child("Title");
    const cs::XmlElement link = game.Child("PlayStoreLink");
    // Stopping before either push keeps both lists the same length, which lets ChooseGames use one
    // index for both.
    if (!title || !link) break;  // entries read so far remain
    titles.push_back(title.Text());
    links.push_back(link.Text());
  }
  return static_cast<int>(titles.size());
}

void PagerLoader::ChooseGames() {
  // Distinct, non-empty titles, first entry of each.
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < GameTitle.size(); ++i) {
    if (GameTitle[i].empty()) continue;
    bool seen = false;
    for (std::size_t c : candidates) seen = seen || GameTitle[c] == GameTitle[i];
    if (!seen) candidates.push_back(i);
  }
  const int n = static_cast<int>(candidates.size());
  const int k = n < kPages ? n : kPages;
  SelectedGameTitle.clear();
  SelectedOpenURL.clear();
  // A partial shuffle: every draw picks among the games not chosen yet.
  for (counter1 = 0; counter1 < k; ++counter1) {
    // The result indexes candidates, so it has to stay below n. With candidates {0, 2, 3}, a first
    // draw of 2 swaps to {3, 2, 0}: entry 3 is taken, and the next draw starts at slot 1, so it
    // can't come up again.
    number = random().Range(counter1, n);
    std::swap(candidates[static_cast<std::size_t>(counter1)],
              candidates[static_cast<std::size_t>(number)]);
    const std::size_t chosen = candidates[static_cast<std::size_t>(counter1)];
    SelectedGameTitle.push_back(GameTitle[chosen]);
    SelectedOpenURL.push_back(OpenURL[chosen]);
  }
}

void PagerLoader::LoadPictures() {
  // One slot per chosen game, filled or not, so a missing picture leaves an empty sprite at its
  // index instead of moving later pictures to the wrong page.
  LargeGame.assign(SelectedGameTitle.size(), cs::Sprite{});
  for (std::size_t i = 0; i < SelectedGameTitle.size(); ++i) {
    const std::string path = PicturePath(resourceDir, SelectedGameTitle[i]);
    std::string error;
    if (auto sprite = path.empty() ? std::nullopt
                                   : cs::ImageDecoder::Load(application().files(), path, error))
      LargeGame[i] = *sprite;
    else
      cs::Log::Info("pager: no picture for '{}' {}", SelectedGameTitle[i], error);
  }
  // Bounded by both lists, since there may be fewer games than page images or the reverse.
  for (std::size_t i = 0; i < UIImage.size() && i < LargeGame.size(); ++i)
    if (UIImage[i] && LargeGame[i]) UIImage[i]->overrideSprite = LargeGame[i];
}

}  // namespace curbside
