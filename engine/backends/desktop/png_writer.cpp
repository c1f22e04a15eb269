// png_writer.cpp: screenshots as PNG through stb_image_write.
// Serves: DesktopPlatform::Screenshot
// Limits: opaque RGBA only
// Depends on: stb_image_write
#include <cstdio>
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

bool WritePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("screenshot: nothing to write to " + path);
        return false;
    }
    // Made in memory and written here, where every failed write is seen: stb's own file
    // writer ignores them, so a full disk passed for a written screenshot.
    std::string png;
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
    };
    FILE* file = nullptr;
    const bool ok = stbi_write_png_to_func(append, &png, image.width, image.height, 4,
                                           image.rgba.data(), image.width * 4) &&
                    (file = std::fopen(path.c_str(), "wb")) != nullptr &&
                    std::fwrite(png.data(), 1, png.size(), file) == png.size() &&
                    std::fflush(file) == 0;
    if (file && std::fclose(file) != 0) file = nullptr;
    if (!ok || !file) {
        Log::Error("screenshot: could not write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
