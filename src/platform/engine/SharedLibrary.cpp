#include "platform/engine/SharedLibrary.h"

#include <dlfcn.h>

namespace cs {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& file, std::string& error) {
  // Resolve everything now: a missing function shows at the start, not at
  // its first call.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : "cannot open " + file;
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, file));
}

void* SharedLibrary::Find(const char* symbol) const {
  return dlsym(handle_, symbol);
}

}  // namespace cs
