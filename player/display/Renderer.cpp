/*
 * Draws a scene with an SDL renderer and can save the result as a PNG. draw() clears the output,
 * works out the mapping from design points to pixels and walks the tree with visit(), multiplying
 * each node's transform onto its parent's, while drawSelf() picks what to draw by node type.
 * Clipping nodes go through visitClipped(), which uses clip rectangles when the stencil is a plain
 * box and visitMasked() with off-screen layers when it is not. _toPixels, _clipDepth and
 * _solidStencil belong to the walk: code that changes one of them on the way must put it back.
 */
#include "Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/core/Scene.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/platform/Log.h"
#include "axle/ui/Button.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/ClippingNode.h"
#include "axle/ui/ImageView.h"
#include "axle/ui/Layout.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/PictureHeader.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Text.h"
#include "axle/ui/Texture.h"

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

// FNV-1a with 32 bits; the unsigned overflow is part of it. The same name gives the same value in
// every run, which std::hash does not promise.
std::uint32_t nameHash(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// Hue is in degrees and not negative, saturation and value run from 0 to 1. c is the share of the
// leading colour, x that of the second one, and m lifts all three so that the largest equals
// value. Hue 120, saturation 0.5 and value 1 give c = 0.5, h = 2, x = 0 and m = 0.5, which is
// (128, 255, 128).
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

// A white disc that fades to its rim, for particles without a picture.
SDL_Texture* makeDot(SDL_Renderer* renderer) {
    constexpr int kSize = 32;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to -1..1 with the disc's centre at 0: column 0 gives -0.969,
            // column 15 gives -0.031.
            float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            float fade = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // The factor 1.6 keeps the disc fully opaque out to 0.375 of its radius; from there it
            // fades evenly to 0 at the rim.
            auto alpha = static_cast<Uint32>(std::lround(std::min(1.0f, fade * 1.6f) * 255));
            // The pitch is in bytes, hence the division by 4. The colour is white even where alpha
            // is 0, so filtering a scaled dot does not mix black into its rim.
            static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = (alpha << 24) | 0xFFFFFF;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

std::string labelOf(const std::string& path) {
    std::string stem = std::filesystem::path(path).stem().string();
    return stem.empty() ? path : stem;
}

// The outline of a rounded rectangle, counter-clockwise from the bottom edge.
std::vector<Vec2> roundedOutline(const axle::Size& size) {
    // The corner radius is 18% of the shorter side, so the two arcs on a side cannot meet.
    float r = std::min(size.width, size.height) * 0.18f;
    const Vec2 centres[4] = {{size.width - r, r}, {size.width - r, size.height - r}, {r, size.height - r}, {r, r}};
    constexpr int kSegments = 6;
    std::vector<Vec2> points;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kSegments; ++i) {
            // Corner 0, bottom right, sweeps from -90 to 0 degrees, and each next corner starts 90
            // degrees further on. Both ends of an arc are included, which makes 4 * 7 = 28 points;
            // the straight sides come from joining one arc's end to the next one's start.
            float angle = axle::kPi / 2 * (static_cast<float>(corner) - 1 + static_cast<float>(i) / kSegments);
            points.emplace_back(centres[corner].x + r * std::cos(angle), centres[corner].y + r * std::sin(angle));
        }
    }
    return points;
}

// Adds the pixels that `node` and its visible descendants may cover to `cover`; false when
// some of that content is not bounded by its node's box (particles draw in world points,
// texts may spill out of their box).
bool addCover(const axle::Node* node, const AffineTransform& toPixels, std::optional<Rect>& cover) {
    // One such node makes the whole subtree unbounded. The caller must then ignore `cover`, which
    // may already hold some boxes.
    if (dynamic_cast<const axle::ParticleSystem*>(node) || dynamic_cast<const axle::Text*>(node)) return false;
    const axle::Size& size = node->getContentSize();
    // A node without an area adds no box, but its children may still have one, so the walk goes
    // on.
    if (size.width > 0 && size.height > 0) {
        Rect box = toPixels.apply(Rect(Vec2::zero(), size));
        cover = cover ? cover->unionWith(box) : box;
    }
    for (const axle::Node* child : node->getChildren())
        if (child->isVisible() && !addCover(child, toPixels * child->getNodeToParentTransform(), cover)) return false;
    return true;
}

// Whether the renderer draws anything for the node itself (not its children).
bool drawsItself(const axle::Node* node) {
    // Has to name the same types as drawSelf(). stencilShape() relies on it to notice drawn
    // content that is not a plain box.
    return dynamic_cast<const axle::ColorLayer*>(node) || dynamic_cast<const axle::Sprite*>(node) ||
           dynamic_cast<const axle::ImageView*>(node) || dynamic_cast<const axle::Button*>(node) ||
           dynamic_cast<const axle::CheckBox*>(node) || dynamic_cast<const axle::Text*>(node) ||
           dynamic_cast<const axle::Layout*>(node) || dynamic_cast<const axle::ParticleSystem*>(node);
}

// Masks on the GPU: a layer whose colours are already multiplied by their alpha, and a stencil
// layer that keeps or clears what lies under its pixels.
const SDL_BlendMode kPremultipliedBlend =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
// The result is the destination times the source's alpha, in colour and alpha alike; the source's
// own colour does not count.
const SDL_BlendMode kKeepWhereStencil =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
// Alpha arithmetic on a stencil layer, its colour kept: less the source's alpha; twice itself.
const SDL_BlendMode kSubtractAlpha =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                               SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_SUBTRACT);
// Works as a doubling only when drawn with alpha 255: the source then adds 1 * destination alpha
// to the destination alpha already there.
const SDL_BlendMode kDoubleAlpha =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
// The reverse of kKeepWhereStencil: the destination is multiplied by one minus the source's alpha.
const SDL_BlendMode kClearWhereStencil =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, Resolver resolve) : _sdl(sdl), _resolve(std::move(resolve)) {
    int flags = IMG_INIT_PNG | IMG_INIT_JPG;
    // IMG_Init() returns the formats that are ready. PNG alone decides whether pictures are loaded
    // at all; without it texture() gives entries with no texture and drawPicture() falls back to
    // placeholders.
    _image = (IMG_Init(flags) & IMG_INIT_PNG) != 0;
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    // Needs _sdl to be alive still: this class does not own it, and it must outlive this object.
    for (auto& [path, t] : _textures)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (ClipLayers& layers : _clipLayers)
        for (SDL_Texture* t : {layers.content, layers.stencil, layers.result})
            if (t) SDL_DestroyTexture(t);
    if (_dot) SDL_DestroyTexture(_dot);
    if (_image) IMG_Quit();
}

