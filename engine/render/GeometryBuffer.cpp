// GeometryBuffer: quads and fans appended into reusable arrays, drawn in one call.
#include "engine/render/GeometryBuffer.h"

#include "engine/render/Texture.h"  // Texture::pixelWidth/pixelHeight

namespace tw {

// Collects quads and triangle fans in one vertex array and one index array, then passes both to
// the renderer in a single call with one texture and blend mode. Pixel rectangles first become
// texture fractions, which the quad calls take as their uv. Each added shape numbers its indices
// from the vertex count at entry, so quads and fans can be mixed freely. Drawing leaves the arrays
// as they are, so a caller that rebuilds its shapes must clear first.
UvRect UvRect::ofPixels(const Rect& pixelRect, const Texture* texture) {
    UvRect uv;
    // Falls back to the default 0..1 rectangle, the whole picture, which also avoids dividing by
    // zero.
    if (!texture || texture->pixelWidth() <= 0 || texture->pixelHeight() <= 0) return uv;
    const float w = static_cast<float>(texture->pixelWidth());
    const float h = static_cast<float>(texture->pixelHeight());
    // A rectangle from x 64 to 96 on a 256-pixel-wide texture gives u0 = 0.25 and u1 = 0.375.
    uv.u0 = pixelRect.minX() / w;
    uv.u1 = pixelRect.maxX() / w;
    uv.v0 = pixelRect.minY() / h;
    uv.v1 = pixelRect.maxY() / h;
    return uv;
}

void GeometryBuffer::addQuad(const Vec2 corners[4], const UvRect& uv, Color4B color) {
    const int base = static_cast<int>(vertices_.size());
    const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0};
    // v grows downward while the corners start at the bottom, so the lower two take v1; swapping
    // the pairs would flip the picture.
    const float vs[4] = {uv.v1, uv.v1, uv.v0, uv.v0};
    for (int i = 0; i < 4; ++i) {
        Vertex v;
        v.x = corners[i].x;
        v.y = corners[i].y;
        v.r = color.r; v.g = color.g; v.b = color.b; v.a = color.a;
        v.u = us[i];
        v.v = vs[i];
        vertices_.push_back(v);
    }
    // Two triangles share the diagonal 0-2; with base 4 the indices are 4, 5, 6 and 4, 6, 7.
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int index : quad) indices_.push_back(base + index);
}

void GeometryBuffer::addQuad(const Rect& local, const AffineTransform& toWorld, const UvRect& uv,
                             Color4B color) {
    const Vec2 corners[4] = {toWorld.apply(Vec2(local.minX(), local.minY())),
                             toWorld.apply(Vec2(local.maxX(), local.minY())),
                             toWorld.apply(Vec2(local.maxX(), local.maxY())),
                             toWorld.apply(Vec2(local.minX(), local.maxY()))};
    addQuad(corners, uv, color);
}

void GeometryBuffer::addFan(const Vec2* worldPoints, const Vec2* uvs, int count, Color4B color) {
    // Fewer than three points make no triangle, so nothing is appended.
    if (count < 3) return;
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < count; ++i) {
        Vertex v;
        v.x = worldPoints[i].x;
        v.y = worldPoints[i].y;
        v.r = color.r; v.g = color.g; v.b = color.b; v.a = color.a;
        v.u = uvs[i].x;
        v.v = uvs[i].y;
        vertices_.push_back(v);
    }
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4. The last rim point is not joined to
    // the first, so a closed ring must repeat its first rim point.
    for (int i = 1; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void GeometryBuffer::draw(Renderer& renderer, Texture* texture, BlendMode blend) const {
    if (indices_.empty()) return;
    renderer.drawTriangles(texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()), blend);
}

}  // namespace tw
