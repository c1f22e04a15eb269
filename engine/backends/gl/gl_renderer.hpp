// gl_renderer.hpp: draws a DrawList with OpenGL ES 2.0 / WebGL 1, the one renderer of the
// desktop and web backends. Needs a current GL context for every call but the constructor.
// Serves: the desktop and web backends, their one renderer
// Limits: OpenGL ES 2.0 / WebGL 1 subset: one shader, no depth buffer, premultiplied alpha
// Depends on: a current GL context (made by the backend), TextureRegistry, FrameMesh, FontAtlas
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/backends/gl/font_atlas.hpp"
#include "engine/backends/gl/frame_mesh.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/texture_registry.hpp"

namespace engine {

class GlRenderer {
  public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shader, bakes and uploads the font. False (with a log line) on failure.
    bool Init();
    // Draws one frame into the current framebuffer of `framebuffer` pixels. Textures come
    // from TextureRegistry and are uploaded again only when their version changes.
    void Render(const DrawList& list, glm::ivec2 framebuffer);
    // The framebuffer's pixels, first row the top, opaque RGBA.
    Image ReadPixels(glm::ivec2 framebuffer) const;
    // Frees GL objects while the context is still current (the destructor cannot know).
    void Shutdown();

    const FontAtlas& Font() const { return font_; }
    int LastDrawCalls() const { return drawCalls_; }

  private:
    struct Texture {
        unsigned id = 0;
        int version = -1;
    };
    unsigned Resolve(const std::string& name);

    unsigned program_ = 0, buffer_ = 0, white_ = 0, fontTexture_ = 0;
    int attrPosition_ = -1, attrUv_ = -1, attrColor_ = -1, uniformTexture_ = -1;
    FontAtlas font_;
    FrameMesh mesh_;
    std::unordered_map<std::string, Texture> textures_;
    std::unordered_set<std::string> reportedMissing_;
    int drawCalls_ = 0;
};

}  // namespace engine