Viewport Renderer::viewport() const {
    int w = 0, h = 0;
    // Asked for on each call, so a change of the output's size takes effect with the next frame.
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    return Viewport::current(w, h);
}

void Renderer::draw(axle::Scene* scene) {
    _frame = axle::Engine::getInstance()->getTotalFrames();
    // A new scene does not drop the old one's pictures at once. After kSettleFrames the pictures
    // not drawn since the scene began are released, once per scene. If it began at frame 1000, a
    // picture last drawn at 990 goes, while one that both scenes use has been stamped again and
    // stays.
    if (scene != _scene) {
        _scene = scene;
        _sceneSince = _frame;
        _settled = false;
    } else if (!_settled && _frame >= _sceneSince + kSettleFrames) {
        releasePicturesUndrawnSince(_sceneSince);
        _settled = true;
    }
    SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
    SDL_RenderClear(_sdl);
    if (scene) {
        Viewport view = viewport();
        _scale = view.scale();
        _toPixels = view.toPixels;
        visit(scene, view.toPixels * scene->getNodeToParentTransform());
        drawPhysics(scene);
    }
    // Runs even without a scene, so texts age then too. It comes after the walk, which still needs
    // their textures.
    _fonts.endFrame();
}

// `toPixels` already contains the node's own transform, so each caller multiplies
// getNodeToParentTransform() in first. A hidden node hides its whole subtree.
void Renderer::visit(axle::Node* node, const AffineTransform& toPixels) {
    if (!node->isVisible()) return;
    if (auto* clip = dynamic_cast<axle::ClippingNode*>(node)) {
        visitClipped(clip, toPixels);
        return;
    }
    auto* widget = dynamic_cast<axle::Widget*>(node);
    if (!widget || !widget->clipsChildren()) {
        visitChildren(node, toPixels, true);
        return;
    }
    // Panels clip to their box on screen (the box's cover, when they are rotated).
    SDL_Rect previous;
    SDL_RenderGetClipRect(_sdl, &previous);
    bool hadClip = SDL_RenderIsClipEnabled(_sdl);
    Rect box = toPixels.apply(Rect(Vec2::zero(), node->getContentSize()));
    SDL_Rect rect{static_cast<int>(std::floor(box.getMinX())), static_cast<int>(std::floor(box.getMinY())),
                  static_cast<int>(std::ceil(box.size.width)), static_cast<int>(std::ceil(box.size.height))};
    // A panel inside another one must not draw outside the outer box, so the two are intersected.
    if (hadClip) SDL_IntersectRect(&previous, &rect, &rect);
    SDL_RenderSetClipRect(_sdl, &rect);
    visitChildren(node, toPixels, true);
    // Null switches clipping off. The saved rectangle alone cannot tell "no clip" from an empty
    // one, hence hadClip.
    SDL_RenderSetClipRect(_sdl, hadClip ? &previous : nullptr);
}

void Renderer::visitChildren(axle::Node* node, const AffineTransform& toPixels, bool drawItself) {
    // Expects the children sorted by z-order: the first loop stops at the first child that is not
    // negative, so a negative one after it would be drawn over the node.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Children behind the node (negative z-order) first, then the node, then the rest.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(children[i], toPixels * children[i]->getNodeToParentTransform());
    if (drawItself) drawSelf(node, toPixels);
    for (; i < children.size(); ++i) visit(children[i], toPixels * children[i]->getNodeToParentTransform());
}

// Gives the set of layers kept for one nesting depth, made or enlarged on demand, or null when a
// texture could not be made. Each depth needs its own set, because an inner clip draws while the
// outer one's layers are still being filled.
Renderer::ClipLayers* Renderer::clipLayers(std::size_t depth, int width, int height) {
    if (_clipLayers.size() <= depth) _clipLayers.resize(depth + 1);
    ClipLayers& layers = _clipLayers[depth];
    // The set is replaced as a whole, so all its textures have the same size.
    if (layers.width < width || layers.height < height || !layers.content) {
        for (SDL_Texture*& t : {std::ref(layers.content), std::ref(layers.stencil), std::ref(layers.result)}) {
            if (t) SDL_DestroyTexture(t);
            t = nullptr;
        }
        // Grown in steps, so a region that grows a little each frame does not make new layers each time.
        const auto step = [](int n) { return (n + 63) / 64 * 64; };
        // Neither side shrinks: a 256 by 128 set asked for 100 by 130 becomes 256 by 192. Regions
        // that are wide in one frame and tall in the next thus settle on one size.
        width = std::max(layers.width, step(width));
        height = std::max(layers.height, step(height));
        layers.content = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        layers.stencil = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        // Tried once, with the first content layer; the answer is then kept. SDL reports an error
        // for a blend mode the renderer cannot do, and one refusal is enough to mask on the CPU.
        if (!_gpuMasks && layers.content)
            _gpuMasks = SDL_SetTextureBlendMode(layers.content, kPremultipliedBlend) == 0 &&
                        SDL_SetTextureBlendMode(layers.content, kKeepWhereStencil) == 0 &&
                        SDL_SetRenderDrawBlendMode(_sdl, kSubtractAlpha) == 0 &&
                        SDL_SetRenderDrawBlendMode(_sdl, kDoubleAlpha) == 0;
        // The trial leaves a custom mode set for drawing, so the usual one is put back.
        SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
        if (!_gpuMasks.value_or(false)) {
            layers.result =
                SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
            if (layers.result) SDL_SetTextureBlendMode(layers.result, SDL_BLENDMODE_BLEND);
            // The buffers are as large as the enlarged layer, so the pixels of any region that
            // fits the layer fit here too.
            layers.contentPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
            layers.stencilPixels.assign(layers.contentPixels.size(), 0);
        }
        layers.width = width;
        layers.height = height;
    }
    const bool ready = layers.content && layers.stencil && (_gpuMasks.value_or(false) || layers.result);
    return ready ? &layers : nullptr;
}

