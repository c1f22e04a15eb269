// gl_renderer.cpp: one shader (texture × premultiplied colour), one vertex buffer per frame,
// one draw call per run of items that share a texture.
// Serves: GlRenderer
// Limits: a texture is uploaded again only when its version changes; a missing one is logged
//   once
// Depends on: GLES2/gl2.h (GLESv2 or the browser's WebGL)
#include "engine/backends/gl/gl_renderer.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {

namespace {

// No #version line: GLSL ES 1.00 on GLES 2 and WebGL 1, GLSL 1.10 on a desktop GL 2.1
// context, where GL_ES is undefined and the precision line drops out.
const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// Both factors are premultiplied, so their product is too, as the blend function in Render
// expects. GLSL ES gives floats in a fragment shader no default precision, so without the
// precision line the shader would not compile there.
const char* kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vUv) * vColor;
}
)";

// Returns a shader the caller must delete, or 0 after logging the compiler's message and deleting
// the failed object.
GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: shader does not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// n & (n - 1) clears the lowest set bit, so only a power of two leaves 0: 8 & 7 is 0, while 12 &
// 11 is 8. The n > 0 test keeps out zero and negative sizes.
bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// The next mipmap level: each texel the rounded mean of a 2 × 2 block (a side of 1 stays 1).
// Made here rather than by glGenerateMipmap, which on software GL compiles blit shaders the
// first time and costs more than the whole picture took to draw.
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& src, int width, int height,
                                   int channels) {
    int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    // A side of 1 has no second texel to average with, so its step is 0 and the same texel is read
    // twice. A one-texel-wide column holding 10 and 11 gives (10 + 10 + 11 + 11 + 2) / 4 = 11.
    int dx = width > 1 ? channels : 0;
    size_t dy = height > 1 ? static_cast<size_t>(width) * channels : 0;
    std::vector<std::uint8_t> out(static_cast<size_t>(w) * h * channels);
    std::uint8_t* o = out.data();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = src.data() + static_cast<size_t>(2 * y) * width * channels;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row + static_cast<size_t>(2 * x) * channels;
            for (int k = 0; k < channels; ++k)
                *o++ = static_cast<std::uint8_t>(
                    (p[k] + p[k + dx] + p[k + dy] + p[k + dy + dx] + 2) / 4);
        }
    }
    return out;
}

// Returns a texture the caller owns and leaves it bound. The pixels come by value because each
// mipmap level replaces the one before it in the same vector.
GLuint NewTexture(int width, int height, GLenum format, std::vector<std::uint8_t> pixels,
                  bool mipmaps) {
    const int channels = format == GL_RGBA ? 4 : format == GL_LUMINANCE_ALPHA ? 2 : 1;
    // GLES 2 and WebGL 1 treat a texture with other side lengths as incomplete if its filter uses
    // mipmaps or its wrap mode repeats, and it then samples as black. Such sizes fall back to
    // plain linear filtering; the clamped edges below suit both cases.
    mipmaps = mipmaps && PowerOfTwo(width) && PowerOfTwo(height);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With GL's default alignment of 4, a two-channel row of odd width,
    // such as the 1 × 1 level's 2 bytes, would be taken as padded.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The chain must reach 1 × 1, or the mipmap filter would make the texture incomplete. An 8 × 2
    // image gets levels of 4 × 1, 2 × 1 and 1 × 1.
    for (int level = 1; mipmaps && (width > 1 || height > 1); ++level) {
        // Runs before width and height are halved, since HalfSize needs the size of the level it
        // reads.
        pixels = HalfSize(pixels, width, height, channels);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(format), width, height, 0, format,
                     GL_UNSIGNED_BYTE, pixels.data());
    }
    return id;
}

// Registered images are straight alpha; blending is premultiplied throughout.
std::vector<std::uint8_t> Premultiplied(const Image& image) {
    std::vector<std::uint8_t> out(image.rgba);
    for (size_t i = 0; i + 3 < out.size(); i += 4) {
        unsigned a = out[i + 3];
        // Only the three colour bytes change; alpha stays as it was. Adding 127 rounds to nearest:
        // colour 3 at alpha 128 gives (384 + 127) / 255 = 2, where plain division would give 1.
        for (int k = 0; k < 3; ++k)
            out[i + k] = static_cast<std::uint8_t>((out[i + k] * a + 127) / 255);
    }
    return out;
}

}  // namespace

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init() {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The linked program keeps what it needs; GL frees a shader flagged here once it is no longer
    // attached.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: shader does not link: ") + log);
        return false;
    }
    attrPosition_ = glGetAttribLocation(program_, "aPosition");
    attrUv_ = glGetAttribLocation(program_, "aUv");
    attrColor_ = glGetAttribLocation(program_, "aColor");
    uniformTexture_ = glGetUniformLocation(program_, "uTexture");
    glGenBuffers(1, &buffer_);

    // Sampling white leaves the vertex colour unchanged, so untextured shapes go through the same
    // shader as textured ones.
    white_ = NewTexture(1, 1, GL_RGBA, {255, 255, 255, 255}, false);

    // A failed bake does not fail Init: fontTexture_ stays 0 and Resolve gives the white texture
    // for text batches.
    if (font_.Bake()) {
        // Luminance and alpha both carry coverage: premultiplied white.
        std::vector<std::uint8_t> la(font_.Coverage().size() * 2);
        for (size_t i = 0; i < font_.Coverage().size(); ++i) {
            la[2 * i] = la[2 * i + 1] = font_.Coverage()[i];
        }
        fontTexture_ =
            NewTexture(font_.Width(), font_.Height(), GL_LUMINANCE_ALPHA, std::move(la), true);
    }
    return true;
}

