#pragma once
// Who the running program is, as the program itself tells the engine (in
// EngineConfig): its name, package identifier and version, and the names of
// its folders and of the environment variable that moves its data. The
// engine names no program of its own: an identity left empty gives an
// untitled window, a bare user agent and no default folders.
#include <string>

namespace cs {

struct AppIdentity {
  // The product's name: the window's title and the user agent's product.
  std::string productName;
  // The package identifier, as store pages know the program.
  std::string identifier;
  // The version the user agent reports.
  std::string version;
  // The program's folder under the XDG data and cache folders (preferences,
  // compiled shader programs).
  std::string folderName;
  // The environment variable that points the program at another data
  // folder; empty for none.
  std::string dataDirVariable;
  // The data folder relative to the executable's own folder (the installed
  // layout).
  std::string dataFromExe;
  // What the data folder holds, as the message about a missing one names it
  // (e.g. "levels/ and sounds/").
  std::string dataContents;

  // "name/version", what web requests say they come from.
  std::string userAgent() const {
    if (version.empty()) return productName;
    return productName + "/" + version;
  }
};

}  // namespace cs