// Finds out whether the stencil comes down to one upright filled rectangle, since a clip rectangle
// then does the work of the layers. kNothing means no stencil pixel counts, kRectangle fills in
// `rectangle`, and kOther means the shape has to be masked pixel by pixel. The walk gives up at
// the first thing a rectangle cannot express, and `rectangle` is then not to be used.
Renderer::StencilShape Renderer::stencilShape(axle::ClippingNode* clip, const AffineTransform& toPixels,
                                              SDL_Rect& rectangle) {
    axle::Node* stencil = clip->getStencil();
    if (!stencil) return StencilShape::kNothing;
    const bool solid = clip->getAlphaThreshold() >= 1.0f;
    // A threshold of 1 or more turns the alpha test off. Below that it becomes a byte, cut off and
    // not rounded: 0.5 gives 127. visitMasked() converts it the same way, so both paths agree on
    // what counts.
    const int threshold = solid ? 0 : static_cast<int>(std::clamp(clip->getAlphaThreshold(), 0.0f, 1.0f) * 255.0f);
    int found = 0;
    // Only colour layers (and, when every stencil pixel counts, pictures) fill their box exactly.
    std::function<bool(axle::Node*, const AffineTransform&)> walk = [&](axle::Node* node, const AffineTransform& m) {
        // A hidden subtree adds nothing to the shape, which is no reason to give up.
        if (!node->isVisible()) return true;
        if (dynamic_cast<axle::ClippingNode*>(node)) return false;
        if (auto* widget = dynamic_cast<axle::Widget*>(node); widget && widget->clipsChildren()) return false;
        const axle::Size& size = node->getContentSize();
        const bool fills = size.width > 0 && size.height > 0;
        auto* layer = dynamic_cast<axle::ColorLayer*>(node);
        const bool picture = dynamic_cast<axle::Sprite*>(node) || dynamic_cast<axle::ImageView*>(node);
        if (layer || (solid && picture)) {
            // A layer too faint for the threshold leaves no mark: fill alpha 128 at opacity 200
            // gives 100, which is not above 127. Its children are still looked at.
            if (fills && (solid || layer->getFillColor().a * node->getDisplayedOpacity() / 255 > threshold)) {
                // Two boxes, or one that is turned or skewed, cannot be given as a single clip
                // rectangle.
                if (++found > 1 || m.b != 0 || m.c != 0) return false;
                Rect box = m.apply(Rect(Vec2::zero(), size));
                // The pixels whose centres the box covers, as a filled quad has them.
                const int x0 = static_cast<int>(std::ceil(box.getMinX() - 0.5f));
                // A box from 10.4 to 20.6 covers the centres 10.5 to 20.5: x0 = ceil(9.9) = 10 and
                // x1 = ceil(20.1) = 21, so pixels 10 to 20 count.
                const int x1 = static_cast<int>(std::ceil(box.getMaxX() - 0.5f));
                const int y0 = static_cast<int>(std::ceil(box.getMinY() - 0.5f));
                const int y1 = static_cast<int>(std::ceil(box.getMaxY() - 0.5f));
                rectangle = {x0, y0, x1 - x0, y1 - y0};
                // A box too thin to cover a pixel centre is taken back, so another one may still
                // be the single rectangle.
                if (rectangle.w <= 0 || rectangle.h <= 0) --found;
            }
        } else if (drawsItself(node)) {
            // Texts, buttons and the like, and pictures under an alpha threshold, have a shape
            // known only once they are drawn.
            return false;
        }
        for (axle::Node* child : node->getChildren())
            if (!walk(child, m * child->getNodeToParentTransform())) return false;
        return true;
    };
    if (!walk(stencil, toPixels * stencil->getNodeToParentTransform())) return StencilShape::kOther;
    return found ? StencilShape::kRectangle : StencilShape::kNothing;
}