void GlRenderer::Shutdown() {
    for (auto& [name, t] : textures_) glDeleteTextures(1, &t.id);
    textures_.clear();
    if (white_) glDeleteTextures(1, &white_);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (program_) glDeleteProgram(program_);
    // Zeroed names make a second Shutdown harmless and let Render stop after its clear.
    white_ = fontTexture_ = buffer_ = program_ = 0;
}

// Turns a batch's texture name into a GL texture, uploading on first use or after a version
// change. An upload changes the bound texture, so the caller binds the result afterwards.
unsigned GlRenderer::Resolve(const std::string& name) {
    if (name == kWhiteTexture) return white_;
    if (name == kFontTexture) return fontTexture_ ? fontTexture_ : white_;
    const Image* image = TextureRegistry::Find(name);
    if (!image) return white_;
    // A new entry starts with id 0 and version -1, so an image with any other version is uploaded
    // at once.
    Texture& t = textures_[name];
    if (t.version != image->version) {
        if (t.id) glDeleteTextures(1, &t.id);
        t.id = NewTexture(image->width, image->height, GL_RGBA, Premultiplied(*image), true);
        t.version = image->version;
    }
    return t.id;
}

void GlRenderer::Render(const DrawList& list, glm::ivec2 framebuffer) {
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    glm::vec4 clear = list.clearColor;
    // The clear colour is premultiplied like everything drawn over it: red 1 at alpha 0.5 is
    // stored as 0.5.
    glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    drawCalls_ = 0;
    if (!program_) return;

    mesh_.Build(list, framebuffer, &font_, [this](const std::string& name) {
        if (TextureRegistry::Find(name)) return true;
        // insert reports true only for a name not seen before, which keeps a missing texture from
        // logging every frame.
        if (reportedMissing_.insert(name).second) {
            Log::Warning("renderer: no texture named \"" + name + "\"; its sprites are skipped");
        }
        return false;
    });
    const auto& vertices = mesh_.Vertices();
    if (vertices.empty()) return;

    // Without depth testing, later triangles cover earlier ones, so the mesh's order decides what
    // is on top. With culling off, a triangle's winding does not matter.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source factor is ONE because the colour already carries its alpha; SRC_ALPHA would apply
    // it twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform1i(uniformTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    // Must be bound before the attribute pointers are set, as each one records the buffer bound at
    // that moment.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    auto attrib = [](int location, int size, size_t offset) {
        // GL reports -1 for an attribute the linked program does not use.
        if (location < 0) return;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(
            location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
            // GL takes a buffer offset as a pointer.
            reinterpret_cast<const void*>(offset));  // NOLINT(performance-no-int-to-ptr)
    };
    attrib(attrPosition_, 2, offsetof(Vertex, position));
    attrib(attrUv_, 2, offsetof(Vertex, uv));
    attrib(attrColor_, 4, offsetof(Vertex, color));

    // Batches are drawn in mesh order; regrouping them by texture would change what overlaps what.
    for (const Batch& b : mesh_.Batches()) {
        if (b.count == 0) continue;
        glBindTexture(GL_TEXTURE_2D, Resolve(b.texture));
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++drawCalls_;
    }
}

Image GlRenderer::ReadPixels(glm::ivec2 framebuffer) const {
    Image image;
    image.width = framebuffer.x;
    image.height = framebuffer.y;
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(framebuffer.x) * 4;
    std::vector<std::uint8_t> raw(static_cast<size_t>(row * framebuffer.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, framebuffer.x, framebuffer.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL reads bottom row first.
    image.rgba.resize(raw.size());
    for (int y = 0; y < framebuffer.y; ++y) {
        // Flips the rows: with a height of 3, output row 0 comes from raw row 2.
        std::copy_n(raw.begin() + (framebuffer.y - 1 - y) * row, row, image.rgba.begin() + y * row);
    }
    // The window is opaque whatever the framebuffer's alpha channel holds.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace engine
