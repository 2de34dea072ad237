// The scene graph's side of a still backdrop: a node marking the end of what may be kept as one
// picture (Node::setMarksBackdrop), and the scene drawn in the passes that need. The renderer
// defines these (engine/render/RendererBackdrop.cpp; see Renderer::BackdropPass).
#pragma once

namespace tw {

class Renderer;

namespace still_backdrop {

/// A marking node's own picture is drawn: what came before it may be kept.
void mark(Renderer& renderer);
/// True when nothing more of this pass need be visited.
bool skipsRest(const Renderer& renderer);
/// Draws the scene by calling `visit(context, renderer)` once, or twice when the last frame
/// reached a mark and a kept picture may stand for what comes before it.
void drawInPasses(Renderer& renderer, void (*visit)(void* context, Renderer& renderer), void* context);

}  // namespace still_backdrop
}  // namespace tw
