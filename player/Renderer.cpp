/*
 * Draws a scene graph through SDL. A frame starts in draw(), which clears the target, notes the
 * view's scale and walks down from the scene, multiplying each node's transform onto its parent's,
 * so that shapes are described in a node's own points and only their corners are turned into
 * pixels. Filled boxes, pictures, placeholders and text all end as triangles for
 * SDL_RenderGeometry. Text depends on the scale noted by draw(), and pictures are loaded once and
 * kept until the renderer goes.
 */
#include "Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "axle/core/Node.h"
#include "axle/core/Scene.h"

namespace vroomly::player {
namespace {

using axle::AffineTransform;
using axle::Rect;
using axle::Vec2;

SDL_FPoint toPoint(const AffineTransform& m, Vec2 p) {
    Vec2 q = m.apply(p);
    return {q.x, q.y};
}

SDL_Color withAlpha(const axle::Color3B& c, std::uint8_t alpha) { return {c.r, c.g, c.b, alpha}; }

// FNV-1a over the bytes, with unsigned wraparound, so a name gives the same hash, and the same
// placeholder colour, on every run.
std::uint32_t nameHash(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// Hue is in degrees, the rest from 0 to 1. The hue picks a sixth of the colour wheel, c is the
// strongest channel and x the second, and m lifts all three to the wanted value. Hue 120,
// saturation 0.45 and value 0.95 give h = 2, c = 0.4275, x = 0 and m = 0.5225, which is red 133,
// green 242, blue 133.
SDL_Color fromHsv(float hue, float saturation, float value, std::uint8_t alpha) {
    float c = value * saturation;
    float h = std::fmod(hue, 360.0f) / 60.0f;
    float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    float m = value - c;
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(r + m), byte(g + m), byte(b + m), alpha};
}

// "cars/red.png" becomes "red"; a path without a stem is shown whole.
std::string labelOf(const std::string& path) {
    std::string stem = std::filesystem::path(path).stem().string();
    return stem.empty() ? path : stem;
}

// The outline of a rounded rectangle, counter-clockwise from the bottom edge.
std::vector<Vec2> roundedOutline(const axle::Size& size) {
    float r = std::min(size.width, size.height) * 0.18f;
    const Vec2 centres[4] = {{size.width - r, r}, {size.width - r, size.height - r}, {r, size.height - r}, {r, r}};
    constexpr int kSegments = 6;
    std::vector<Vec2> points;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kSegments; ++i) {
            // Corner 0 sweeps from -90 to 0 degrees, corner 1 from 0 to 90 and so on. Both ends of
            // each arc are included, which makes 28 points, and the straight sides are the gaps
            // between arcs.
            float angle = axle::kPi / 2 * (static_cast<float>(corner) - 1 + static_cast<float>(i) / kSegments);
            points.emplace_back(centres[corner].x + r * std::cos(angle), centres[corner].y + r * std::sin(angle));
        }
    }
    return points;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, Resolver resolve) : _sdl(sdl), _resolve(std::move(resolve)) {
    int flags = IMG_INIT_PNG | IMG_INIT_JPG;
    // Only PNG support is required; without JPG the renderer still loads pictures.
    _image = (IMG_Init(flags) & IMG_INIT_PNG) != 0;
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
}

// The SDL renderer is not owned here and must still exist: destroying it first would already free
// these textures.
Renderer::~Renderer() {
    for (auto& [path, t] : _textures)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (_image) IMG_Quit();
}

Viewport Renderer::viewport() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    return Viewport::current(w, h);
}

void Renderer::draw(axle::Scene* scene) {
    SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
    SDL_RenderClear(_sdl);
    if (scene) {
        Viewport view = viewport();
        _scale = view.scale();
        visit(scene, view.toPixels * scene->getNodeToParentTransform());
    }
    _fonts.endFrame();
}

// Relies on the children being sorted by z-order, since the first loop stops at the first one that
// is not negative. A hidden node hides its whole subtree.
void Renderer::visit(axle::Node* node, const AffineTransform& toPixels) {
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Children behind the node (negative z-order) first, then the node, then the rest.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(children[i], toPixels * children[i]->getNodeToParentTransform());
    drawSelf(node, toPixels);
    for (; i < children.size(); ++i) visit(children[i], toPixels * children[i]->getNodeToParentTransform());
}

void Renderer::drawSelf(axle::Node* node, const AffineTransform& toPixels) {
    const axle::Size& size = node->getContentSize();
    if (dynamic_cast<axle::ColorLayer*>(node)) {
        fillQuad(toPixels, Rect(Vec2::zero(), size), withAlpha(node->getDisplayedColor(), node->getDisplayedOpacity()));
    }
}

