#pragma once
// Picks up to five of the publisher's games at random from the catalogue
// built into the game (resource "MoreGamePager": assets/promo/
// MoreGamePager.xml) and puts their built-in pictures ("LocalData/<Title>",
// assets/promo/LocalData/<Title>.png) on the carousel's page images. Runs
// once, when it starts. Nothing is downloaded.
//
// Sound behaviour where the catalogue falls short: titles are taken once
// each (the first entry of a repeated title wins) and at most five of them,
// drawn without a retry loop, so an account with fewer than five distinct
// titles shows those it has; a missing catalogue, game entry child or
// picture leaves the page images as they were built; page images beyond
// the chosen games keep their built look.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Sprite.h"
#include "platform/xml/XmlDocument.h"

namespace cs {
class Image;
}

namespace curbside {

class PagerLoader : public cs::Component {
 public:
  enum class Account { Orbisca = 0, Dunmo = 1 };
  static constexpr int kPages = 5;

  // --- Per-object settings ---
  Account AcountType = Account::Orbisca;
  // The page images, in page order.
  std::vector<cs::Ref<cs::Image>> UIImage;
  // The folder of the built-in resources (assets/promo).
  std::string resourceDir;

  // --- Made at start ---
  std::vector<std::string> SelectedGameTitle;
  std::vector<std::string> SelectedOpenURL;
  std::vector<cs::Sprite> LargeGame;
  std::vector<std::string> GameTitle;
  std::vector<std::string> OpenURL;
  std::optional<cs::XmlDocument> xmlDocLocal;
  std::vector<cs::XmlElement> AllGames;
  int count = 0;
  int counter1 = 0;
  int number = 0;

  void Start() override;

  // Reads Title and PlayStoreLink of each game element in order, stopping
  // at the first element that lacks one; returns how many were read.
  static int ReadGames(const std::vector<cs::XmlElement>& games, std::vector<std::string>& titles,
                       std::vector<std::string>& links);
  // The path of a built-in picture for `title`, or "" for a title that
  // cannot name a file (empty, a separator, "..").
  static std::string PicturePath(const std::string& resourceDir, const std::string& title);

 private:
  void ReadCatalogue();
  void ChooseGames();
  void LoadPictures();
};

}  // namespace curbside
