// Compares the pixels of two PNG pictures: exit 0 when they are the same size and every pixel
// has the same colour and opacity, 1 when they differ (the first difference on stderr), 2 when
// one cannot be read.
//
//   kolvex-png-compare A.png B.png
#include <png.h>

#include <cstdio>
#include <vector>

namespace {

bool read_rgba(const char* file, png_image& image, std::vector<png_byte>& pixels) {
  image = {};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file) == 0) {
    std::fprintf(stderr, "%s: %s\n", file, image.message);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "%s: %s\n", file, image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kolvex-png-compare A.png B.png\n");
    return 2;
  }
  png_image a;
  png_image b;
  std::vector<png_byte> a_pixels;
  std::vector<png_byte> b_pixels;
  if (!read_rgba(argv[1], a, a_pixels) || !read_rgba(argv[2], b, b_pixels)) {
    return 2;
  }
  if (a.width != b.width || a.height != b.height) {
    std::fprintf(stderr, "%s is %ux%u, %s is %ux%u\n", argv[1], a.width, a.height, argv[2], b.width,
                 b.height);
    return 1;
  }
  for (std::size_t i = 0; i < a_pixels.size(); i += 4) {
    for (std::size_t c = 0; c < 4; ++c) {
      if (a_pixels[i + c] != b_pixels[i + c]) {
        const std::size_t pixel = i / 4;
        std::fprintf(stderr, "%s and %s differ first at pixel %zu, %zu\n", argv[1], argv[2],
                     pixel % a.width, pixel / a.width);
        return 1;
      }
    }
  }
  return 0;
}
