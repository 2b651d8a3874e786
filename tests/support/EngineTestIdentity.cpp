// The engine's suite starts its engines as a program of no particular game:
// only the data folder is the build's, so the tests that read data (sounds,
// the font) find it as the game's suites do.
#include "platform/engine/AppIdentity.h"
#include "support/EngineFixture.h"

namespace curbside::testing {

cs::AppIdentity TestIdentity() {
  cs::AppIdentity identity;
  identity.productName = "Engine tests";
  identity.identifier = "org.example.engine-tests";
  identity.version = "1.0";
  identity.folderName = "engine-tests";
  identity.dataDirVariable = "CURBSIDE_DATA_DIR";
  identity.dataFromExe = CURBSIDE_TEST_DATA_FROM_EXE;
  identity.dataContents = "the data files";
  return identity;
}

}  // namespace curbside::testing