// Takes the cheapest way that gives the right picture. The region is first narrowed to the pixels
// the node and its children can cover; then the stencil's shape decides between drawing nothing,
// drawing through clip rectangles, and masking in layers.
void Renderer::visitClipped(axle::ClippingNode* clip, const AffineTransform& toPixels) {
    SDL_Rect output{0, 0, 0, 0};
    SDL_GetRendererOutputSize(_sdl, &output.w, &output.h);
    SDL_Rect region = output;
    std::optional<Rect> cover;
    if (addCover(clip, toPixels, cover)) {
        // The content is bounded and has no area anywhere, so there is nothing to draw.
        if (!cover) return;
        // Leaves a margin of a pixel. The 3 added to the size make up for the start moved back by
        // one, for what floor() took off it, and for the margin at the far end: a cover 5 wide
        // from 10.6 ends at 15.6, and its box runs from 9 to 17.
        SDL_Rect box{
            static_cast<int>(std::floor(cover->getMinX())) - 1, static_cast<int>(std::floor(cover->getMinY())) - 1,
            static_cast<int>(std::ceil(cover->size.width)) + 3, static_cast<int>(std::ceil(cover->size.height)) + 3};
        if (!SDL_IntersectRect(&box, &region, &region)) return;
    }
    SDL_Rect hole{0, 0, 0, 0};
    switch (stencilShape(clip, toPixels, hole)) {
        // A stencil that marks no pixel hides everything, or nothing when inverted.
        case StencilShape::kNothing:
            if (clip->isInverted()) visitChildren(clip, toPixels, true);
            return;
        case StencilShape::kOther:
            visitMasked(clip, toPixels, region);
            return;
        case StencilShape::kRectangle:
            break;
    }
    // A rectangle is the clip rectangle itself, or (inverted) the up to four bands around it: the
    // children are drawn once per band they reach.
    SDL_Rect bands[4];
    int count = 0;
    if (clip->isInverted()) {
        // For a 100 by 80 output and a 30 by 40 hole at (20, 10), the bands are 100 by 10 above,
        // 100 by 30 below, 20 by 40 on the left and 50 by 40 on the right. They do not overlap, so
        // no translucent pixel is blended twice.
        const int top = hole.y, bottom = hole.y + hole.h, left = hole.x, right = hole.x + hole.w;
        bands[count++] = {output.x, output.y, output.w, top - output.y};
        bands[count++] = {output.x, bottom, output.w, output.y + output.h - bottom};
        bands[count++] = {output.x, top, left - output.x, hole.h};
        bands[count++] = {right, top, output.x + output.w - right, hole.h};
    } else {
        bands[count++] = hole;
    }
    SDL_Rect previous;
    SDL_RenderGetClipRect(_sdl, &previous);
    const bool hadClip = SDL_RenderIsClipEnabled(_sdl);
    for (int i = 0; i < count; ++i) {
        SDL_Rect band;
        // Bands come out with zero or negative sizes where the hole reaches the output's edge or
        // beyond; SDL_IntersectRect() reports those as empty and they are skipped.
        if (!SDL_IntersectRect(&bands[i], &region, &band)) continue;
        if (hadClip && !SDL_IntersectRect(&band, &previous, &band)) continue;
        SDL_RenderSetClipRect(_sdl, &band);
        visitChildren(clip, toPixels, true);
    }
    SDL_RenderSetClipRect(_sdl, hadClip ? &previous : nullptr);
}