// Two triangles rather than an SDL rectangle, because the transform may turn or skew the box.
void Renderer::fillQuad(const AffineTransform& toPixels, const Rect& box, SDL_Color color) {
    if (color.a == 0) return;
    SDL_Vertex v[4];
    const Vec2 corners[4] = {
        box.origin, {box.getMaxX(), box.getMinY()}, {box.getMaxX(), box.getMaxY()}, {box.getMinX(), box.getMaxY()}};
    for (int i = 0; i < 4; ++i) v[i] = {toPoint(toPixels, corners[i]), color, {0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_sdl, nullptr, v, 4, indices, 6);
}

// The uv rectangle is in fractions of the texture, 0 to 1, and the tint multiplies its colours and
// alpha.
void Renderer::drawTexture(const AffineTransform& toPixels, const Rect& box, SDL_Texture* texture, const SDL_FRect& uv,
                           SDL_Color tint) {
    if (tint.a == 0) return;
    // Node space is y-up, texture space y-down: the box's bottom edge takes the texture's last row.
    const Vec2 corners[4] = {
        box.origin, {box.getMaxX(), box.getMinY()}, {box.getMaxX(), box.getMaxY()}, {box.getMinX(), box.getMaxY()}};
    const SDL_FPoint tex[4] = {{uv.x, uv.y + uv.h}, {uv.x + uv.w, uv.y + uv.h}, {uv.x + uv.w, uv.y}, {uv.x, uv.y}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {toPoint(toPixels, corners[i]), tint, tex[i]};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_sdl, texture, v, 4, indices, 6);
}

void Renderer::drawPlaceholder(const AffineTransform& toPixels, const axle::Size& size, const std::string& name,
                               std::uint8_t opacity) {
    if (opacity == 0 || size.width <= 0 || size.height <= 0) return;
    float hue = static_cast<float>(nameHash(name) % 360);
    std::vector<Vec2> outline = roundedOutline(size);
    std::vector<SDL_Vertex> v;
    std::vector<int> indices;
    SDL_Color fill = fromHsv(hue, 0.45f, 0.95f, opacity);
    v.push_back({toPoint(toPixels, Vec2(size.width / 2, size.height / 2)), fill, {0, 0}});
    for (const Vec2& p : outline) v.push_back({toPoint(toPixels, p), fill, {0, 0}});
    const int n = static_cast<int>(outline.size());
    // A fan around the centre, vertex 0. The modulo closes it: with 28 outline points the last
    // triangle is 0, 28, 1.
    for (int i = 0; i < n; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    SDL_RenderGeometry(_sdl, nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));

    SDL_Color edge = fromHsv(hue, 0.7f, 0.55f, opacity);
    std::vector<SDL_FPoint> line;
    // Runs one step past the end to come back to vertex 1, so the outline closes.
    for (int i = 1; i <= n + 1; ++i) line.push_back(v[static_cast<std::size_t>((i - 1) % n + 1)].position);
    SDL_SetRenderDrawColor(_sdl, edge.r, edge.g, edge.b, edge.a);
    SDL_RenderDrawLinesF(_sdl, line.data(), static_cast<int>(line.size()));

    // A 100 by 60 box gets 13.2-point text.
    float points = std::clamp(std::min(size.width, size.height) * 0.22f, 8.0f, 36.0f);
    drawString(toPixels, Rect(Vec2::zero(), size), labelOf(name), points, edge);
}

void Renderer::drawString(const AffineTransform& toPixels, const Rect& box, const std::string& text, float points,
                          SDL_Color color, const std::string& fontFile) {
    // Text is rasterised at its size on screen to stay sharp, then measured back in points. At
    // scale 2, 20-point text is rendered at 40 pixels; a texture 300 pixels wide is 150 points,
    // and a 100-point box shrinks it to 92, with the height shrunk alike.
    int pixelSize = static_cast<int>(std::lround(points * _scale));
    FontCache::Rendered r = _fonts.render(_sdl, text, pixelSize, fontFile);
    if (!r.texture || _scale <= 0) return;
    float w = static_cast<float>(r.width) / _scale;
    float h = static_cast<float>(r.height) / _scale;
    // Too wide for a box that has a width: shrink to fit rather than spill.
    if (box.size.width > 0 && w > box.size.width * 0.92f) {
        float fit = box.size.width * 0.92f / w;
        w *= fit;
        h *= fit;
    }
    Rect at(box.getMidX() - w / 2, box.getMidY() - h / 2, w, h);
    drawTexture(toPixels, at, r.texture, SDL_FRect{0, 0, 1, 1}, color);
}

const Renderer::Texture& Renderer::texture(const std::string& path) {
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second;
    Texture t;
    std::string file = _resolve ? _resolve(path) : path;
    if (_image && !file.empty()) {
        if (SDL_Surface* surface = IMG_Load(file.c_str())) {
            t.texture = SDL_CreateTextureFromSurface(_sdl, surface);
            t.width = surface->w;
            t.height = surface->h;
            if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(surface);
        }
    }
    // A failed load is stored too, with a null texture, so a missing file is not looked for again
    // each time.
    return _textures.emplace(path, t).first->second;
}

// Call it after draw() and before the frame is presented: SDL does not promise the back buffer's
// contents afterwards.
bool Renderer::savePng(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0 &&
              IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = "cannot write screenshot '" + path + "': " + SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace vroomly::player
