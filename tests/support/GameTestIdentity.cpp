// The game's suites start their engines as the game does.
#include "core/GameIdentity.h"
#include "platform/engine/AppIdentity.h"
#include "support/EngineFixture.h"

namespace curbside::testing {

cs::AppIdentity TestIdentity() {
  return GameIdentity::Get();
}

}  // namespace curbside::testing