void Renderer::visitMasked(axle::ClippingNode* clip, const AffineTransform& toPixels, const SDL_Rect& region) {
    // Children and stencil go to layers the size of the region the children can cover, drawn
    // there shifted by its corner; the stencil then masks the children, on the GPU where the
    // renderer blends with custom modes, else on the CPU.
    ClipLayers* layers = clipLayers(_clipDepth, region.w, region.h);
    // When no layers can be made, the children are shown unmasked instead of vanishing.
    if (!layers) {
        visitChildren(clip, toPixels, true);
        return;
    }
    const bool gpu = _gpuMasks.value_or(false);
    // Moves the region's corner to the layer's origin: output pixel (region.x, region.y) becomes
    // (0, 0).
    const AffineTransform shift{1, 0, 0, 1, static_cast<float>(-region.x), static_cast<float>(-region.y)};
    const AffineTransform inLayer = shift * toPixels;
    const AffineTransform screen = _toPixels;
    const SDL_Rect local{0, 0, region.w, region.h};
    // The target may itself be the layer of an outer clip, so it is remembered instead of assuming
    // the screen.
    SDL_Texture* target = SDL_GetRenderTarget(_sdl);
    SDL_Rect savedClip;
    SDL_RenderGetClipRect(_sdl, &savedClip);
    bool hadClip = SDL_RenderIsClipEnabled(_sdl);
    // Clips met while painting take the next set of layers; at the same depth they would overwrite
    // these.
    ++_clipDepth;
    // In the CPU buffers the rows are packed at the region's width, not the layer's, so one
    // running index reaches each pixel in the loop below.
    const int pitch = region.w * 4;
    const std::uint8_t threshold =
        clip->getAlphaThreshold() >= 1.0f
            ? 0
            : static_cast<std::uint8_t>(std::clamp(clip->getAlphaThreshold(), 0.0f, 1.0f) * 255.0f);
    auto drawInto = [&](SDL_Texture* layer, std::vector<Uint32>& pixels, const std::function<void()>& paint) {
        SDL_SetRenderTarget(_sdl, layer);
        SDL_RenderSetClipRect(_sdl, &local);
        // Blending a fully clear colour would change nothing, and what an earlier clip left in the
        // layer would show through. With blending off, the zeros are written.
        SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 0);
        SDL_RenderFillRect(_sdl, &local);
        SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
        // Particles are drawn with _toPixels and not with their node's transform, so it needs the
        // same shift while painting into a layer.
        _toPixels = shift * screen;
        paint();
        _toPixels = screen;
        // Has to happen while the layer is still the render target, which is what SDL reads from.
        if (!gpu) SDL_RenderReadPixels(_sdl, &local, SDL_PIXELFORMAT_ARGB8888, pixels.data(), pitch);
    };
    drawInto(layers->content, layers->contentPixels, [&] { visitChildren(clip, inLayer, true); });
    drawInto(layers->stencil, layers->stencilPixels, [&] {
        if (axle::Node* stencil = clip->getStencil()) {
            bool solid = _solidStencil;
            // Tells drawSelf() to paint pictures and colour layers as full boxes. The old value is
            // put back because this may run inside another clip's stencil.
            _solidStencil = clip->getAlphaThreshold() >= 1.0f;
            visit(stencil, inLayer * stencil->getNodeToParentTransform());
            _solidStencil = solid;
        }
        if (gpu) {
            // Only alpha above the threshold counts: take the threshold off, then double what is
            // left until any of it is whole.
            if (threshold > 0) {
                // With a threshold of 127, an alpha of 127 drops to 0, which no doubling changes,
                // while 128 drops to 1 and ends up opaque.
                SDL_SetRenderDrawBlendMode(_sdl, kSubtractAlpha);
                SDL_SetRenderDrawColor(_sdl, 0, 0, 0, threshold);
                SDL_RenderFillRect(_sdl, &local);
            }
            SDL_SetRenderDrawBlendMode(_sdl, kDoubleAlpha);
            SDL_SetRenderDrawColor(_sdl, 255, 255, 255, 255);
            // Eight doublings are enough for the faintest pixel left: 1 becomes 2, 4 and so on up
            // to 256, capped at 255.
            for (int i = 0; i < 8; ++i) SDL_RenderFillRect(_sdl, &local);
            SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
        }
    });
    --_clipDepth;
    SDL_Texture* result = layers->content;
    if (gpu) {
        SDL_SetRenderTarget(_sdl, layers->content);
        SDL_RenderSetClipRect(_sdl, &local);
        // The stencil's alpha is now 0 or full, so copying it over the content either keeps a
        // pixel whole or clears it.
        SDL_SetTextureBlendMode(layers->stencil, clip->isInverted() ? kClearWhereStencil : kKeepWhereStencil);
        SDL_RenderCopy(_sdl, layers->stencil, &local, &local);
        // Blending onto a clear layer left the content's colours multiplied by their alpha. The
        // usual mode would multiply them again, and white at half alpha would add a quarter of its
        // brightness instead of half.
        SDL_SetTextureBlendMode(layers->content, kPremultipliedBlend);
    } else {
        const bool inverted = clip->isInverted();
        const std::size_t count = static_cast<std::size_t>(region.w) * static_cast<std::size_t>(region.h);
        for (std::size_t i = 0; i < count; ++i) {
            Uint32& pixel = layers->contentPixels[i];
            Uint32 alpha = pixel >> 24;
            // Such a pixel is invisible anyway, and going on would divide by zero below.
            if (alpha == 0) continue;
            // The comparison with `inverted` turns the test round: with threshold 0, a stencil
            // alpha of 10 shows the pixel normally and hides it when inverted.
            bool shown = ((layers->stencilPixels[i] >> 24) > threshold) != inverted;
            if (!shown) {
                pixel = 0;
                continue;
            }
            // Blending onto a clear layer left the colour multiplied by its alpha: undo that.
            auto channel = [&](int bits) { return std::min<Uint32>(255, ((pixel >> bits) & 0xFF) * 255 / alpha); };
            // White at alpha 128 comes back as 128 in each channel, and 128 * 255 / 128 restores
            // 255.
            pixel = (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
        SDL_UpdateTexture(layers->result, &local, layers->contentPixels.data(), pitch);
        result = layers->result;
    }
    // The target goes first, since changing it changes the clip rectangle too; set earlier, the
    // saved clip would be lost.
    SDL_SetRenderTarget(_sdl, target);
    SDL_RenderSetClipRect(_sdl, hadClip ? &savedClip : nullptr);
    SDL_RenderCopy(_sdl, result, &local, &region);
}

void Renderer::drawSelf(axle::Node* node, const AffineTransform& toPixels) {
    // Remembered so that texture() can name the node in its warnings.
    _drawing = node;
    const axle::Size& size = node->getContentSize();
    const std::uint8_t opacity = node->getDisplayedOpacity();
    const SDL_Color tint = withAlpha(node->getDisplayedColor(), opacity);
    // In a stencil where each pixel counts, alpha must not matter, so the whole box is painted
    // opaque. stencilShape() treats these same three types as full boxes in that case.
    if (_solidStencil && size.width > 0 && size.height > 0 &&
        (dynamic_cast<axle::Sprite*>(node) || dynamic_cast<axle::ImageView*>(node) ||
         dynamic_cast<axle::ColorLayer*>(node))) {
        fillQuad(toPixels, Rect(Vec2::zero(), size), SDL_Color{255, 255, 255, 255});
        return;
    }
    if (auto* layer = dynamic_cast<axle::ColorLayer*>(node)) {
        const axle::Color4B& fill = layer->getFillColor();
        const axle::Color3B& shade = node->getDisplayedColor();
        // The channels are multiplied as bytes: a fill of 200 under a shade of 128 gives 200 * 128
        // / 255 = 100.
        fillQuad(toPixels, Rect(Vec2::zero(), size),
                 SDL_Color{static_cast<Uint8>(fill.r * shade.r / 255), static_cast<Uint8>(fill.g * shade.g / 255),
                           static_cast<Uint8>(fill.b * shade.b / 255), static_cast<Uint8>(fill.a * opacity / 255)});
    } else if (auto* sprite = dynamic_cast<axle::Sprite*>(node)) {
        drawPicture(toPixels, size, sprite->getTexture(), tint, sprite->isFlippedX(), sprite->isFlippedY());
    } else if (auto* image = dynamic_cast<axle::ImageView*>(node)) {
        drawPicture(toPixels, size, image->getTexture(), tint);
    } else if (auto* button = dynamic_cast<axle::Button*>(node)) {
        drawPicture(toPixels, size, button->getDisplayedTexture(), tint);
        if (!button->getTitleText().empty()) {
            drawString(toPixels, Rect(Vec2::zero(), size), button->getTitleText(), button->getTitleFontSize(),
                       withAlpha(button->getTitleColor(), opacity));
        }
    } else if (auto* box = dynamic_cast<axle::CheckBox*>(node)) {
        drawPicture(toPixels, size, box->getBoxTexture(), tint);
        if (box->isSelected()) drawPicture(toPixels, size, box->getMarkTexture(), tint);
    } else if (auto* text = dynamic_cast<axle::Text*>(node)) {
        std::string font = _resolve ? _resolve(text->getFontName()) : std::string();
        // The final false turns shrinking off: a text keeps its font size even where it is wider
        // than its node's box.
        drawString(toPixels, Rect(Vec2::zero(), size), text->getString(), text->getFontSize(), tint, font, false);
    } else if (auto* panel = dynamic_cast<axle::Layout*>(node)) {
        axle::Color4B fill = panel->getBackgroundColor();
        fillQuad(toPixels, Rect(Vec2::zero(), size),
                 SDL_Color{fill.r, fill.g, fill.b, static_cast<Uint8>(fill.a * opacity / 255)});
        drawNineSlices(toPixels, size, panel->getBackgroundImage(), panel->getBackgroundCapInsets(), tint);
    } else if (auto* particles = dynamic_cast<axle::ParticleSystem*>(node)) {
        drawParticles(particles, opacity);
    }
}

void Renderer::drawPicture(const AffineTransform& toPixels, const axle::Size& size, axle::Texture* picture,
                           SDL_Color tint, bool flipX, bool flipY) {
    if (!picture || size.width <= 0 || size.height <= 0) return;
    const Texture& loaded = texture(picture->getFullPath());
    // The placeholder is labelled from the picture's path, so a gap in the content can be seen and
    // named on screen.
    if (!loaded.texture) {
        drawPlaceholder(toPixels, size, picture->getPath(), tint.a);
        return;
    }
    SDL_FRect uv{0, 0, 1, 1};
    if (flipX) uv = {1, uv.y, -1, uv.h};
    if (flipY) uv = {uv.x, 1, uv.w, -1};
    drawTexture(toPixels, Rect(Vec2::zero(), size), loaded.texture, uv, tint);
}

// Draws a panel's background as a 3 by 3 grid: the corners keep their shape, the edges stretch
// along one axis and the middle along both. Unlike drawPicture(), it draws nothing when the
// picture cannot be loaded, and the panel's fill colour stays visible.
void Renderer::drawNineSlices(const AffineTransform& toPixels, const axle::Size& size, axle::Texture* picture,
                              const axle::Size& insets, SDL_Color tint) {
    if (!picture || size.width <= 0 || size.height <= 0 || tint.a == 0) return;
    const Texture& loaded = texture(picture->getFullPath());
    const axle::Size& source = picture->getSize();
    if (!loaded.texture || source.width <= 0 || source.height <= 0) return;
    // Corners keep their size unless the panel is too small for two of them.
    const float cornerX = std::min({insets.width, source.width / 2, size.width / 2});
    // With an inset of 20, a picture 100 high and a panel 30 high, this is min(20, 50, 15) = 15:
    // the corners meet and the middle row has no height.
    const float cornerY = std::min({insets.height, source.height / 2, size.height / 2});
    // Panels are not rotated, so the slices are copied as whole-pixel rectangles that meet
    // exactly; rounded separately they leave seams.
    int px[4], py[4];
    const float xs[] = {0, cornerX, size.width - cornerX, size.width};
    const float ys[] = {0, cornerY, size.height - cornerY, size.height};
    for (int i = 0; i < 4; ++i) {
        px[i] = static_cast<int>(std::lround(toPoint(toPixels, Vec2(xs[i], 0)).x));
        py[i] = static_cast<int>(std::lround(toPoint(toPixels, Vec2(0, ys[i])).y));
    }
    int texW = 0, texH = 0;
    SDL_QueryTexture(loaded.texture, nullptr, nullptr, &texW, &texH);
    // Insets are in the picture's own size, which may differ from the texture's: 20 of 100 on a
    // texture 200 wide gives 40.
    const int cx = static_cast<int>(std::lround(cornerX / source.width * static_cast<float>(texW)));
    const int cy = static_cast<int>(std::lround(cornerY / source.height * static_cast<float>(texH)));
    const int sx[] = {0, cx, texW - cx, texW};
    const int sy[] = {texH, texH - cy, cy, 0};  // picture rows for the box's bottom-up edges
    SDL_SetTextureColorMod(loaded.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(loaded.texture, tint.a);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Row 0 is the bottom of the panel. sy falls as the row grows, so sy[row + 1] is the
            // upper edge of the strip in the picture: row 0 takes the rows from texH - cy to texH.
            SDL_Rect src{sx[column], sy[row + 1], sx[column + 1] - sx[column], sy[row] - sy[row + 1]};
            // Pixel y runs the other way from design y, so the later edge is the smaller number;
            // min and abs give an upright rectangle. Slices without an area are left out below.
            SDL_Rect dst{std::min(px[column], px[column + 1]), std::min(py[row], py[row + 1]),
                         std::abs(px[column + 1] - px[column]), std::abs(py[row + 1] - py[row])};
            if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) SDL_RenderCopy(_sdl, loaded.texture, &src, &dst);
        }
    // The tint is stored in the texture, which the cache shares between nodes, so it is set back
    // to neutral.
    SDL_SetTextureColorMod(loaded.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(loaded.texture, 255);
}

void Renderer::drawParticles(axle::ParticleSystem* particles, std::uint8_t opacity) {
    if (particles->getParticleCount() == 0) return;
    SDL_Texture* image = nullptr;
    if (axle::Texture* t = particles->getTexture()) image = texture(t->getFullPath()).texture;
    if (!image) {
        // Made when first needed, then shared by the particle systems without a usable picture
        // until the destructor frees it.
        if (!_dot) _dot = makeDot(_sdl);
        image = _dot;
    }
    // Particles are in world points: only the screen mapping applies.
    particles->getParticleLooks(_particleLooks);
    for (const axle::ParticleSystem::ParticleLook& p : _particleLooks) {
        if (p.size <= 0) continue;
        float half = p.size / 2;
        SDL_Color tint{p.color.r, p.color.g, p.color.b, static_cast<Uint8>(p.color.a * opacity / 255)};
        // The position is the particle's centre, hence the half size taken off on both axes.
        drawTexture(_toPixels, Rect(p.worldPosition.x - half, p.worldPosition.y - half, 2 * half, 2 * half), image,
                    SDL_FRect{0, 0, 1, 1}, tint);
    }
}

void Renderer::drawPhysics(axle::Scene* scene) {
    auto* world = scene->findSystem<axle::PhysicsWorld>();
    if (!world) return;
    // Read with the mask the outlines option asks for: the world's own stays as the game set it.
    const int mask = _physicsOutlines ? axle::PhysicsWorld::kDebugDrawAll : world->getDebugDrawMask();
    if (mask == axle::PhysicsWorld::kDebugDrawNone) return;
    axle::PhysicsWorld::DebugDraw debug = world->getDebugDrawData(mask);
    auto polyline = [&](const std::vector<Vec2>& points, bool closed, SDL_Color colour) {
        std::vector<SDL_FPoint> line;
        for (const Vec2& p : points) line.push_back(toPoint(_toPixels, p));
        // SDL joins the points in order and leaves the line open, so the first point is repeated
        // to close it.
        if (closed && !line.empty()) line.push_back(line.front());
        SDL_SetRenderDrawColor(_sdl, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderDrawLinesF(_sdl, line.data(), static_cast<int>(line.size()));
    };
    const SDL_Color shape{80, 255, 120, 255}, joint{90, 180, 255, 255}, contact{255, 70, 70, 255};
    for (const auto& polygon : debug.polygons) polyline(polygon, true, shape);
    for (const auto& circle : debug.circles) {
        std::vector<Vec2> ring;
        constexpr int kSides = 24;
        for (int i = 0; i < kSides; ++i) {
            // Starts at the circle's own angle, so the line drawn from the centre to the first
            // point shows how far it has turned.
            float a = circle.angle + 2 * axle::kPi * static_cast<float>(i) / kSides;
            ring.emplace_back(circle.center.x + circle.radius * std::cos(a),
                              circle.center.y + circle.radius * std::sin(a));
        }
        polyline(ring, true, shape);
        polyline({circle.center, ring.front()}, false, shape);
    }
    for (const auto& segment : debug.segments) polyline({segment.a, segment.b}, false, shape);
    for (const auto& line : debug.jointLines) polyline({line.a, line.b}, false, joint);
    auto mark = [&](const std::vector<Vec2>& points, SDL_Color colour) {
        SDL_SetRenderDrawColor(_sdl, colour.r, colour.g, colour.b, colour.a);
        for (const Vec2& p : points) {
            SDL_FPoint q = toPoint(_toPixels, p);
            // A mark is 5 by 5 pixels whatever the view's scale, so points stay visible in small
            // windows.
            SDL_FRect r{q.x - 2, q.y - 2, 5, 5};
            SDL_RenderFillRectF(_sdl, &r);
        }
    };
    mark(debug.jointPoints, joint);
    mark(debug.contactPoints, contact);
}

// Splits the box along one diagonal into two triangles and maps each corner by itself, so a turned
// box is filled exactly and not by its upright cover.
void Renderer::fillQuad(const AffineTransform& toPixels, const Rect& box, SDL_Color color) {
    if (color.a == 0) return;
    SDL_Vertex v[4];
    const Vec2 corners[4] = {
        box.origin, {box.getMaxX(), box.getMinY()}, {box.getMaxX(), box.getMaxY()}, {box.getMinX(), box.getMaxY()}};
    for (int i = 0; i < 4; ++i) v[i] = {toPoint(toPixels, corners[i]), color, {0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_sdl, nullptr, v, 4, indices, 6);
}

void Renderer::drawTexture(const AffineTransform& toPixels, const Rect& box, SDL_Texture* texture, const SDL_FRect& uv,
                           SDL_Color tint) {
    if (tint.a == 0) return;
    // The software renderer's textured triangles tear and can crash on large quads, so a picture
    // goes through the copy path: a rotated, possibly flipped rectangle. Node transforms carry no
    // skew, so the quad is always such a rectangle.
    SDL_FPoint origin = toPoint(toPixels, box.origin);
    SDL_FPoint xEdge = toPoint(toPixels, Vec2(box.getMaxX(), box.getMinY()));
    SDL_FPoint yEdge = toPoint(toPixels, Vec2(box.getMinX(), box.getMaxY()));
    // u and v are the box's bottom and left edges in pixels. A 100 by 50 box at scale 2, not
    // turned, has u = (200, 0) and v = (0, -100); their lengths are the drawn size.
    float ux = xEdge.x - origin.x, uy = xEdge.y - origin.y;
    float vx = yEdge.x - origin.x, vy = yEdge.y - origin.y;
    float width = std::sqrt(ux * ux + uy * uy), height = std::sqrt(vx * vx + vy * vy);
    if (width < 0.01f || height < 0.01f) return;
    int texW = 0, texH = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    SDL_Rect src{static_cast<int>(std::lround(uv.x * static_cast<float>(texW))),
                 static_cast<int>(std::lround(uv.y * static_cast<float>(texH))),
                 std::max(1, static_cast<int>(std::lround(uv.w * static_cast<float>(texW)))),
                 std::max(1, static_cast<int>(std::lround(uv.h * static_cast<float>(texH))))};
    // Screen space is y-down: the node's +y edge points up on screen unless the transform mirrors it.
    bool mirrored = ux * vy - uy * vx > 0;
    // For that upright box the cross product is 200 * -100, below 0, so it is not mirrored. Since
    // y points down, atan2() gives the clockwise angle that SDL expects. A node scaled by -1 in x
    // gets an angle of 180 and is mirrored: a half turn and a vertical flip together make the
    // horizontal mirror image.
    float angle = axle::radiansToDegrees(std::atan2(uy, ux));
    // origin + u + v is the opposite corner, so half of that way is the centre. SDL turns the
    // rectangle about its centre when given no pivot, so `dst` is the box as it would lie unturned
    // around that point.
    SDL_FPoint centre{origin.x + (ux + vx) / 2, origin.y + (uy + vy) / 2};
    SDL_FRect dst{centre.x - width / 2, centre.y - height / 2, width, height};
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyExF(_sdl, texture, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void Renderer::drawPlaceholder(const AffineTransform& toPixels, const axle::Size& size, const std::string& name,
                               std::uint8_t opacity) {
    if (opacity == 0 || size.width <= 0 || size.height <= 0) return;
    // The hue comes from the name, so a missing picture has the same colour wherever and whenever
    // it appears.
    float hue = static_cast<float>(nameHash(name) % 360);
    std::vector<Vec2> outline = roundedOutline(size);
    std::vector<SDL_Vertex> v;
    std::vector<int> indices;
    SDL_Color fill = fromHsv(hue, 0.45f, 0.95f, opacity);
    // The shape is a fan of triangles: vertex 0 is the centre and the outline follows from 1 to n.
    v.push_back({toPoint(toPixels, Vec2(size.width / 2, size.height / 2)), fill, {0, 0}});
    for (const Vec2& p : outline) v.push_back({toPoint(toPixels, p), fill, {0, 0}});
    const int n = static_cast<int>(outline.size());
    // The modulo closes the fan: with n = 28, the last triangle is 0, 28, 1.
    for (int i = 0; i < n; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    SDL_RenderGeometry(_sdl, nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));

    SDL_Color edge = fromHsv(hue, 0.7f, 0.55f, opacity);
    std::vector<SDL_FPoint> line;
    // Runs one step past the end, where (n + 1 - 1) % n + 1 = 1 repeats the first point and closes
    // the edge.
    for (int i = 1; i <= n + 1; ++i) line.push_back(v[static_cast<std::size_t>((i - 1) % n + 1)].position);
    SDL_SetRenderDrawColor(_sdl, edge.r, edge.g, edge.b, edge.a);
    SDL_RenderDrawLinesF(_sdl, line.data(), static_cast<int>(line.size()));

    // The label takes 22% of the shorter side within 8 to 36 points: a 100 by 60 box gets 13.2.
    float points = std::clamp(std::min(size.width, size.height) * 0.22f, 8.0f, 36.0f);
    drawString(toPixels, Rect(Vec2::zero(), size), labelOf(name), points, edge);
}

void Renderer::drawString(const AffineTransform& toPixels, const Rect& box, const std::string& text, float points,
                          SDL_Color color, const std::string& fontFile, bool shrinkToFit) {
    // The text is rendered at its size on the output and then placed by its size in design points,
    // so letters stay sharp on dense displays. 20 points at scale 1.5 are rendered at 30 pixels,
    // and a result 90 pixels wide takes 60 points.
    int pixelSize = static_cast<int>(std::lround(points * _scale));
    FontCache::Rendered r = _fonts.render(_sdl, text, pixelSize, fontFile);
    // The divisions below need a positive scale.
    if (!r.texture || _scale <= 0) return;
    float w = static_cast<float>(r.width) / _scale;
    float h = static_cast<float>(r.height) / _scale;
    // Too wide for a box that has a width: shrink to fit rather than spill.
    if (shrinkToFit && box.size.width > 0 && w > box.size.width * 0.92f) {
        // Shrinking scales the finished texture and renders nothing anew: a title 115 wide in a
        // box of 100 gets 92 / 115 = 0.8, in height as well.
        float fit = box.size.width * 0.92f / w;
        w *= fit;
        h *= fit;
    }
    Rect at(box.getMidX() - w / 2, box.getMidY() - h / 2, w, h);
    drawTexture(toPixels, at, r.texture, SDL_FRect{0, 0, 1, 1}, color);
}

void Renderer::releasePicturesUndrawnSince(std::uint64_t frame) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A picture drawn in that very frame stays. Whatever goes is loaded again when next asked
        // for, and a failed one is then tried, and warned about, afresh.
        if (it->second.drawnAt >= frame) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = _textures.erase(it);
    }
}

const Renderer::Texture& Renderer::texture(const std::string& path) {
    auto it = _textures.find(path);
    if (it != _textures.end()) {
        // This stamp is what releasePicturesUndrawnSince() goes by, so each use has to pass
        // through here.
        it->second.drawnAt = _frame;
        return it->second;
    }
    Texture t;
    t.drawnAt = _frame;
    std::string file = _resolve ? _resolve(path) : path;
    // Said once per picture, as its cache entry stays; the engine has named what it could not find.
    const std::string wantedBy = " (wanted by node \"" + (_drawing ? _drawing->getName() : std::string()) + "\")";
    // An empty path is left without a warning. A picture rejected by its header is not reported
    // here either; the branch is simply not taken.
    if (_image && file.empty() && !path.empty()) {
        axle::log::write(axle::LogPriority::Warn, axle::log::kDefaultTag, "picture not found: " + path + wantedBy);
    } else if (_image && !file.empty() && axle::pictureProblem(path, axle::readPictureHeader(file)).empty()) {
        // Decoded only once the header has shown a size within bounds: a crafted one cannot take the memory.
        if (SDL_Surface* surface = IMG_Load(file.c_str())) {
            // This may fail although decoding worked. The entry then has a size but no texture, so
            // callers must test the texture.
            t.texture = SDL_CreateTextureFromSurface(_sdl, surface);
            t.width = surface->w;
            t.height = surface->h;
            if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(surface);
        } else {
            axle::log::write(axle::LogPriority::Warn, axle::log::kDefaultTag,
                             "picture corrupt: " + path + " (" + IMG_GetError() + ")" + wantedBy);
        }
    }
    // Stored after a failure too, so a missing picture costs one lookup and not one per frame.
    return _textures.emplace(path, t).first->second;
}

// Reads back what the current target holds, so it belongs after draw() and, in a window, before
// the frame is presented: SDL does not promise the contents after that.
bool Renderer::savePng(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    // The && skips writing when reading failed, so the error text belongs to the step that went
    // wrong.
    bool ok = SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0 &&
              IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = "cannot write screenshot '" + path + "': " + SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace vroomly::player
