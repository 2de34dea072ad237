// Reusable vertex and index storage for widgets that draw many textured quads or triangles in
// one Renderer::drawTriangles call (labels, particles, nine-slice pictures, progress timers).
// clear() keeps the capacity, so a steady frame allocates nothing.
#pragma once

#include <vector>  // std::vector

#include "engine/core/Types.h"       // Vec2, Rect, Color4B, AffineTransform
#include "engine/render/Renderer.h"  // Renderer, Vertex, BlendMode

namespace tw {

class Texture;

/// Texture coordinates 0..1 (origin top-left, as SDL uses them) of a pixel rectangle.
struct UvRect {
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
    static UvRect ofPixels(const Rect& pixelRect, const Texture* texture);
};

class GeometryBuffer {
public:
    void clear() { vertices_.clear(); indices_.clear(); }
    void reserveQuads(size_t quads) { vertices_.reserve(quads * 4); indices_.reserve(quads * 6); }
    bool empty() const { return indices_.empty(); }
    size_t vertexCount() const { return vertices_.size(); }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    /// A quad from four world corners in the order lower-left, lower-right, upper-right,
    /// upper-left; the picture's top edge goes to the upper corners.
    void addQuad(const Vec2 corners[4], const UvRect& uv, Color4B color);
    /// `local` transformed by `toWorld` (the usual case for unrotated glyphs and slices).
    void addQuad(const Rect& local, const AffineTransform& toWorld, const UvRect& uv, Color4B color);
    /// A triangle fan (fan[0] the centre) in world points with per-point texture coordinates.
    void addFan(const Vec2* worldPoints, const Vec2* uvs, int count, Color4B color);

    void draw(Renderer& renderer, Texture* texture, BlendMode blend = BlendMode::Alpha) const;

private:
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace tw
