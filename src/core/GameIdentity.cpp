#include "core/GameIdentity.h"

#include "platform/engine/DataRoot.h"

// The data folder relative to the executable's folder, worked out by the
// build from the install layout (see the root CMakeLists.txt).
#ifndef CURBSIDE_DATA_FROM_EXE
#define CURBSIDE_DATA_FROM_EXE "../share/curbside"
#endif

namespace curbside {

cs::AppIdentity GameIdentity::Get() {
  cs::AppIdentity identity;
  identity.productName = "Curbside";
  identity.identifier = "com.curbside.game";
  identity.version = "0.1";
  identity.folderName = "curbside";
  identity.dataDirVariable = "CURBSIDE_DATA_DIR";
  identity.dataFromExe = CURBSIDE_DATA_FROM_EXE;
  identity.dataContents = "levels/, cars/, track/ and sounds/";
  return identity;
}

std::string GameIdentity::DataPath() {
  return cs::DataRoot::Locate(Get());
}

}  // namespace curbside
