#pragma once
// Draws the running scene's node tree with an SDL renderer: colour layers,
// sprites, images and widgets (textures from the content; a missing one becomes
// a placeholder in a colour of its name, labelled with it), texts, particles,
// clipping (a stencil of rectangles by the clip rectangle, any other by masking
// layers the size of what is clipped; panels clipped to their box), opacity
// and every transform (rotation, scale, skew) through the nodes' world
// transforms. Node kinds the renderer does not know are not drawn, but their
// children are.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FontCache.h"
#include "Viewport.h"
#include "axle/base/Geometry.h"
#include "axle/ui/ParticleSystem.h"

namespace axle {
class ClippingNode;
class Node;
class Scene;
class Texture;
}  // namespace axle

namespace vroomly::player {

class Renderer {
public:
    // Maps a path asked for by the game to a file on disk (or "" when there is none).
    using Resolver = std::function<std::string(const std::string&)>;

    // Draws through `sdl`, which the caller owns and keeps alive longer than this.
    Renderer(SDL_Renderer* sdl, Resolver resolve);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the output and draws the scene (null: just clears). Pictures stay loaded while they
    // are drawn; those the scene before drew and this one has not are let go at the first draw
    // kSettleFrames engine frames after the scene changed, so a long session holds only what the
    // running level shows.
    void draw(axle::Scene* scene);
    static constexpr std::uint64_t kSettleFrames = 120;
    // On: every physics world's shapes, joints and contacts are outlined, whatever the world asks.
    void setPhysicsOutlines(bool on) { _physicsOutlines = on; }
    // Pictures loaded now.
    std::size_t loadedPictures() const { return _textures.size(); }
    // The last drawn output as a PNG file; false with `error` set on failure.
    bool savePng(const std::string& path, std::string& error);
    Viewport viewport() const;

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        std::uint64_t drawnAt = 0;  // the engine frame it was last drawn in
        int width = 0, height = 0;
    };
    // Off-screen layers of one clipping depth, as large as the largest region clipped at that depth
    // so far: what the children draw, the stencil, and (masked on the CPU) the result.
    struct ClipLayers {
        SDL_Texture* content = nullptr;
        SDL_Texture* stencil = nullptr;
        SDL_Texture* result = nullptr;
        int width = 0, height = 0;
        std::vector<Uint32> contentPixels, stencilPixels;
    };
    // What a stencil draws: nothing, one upright rectangle (in output pixels), or anything else.
    enum class StencilShape { kNothing, kRectangle, kOther };

    void visit(axle::Node* node, const axle::AffineTransform& toPixels);
    void visitChildren(axle::Node* node, const axle::AffineTransform& toPixels, bool drawSelf);
    void visitClipped(axle::ClippingNode* clip, const axle::AffineTransform& toPixels);
    void drawSelf(axle::Node* node, const axle::AffineTransform& toPixels);
    // A picture filling the node's box; a missing file is drawn as a placeholder.
    void drawPicture(const axle::AffineTransform& toPixels, const axle::Size& size, axle::Texture* picture,
                     SDL_Color tint, bool flipX = false, bool flipY = false);
    void drawParticles(axle::ParticleSystem* particles, std::uint8_t opacity);
    void drawPhysics(axle::Scene* scene);
    void visitMasked(axle::ClippingNode* clip, const axle::AffineTransform& toPixels, const SDL_Rect& region);
    StencilShape stencilShape(axle::ClippingNode* clip, const axle::AffineTransform& toPixels, SDL_Rect& rectangle);
    ClipLayers* clipLayers(std::size_t depth, int width, int height);
    void fillQuad(const axle::AffineTransform& toPixels, const axle::Rect& box, SDL_Color color);
    // The picture over `size` in nine slices: the corners, `insets` wide and high, keep their size.
    void drawNineSlices(const axle::AffineTransform& toPixels, const axle::Size& size, axle::Texture* picture,
                        const axle::Size& insets, SDL_Color tint);
    void drawTexture(const axle::AffineTransform& toPixels, const axle::Rect& box, SDL_Texture* texture,
                     const SDL_FRect& uv, SDL_Color tint);
    void drawPlaceholder(const axle::AffineTransform& toPixels, const axle::Size& size, const std::string& name,
                         std::uint8_t opacity);
    // Draws a string centred in `box` (node space), `points` being the font size;
    // labels shrink to fit a box narrower than they are.
    void drawString(const axle::AffineTransform& toPixels, const axle::Rect& box, const std::string& text, float points,
                    SDL_Color color, const std::string& fontFile = {}, bool shrinkToFit = true);
    const Texture& texture(const std::string& path);
    void releasePicturesUndrawnSince(std::uint64_t frame);

    SDL_Renderer* _sdl;
    Resolver _resolve;
    FontCache _fonts;
    std::map<std::string, Texture> _textures;
    std::uint64_t _frame = 0;              // the engine frame being drawn
    const axle::Node* _drawing = nullptr;  // the node being drawn, named when its picture fails
    const axle::Scene* _scene = nullptr;   // the scene drawn last, and the frame it came in
    std::uint64_t _sceneSince = 0;
    bool _settled = false;
    std::vector<ClipLayers> _clipLayers;
    std::size_t _clipDepth = 0;
    SDL_Texture* _dot = nullptr;                                     // a soft round particle
    std::vector<axle::ParticleSystem::ParticleLook> _particleLooks;  // reused by every particle system drawn
    axle::AffineTransform _toPixels;
    float _scale = 1;
    bool _image = false;
    // Drawing a stencil whose every pixel counts: pictures fill their whole box.
    bool _solidStencil = false;
    // Whether the renderer blends with custom modes (masks on the GPU); unknown until a layer is made.
    std::optional<bool> _gpuMasks;
    bool _physicsOutlines = false;
};

}  // namespace vroomly::player
