/*
 * Keeps one plain, unsynchronised tally, correct only while makes and frees are paired.
 */
#include "platform/render/GpuObjects.h"

namespace cs {

namespace {
int live = 0;
}  // namespace

void GpuObjects::Made(int n) {
  live += n;
}

void GpuObjects::Freed(int n) {
  live -= n;
}

int GpuObjects::Live() {
  return live;
}

}  // namespace cs
