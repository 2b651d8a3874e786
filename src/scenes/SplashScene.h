#pragma once
// The first scene of the build. For now a placeholder: a camera-less root
// object with the product's title, until the front end replaces it.
namespace cs {
class Scene;
}

namespace curbside {

class SplashScene {
 public:
  static void Build(cs::Scene& scene);
};

}  // namespace curbside
