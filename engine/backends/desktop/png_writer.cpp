// png_writer.cpp: screenshots as PNG through stb_image_write.
// Serves: DesktopPlatform::Screenshot
// Limits: opaque RGBA only
// Depends on: stb_image_write
#include <string>

#include "engine/backends/desktop/desktop_platform.hpp"
#include "engine/core/log.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// Refuses an image whose buffer does not hold exactly width * height * 4 bytes, since the encoder
// reads that many without knowing the buffer's size. A 2 × 2 image needs 16.
bool WritePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("screenshot: nothing to write to " + path);
        return false;
    }
    // Rows are tightly packed, so the stride is width * 4 bytes, with the top row first.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        Log::Error("screenshot: could not write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
