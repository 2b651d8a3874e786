#pragma once
// The GLSL of every program the renderer draws with, in one place and written
// once for both APIs (desktop GL 3.3 and ES 3.0): a stage's source is the
// API's header (its #version line and precisions), the variant's #defines,
// then the body below. The bodies use only what both have: clip distances
// only where the context offers them (else a stretch is cut in the fragment
// stage), no border colours (the shadow lookup handles the map's edge
// itself), no texture swizzles (a text's one-channel coverage is read as
// alpha by the UI program).
//
// Shader adds the header of the context current when it compiles, so callers
// hand it the defines and the body only.
#include <string>
#include <string_view>

#include "platform/desktop/GlApi.h"

namespace cs {

class ShaderCode {
 public:
  ShaderCode() = delete;

  // The first lines of every stage on `api`; with the ES extension that
  // brings clip distances when the context has it.
  static std::string_view Header(GlApi api, bool clipDistanceExtension = false);
  // A whole stage: the header, then `defines` (lines of "#define NAME
  // VALUE"), then `body`.
  static std::string Stage(GlApi api, std::string_view defines, std::string_view body,
                           bool clipDistanceExtension = false);

  // The lit surfaces (Renderer): the vertex stage with SHADOWS, CLIPPED and
  // CLIP_DISTANCES (0/1), the fragment stage with PATTERN, LIGHTING and the
  // same three (see Renderer's LitVariant).
  static const char* const kLitVertex;
  static const char* const kLitFragment;
  // The sky behind everything, drawn as one triangle over the screen.
  static const char* const kSkyVertex;
  static const char* const kSkyFragment;
  // The soft blob under a vehicle (with kLitVertex, SHADOWS 0, CLIPPED 0).
  static const char* const kBlobFragment;
  // A moving shape's shadow laid flat on its ground.
  static const char* const kFlatShadowVertex;
  static const char* const kFlatShadowFragment;
  // The sun's shadow map: depth only (ShadowMap).
  static const char* const kDepthVertex;
  static const char* const kDepthFragment;
  // The interface (UiRenderer): the fragment stage with TEXTURED, SHAPE,
  // ROUNDED and FILL.
  static const char* const kUiVertex;
  static const char* const kUiFragment;
};

}  // namespace cs
