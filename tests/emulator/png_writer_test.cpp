// The PNG writer of the builds without libpng, read back by libpng where the build has it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/emulator/render.h"

#if !defined(_WIN32)
#include <png.h>

namespace kolvex::emulator {
namespace {

TEST(EncodePng, ReadsBackPixelForPixel) {
  // One pixel; a face-sized picture, whose rows span several stored blocks; a row of one size
  // that ends a block exactly.
  const struct { int width, height; } cases[] = {{1, 1}, {315, 379}, {16383, 1}};
  for (const auto& [width, height] : cases) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
      rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 1000);
    }
    const std::vector<std::uint8_t> png = encode_png(rgba, width, height);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, png.data(), png.size()), 0)
        << width << "x" << height << ": " << image.message;
    image.format = PNG_FORMAT_RGBA;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(width));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(height));
    std::vector<std::uint8_t> read(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr), 0)
        << width << "x" << height << ": " << image.message;
    EXPECT_EQ(read, rgba) << width << "x" << height;
  }
}

}  // namespace
}  // namespace kolvex::emulator
#endif
