// The scene graph's way into the renderer's damage passes: the scene is visited once or more a
// frame, so that only what changed is drawn again. The renderer defines it
// (engine/render/RendererDamage.cpp; see Renderer::drawDamaged).
#pragma once

namespace tw {

class Renderer;

namespace damage_passes {

/// Draws the scene by calling `visit(context, renderer)` once or more (each visit must draw the
/// same primitives: drawing has no lasting effect on the scene).
void drawScene(Renderer& renderer, void (*visit)(void* context, Renderer& renderer), void* context);

}  // namespace damage_passes
}  // namespace tw
