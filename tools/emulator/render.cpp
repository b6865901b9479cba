/*
 * Turns the face of the module a PanelHost drives into a PNG picture. FaceRenderer::compose walks
 * host.elements() in update order, placing children relative to the root. It draws string
 * elements' text with a PSF2 console font, and blits static-image and icon elements from 8-bit
 * palette BMPs named <id>.bmp, which are read once and cached by id. write_png then saves the RGBA
 * canvas, through libpng, or on Windows through the hand-built encoder in encode_png. Fonts are
 * only read outside Windows, so there compose fails at load_font, which rendering_available
 * reports up front.
 */
#include "tools/emulator/render.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#if !defined(_WIN32)
#include <png.h>
#include <zlib.h>
#endif

namespace kolvex::emulator {
namespace {

// Little-endian, as BMP and PSF2 headers store their fields: bytes 36 00 00 00 read as 54.
std::uint32_t read_u32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t read_u16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// A COLORREF (0x00bbggrr) as 0x00rrggbb.
std::uint32_t from_colorref(std::uint32_t colour) {
  // Swaps the red and blue bytes: 0x00332211 becomes 0x00112233.
  return (colour & 0xff) << 16 | (colour & 0xff00) | (colour >> 16 & 0xff);
}

#if !defined(_WIN32)
// Fills bytes with the whole file. gzread returns 0 at end of file and a negative value on error,
// so only a clean end counts as success.
bool read_gzip(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) {
  // gzread passes files that are not compressed through unchanged.
  gzFile in = gzopen(file.c_str(), "rb");
  if (in == nullptr) {
    return false;
  }
  bytes.clear();
  std::uint8_t chunk[16384];
  int got = 0;
  while ((got = gzread(in, chunk, sizeof chunk)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  const bool good = got == 0;
  gzclose(in);
  return good;
}
#endif

// Decodes one UTF-8 sequence at bytes[at], advancing at; 0xffffffff for a bad one.
[[maybe_unused]] std::uint32_t next_utf8(const std::vector<std::uint8_t>& bytes, std::size_t& at,
                                         std::size_t end) {
  // at always moves past the lead byte. A bad continuation byte is left unconsumed, so the
  // caller's next call starts at it. Example: c3 a9 gives extra 1 and code 0x03, then (0x03 << 6)
  // | 0x29 = 0xe9.
  const std::uint8_t lead = bytes[at++];
  int extra = 0;
  std::uint32_t code = 0;
  if (lead < 0x80) {
    return lead;
  } else if ((lead & 0xe0) == 0xc0) {
    extra = 1;
    code = lead & 0x1f;
  } else if ((lead & 0xf0) == 0xe0) {
    extra = 2;
    code = lead & 0x0f;
  } else if ((lead & 0xf8) == 0xf0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    return 0xffffffff;
  }
  for (int i = 0; i < extra; ++i) {
    if (at >= end || (bytes[at] & 0xc0) != 0x80) {
      return 0xffffffff;
    }
    code = code << 6 | (bytes[at++] & 0x3f);
  }
  return code;
}

// Bitwise reflected CRC-32 with polynomial 0xedb88320, as PNG chunks carry. 0u - (crc & 1) is all
// ones only when the low bit is set, so the polynomial is XORed in just then. A previous crc value
// may be passed to continue a running checksum.
std::uint32_t crc32(const std::uint8_t* bytes, std::size_t length, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

void put_u32_big_endian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

// A PNG chunk: the data length, then type and data, then a CRC that covers only type and data.
// That is why start is taken after the length is written.
void put_chunk(std::vector<std::uint8_t>& out, const char* type,
               const std::vector<std::uint8_t>& data) {
  put_u32_big_endian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put_u32_big_endian(out, crc32(&out[start], out.size() - start));
}

}  // namespace

// rgba must hold width * height * 4 bytes, row by row from the top; write_png checks this before
// calling.
std::vector<std::uint8_t> encode_png(const std::vector<std::uint8_t>& rgba, int width, int height) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  put_u32_big_endian(header, static_cast<std::uint32_t>(width));
  put_u32_big_endian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  put_chunk(png, "IHDR", header);

  // Every row behind filter byte 0, the whole in a zlib stream of stored blocks.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // Each row gets a leading filter byte 0 (None), so row + 1 bytes per row.
  std::vector<std::uint8_t> raw;
  raw.reserve((row + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto from = rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
    raw.insert(raw.end(), from, from + static_cast<std::ptrdiff_t>(row));
  }
  // zlib header for deflate; 0x7801 = 31 * 991, so the header's check bits hold.
  std::vector<std::uint8_t> zlib = {0x78, 0x01};
  constexpr std::size_t kBlock = 65535;
  // Stored blocks of at most 65535 bytes: a header byte (final bit only, type 00), then LEN and
  // its complement NLEN, little-endian, then the bytes themselves. The at == 0 test still emits
  // one final empty block for empty data. Example: 70000 raw bytes give a 65535-byte block and
  // then a final 4465-byte block.
  for (std::size_t at = 0; at < raw.size() || at == 0; at += kBlock) {
    const std::size_t length = std::min(kBlock, raw.size() - at);
    const bool last = at + length >= raw.size();
    zlib.push_back(last ? 1 : 0);
    zlib.push_back(static_cast<std::uint8_t>(length));
    zlib.push_back(static_cast<std::uint8_t>(length >> 8));
    zlib.push_back(static_cast<std::uint8_t>(~length));
    zlib.push_back(static_cast<std::uint8_t>(~length >> 8));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    if (last) {
      break;
    }
  }
  // The zlib trailer is the Adler-32 of the uncompressed data, written big-endian with the b sum
  // in the high half.
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  put_u32_big_endian(zlib, b << 16 | a);
  put_chunk(png, "IDAT", zlib);
  put_chunk(png, "IEND", {});
  return png;
}

bool write_png(const std::filesystem::path& png, const std::vector<std::uint8_t>& rgba, int width,
               int height, std::string& error) {
  // A zero or negative size, or a buffer of the wrong length, is refused before anything is
  // written.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "no picture to write into " + png.string();
    return false;
  }
#if defined(_WIN32)
  const std::vector<std::uint8_t> bytes = encode_png(rgba, width, height);
  std::ofstream out(png, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    error = "cannot write " + png.string();
    return false;
  }
  return true;
#else
  // libpng's simplified API. A row stride of 0 means tightly packed rows, and a 0 result means
  // failure, with image.message saying why.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, png.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
    error = "cannot write " + png.string() + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
#endif
}

bool rendering_available() {
#if defined(_WIN32)
  return false;
#else
  return true;
#endif
}

std::uint32_t PaletteBitmap::colour(int x, int y) const {
  // Pixels are row-major with width per row; x and y must lie inside the bitmap. An index past the
  // palette reads as black.
  const std::uint8_t index = pixels[static_cast<std::size_t>(y) * width + x];
  return index < palette.size() ? palette[index] : 0;
}

bool read_palette_bmp(const std::filesystem::path& file, PaletteBitmap& bitmap,
                      std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  // Set up front so each early return reports it; it is cleared only on success.
  error = file.string() + " is not an uncompressed 8-bit BMP";
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
    return false;
  }
  // BITMAPFILEHEADER and BITMAPINFOHEADER fields: pixel data offset, info header size, width,
  // signed height, bits per pixel, compression, and palette entries used.
  const std::uint32_t pixel_offset = read_u32(&bytes[10]);
  const std::uint32_t header_size = read_u32(&bytes[14]);
  const auto width = static_cast<std::int32_t>(read_u32(&bytes[18]));
  const auto signed_height = static_cast<std::int32_t>(read_u32(&bytes[22]));
  const std::uint16_t bits = read_u16(&bytes[28]);
  const std::uint32_t compression = read_u32(&bytes[30]);
  std::uint32_t colours = read_u32(&bytes[46]);
  if (bits != 8 || compression != 0 || width <= 0 || signed_height == 0 || width > 65536 ||
      signed_height > 65536 || signed_height < -65536 || header_size < 40) {
    return false;
  }
  const bool top_down = signed_height < 0;
  const int height = top_down ? -signed_height : signed_height;
  // A palette count of 0 (or out of range) means the full 256 entries of an 8-bit bitmap.
  if (colours == 0 || colours > 256) {
    colours = 256;
  }
  // The palette follows the 14-byte file header and the info header, whose size may exceed 40.
  const std::size_t palette_at = 14 + header_size;
  // Stored rows are padded to a multiple of 4 bytes: width 10 gives stride 12.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  if (palette_at + colours * 4 > bytes.size() ||
      pixel_offset + stride * static_cast<std::size_t>(height) > bytes.size()) {
    return false;
  }
  bitmap.width = width;
  bitmap.height = height;
  bitmap.palette.assign(colours, 0);
  for (std::uint32_t i = 0; i < colours; ++i) {
    const std::uint8_t* quad = &bytes[palette_at + i * 4];  // blue, green, red, reserved
    bitmap.palette[i] = static_cast<std::uint32_t>(quad[2]) << 16 |
                        static_cast<std::uint32_t>(quad[1]) << 8 | quad[0];
  }
  bitmap.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    // A positive height means rows are stored bottom-up, so output row 0 comes from the last
    // stored row.
    const int stored = top_down ? row : height - 1 - row;
    const std::uint8_t* from = &bytes[pixel_offset + stride * static_cast<std::size_t>(stored)];
    std::copy(from, from + width, bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(row) * width);
  }
  error.clear();
  return true;
}

bool BitmapFont::load(const std::filesystem::path& file, std::string& error) {
#if defined(_WIN32)
  error = "fonts are not read in this build: " + file.string();
  return false;
#else
  std::vector<std::uint8_t> bytes;
  if (!read_gzip(file, bytes)) {
    error = "cannot read font " + file.string();
    return false;
  }
  error = file.string() + " is not a PSF2 font";
  // The magic number is read little-endian, followed by header size, flags, glyph count, bytes per
  // glyph, height and width at offsets 8 to 28.
  if (bytes.size() < 32 || read_u32(&bytes[0]) != 0x864ab572u) {
    return false;
  }
  const std::uint32_t header_size = read_u32(&bytes[8]);
  const std::uint32_t flags = read_u32(&bytes[12]);
  const std::uint32_t count = read_u32(&bytes[16]);
  const std::uint32_t glyph_size = read_u32(&bytes[20]);
  const std::uint32_t height = read_u32(&bytes[24]);
  const std::uint32_t width = read_u32(&bytes[28]);
  // Each glyph row is whole bytes: width 16 and height 32 need 2 * 32 = 64 bytes per glyph. All
  // glyphs must fit inside the file.
  if (width == 0 || height == 0 || width > 64 || height > 128 || count > 65536 ||
      glyph_size != (width + 7) / 8 * height ||
      header_size + static_cast<std::size_t>(count) * glyph_size > bytes.size()) {
    return false;
  }
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  row_bytes_ = static_cast<int>((width + 7) / 8);
  // The optional Unicode table starts right after the last glyph bitmap.
  const std::size_t table_at = header_size + static_cast<std::size_t>(count) * glyph_size;
  glyphs_.assign(bytes.begin() + header_size,
                 bytes.begin() + static_cast<std::ptrdiff_t>(table_at));
  index_.clear();
  // Flag bit 0 marks a Unicode table. Without one, glyph n stands for code n, for at most the
  // first 256 glyphs.
  if ((flags & 1) != 0) {
    // Per glyph: UTF-8 code points, then sequences after 0xfe, ended by 0xff.
    std::size_t at = table_at;
    for (std::size_t glyph = 0; glyph < count && at < bytes.size(); ++glyph) {
      bool in_sequence = false;
      // Multi-code-point sequences after 0xfe are skipped, because lookups take one code point.
      // emplace keeps the first glyph seen for a duplicate code point. The ++at after the loop
      // steps over the 0xff terminator.
      while (at < bytes.size() && bytes[at] != 0xff) {
        if (bytes[at] == 0xfe) {
          in_sequence = true;
          ++at;
          continue;
        }
        const std::uint32_t code = next_utf8(bytes, at, bytes.size());
        if (!in_sequence && code != 0xffffffff) {
          index_.emplace(code, glyph);
        }
      }
      ++at;
    }
  } else {
    for (std::uint32_t glyph = 0; glyph < count && glyph < 256; ++glyph) {
      index_.emplace(glyph, glyph);
    }
  }
  error.clear();
  return true;
#endif
}

// A code point without a glyph falls back to '?', and reads blank if that is missing too. Bits run
// from the most significant one leftward: with width 16, x = 9 is in byte 1 of the row under mask
// 0x80 >> 1 = 0x40.
bool BitmapFont::pixel(std::uint32_t code_point, int x, int y) const {
  auto found = index_.find(code_point);
  if (found == index_.end()) {
    found = index_.find('?');
    if (found == index_.end()) {
      return false;
    }
  }
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return false;
  }
  const std::size_t at = found->second * static_cast<std::size_t>(row_bytes_ * height_) +
                         static_cast<std::size_t>(y * row_bytes_ + x / 8);
  return (glyphs_[at] & (0x80 >> (x % 8))) != 0;
}

// Returns the first candidate that exists, or an empty path when none does, which load_font turns
// into its error.
std::filesystem::path default_font_path() {
  static constexpr const char* kCandidates[] = {
      "/usr/share/consolefonts/Uni2-TerminusBold32x16.psf.gz",
      "/usr/share/consolefonts/Lat15-TerminusBold32x16.psf.gz",
      "/usr/share/consolefonts/Uni2-TerminusBold28x14.psf.gz",
  };
  for (const char* candidate : kCandidates) {
    std::error_code failed;
    if (std::filesystem::exists(candidate, failed)) {
      return candidate;
    }
  }
  return {};
}

// A successful load is cached by id; a failed one is not, so it is tried again on the next call.
const PaletteBitmap* FaceRenderer::bitmap(int id, std::string& error) {
  const auto found = bitmaps_.find(id);
  if (found != bitmaps_.end()) {
    return &found->second;
  }
  PaletteBitmap loaded;
  if (!read_palette_bmp(bitmap_folder_ / (std::to_string(id) + ".bmp"), loaded, error)) {
    return nullptr;
  }
  return &bitmaps_.emplace(id, std::move(loaded)).first->second;
}

namespace {

// The picture being composed, RGBA, and the host's ways of putting pixels into it.
struct Canvas {
  std::vector<std::uint8_t>& rgba;
  int width;
  int height;

  // Points outside the canvas are dropped. Every drawn pixel is opaque, while untouched pixels
  // keep the zero alpha compose fills in.
  void put(int x, int y, std::uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
      return;
    }
    std::uint8_t* at = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    at[0] = static_cast<std::uint8_t>(rgb >> 16);
    at[1] = static_cast<std::uint8_t>(rgb >> 8);
    at[2] = static_cast<std::uint8_t>(rgb);
    at[3] = 0xff;
  }

  // A bitmap at a point; with transparency its pure black is not drawn.
  void blit(const PaletteBitmap& picture, PIXPOINT at, bool transparent) {
    // Pure black includes indices beyond the palette, since colour returns 0 for those.
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const std::uint32_t rgb = picture.colour(x, y);
        if (!(transparent && rgb == 0)) {
          put(at.x + x, at.y + y, rgb);
        }
      }
    }
  }
};

// A string element's text in its box, as its flags and colours ask, clipped to the box.
void draw_string(Canvas& canvas, const BitmapFont& font, const ELEMENT_STRING& string, PIXPOINT at,
                 const std::string& text) {
  const int box_w = string.img_size.x;
  const int box_h = string.img_size.y;
  // Erasing fills the whole box with the background before any text is drawn.
  if ((string.header.image_flags & IMAGE_USE_ERASE) != 0) {
    for (int y = 0; y < box_h; ++y) {
      for (int x = 0; x < box_w; ++x) {
        canvas.put(at.x + x, at.y + y, from_colorref(string.bg_color));
      }
    }
  }
  // The font is monospaced. Example: a 100-wide box with 5 characters of width 16 centres the text
  // at at.x + 10. Text wider than the box gets a negative offset and is clipped by the box test
  // below.
  const int text_w = static_cast<int>(text.size()) * font.width();
  constexpr std::uint32_t kCentre = 0x1;
  constexpr std::uint32_t kVerticalCentre = 0x4;
  const int left = (string.draw_text_flags & kCentre) != 0 ? at.x + (box_w - text_w) / 2 : at.x;
  const int top =
      (string.draw_text_flags & kVerticalCentre) != 0 ? at.y + (box_h - font.height()) / 2 : at.y;
  const std::uint32_t ink = from_colorref(string.fg_color);
  for (std::size_t c = 0; c < text.size(); ++c) {
    // Element texts are 8-bit; each byte is taken as the Latin-1 character of that value.
    const std::uint32_t code = static_cast<unsigned char>(text[c]);
    for (int y = 0; y < font.height(); ++y) {
      for (int x = 0; x < font.width(); ++x) {
        const int px = left + static_cast<int>(c) * font.width() + x;
        const int py = top + y;
        if (px >= at.x && px < at.x + box_w && py >= at.y && py < at.y + box_h &&
            font.pixel(code, x, y)) {
          canvas.put(px, py, ink);
        }
      }
    }
  }
}

}  // namespace

// The font is kept after the first success; a failure is not kept, so each compose retries it.
bool FaceRenderer::load_font(std::string& error) {
  if (font_ != nullptr) {
    return true;
  }
  if (font_file_.empty()) {
    error = "no bold Terminus console font installed (Debian package console-setup-linux)";
    return false;
  }
  auto font = std::make_unique<BitmapFont>();
  if (!font->load(font_file_, error)) {
    return false;
  }
  font_ = std::move(font);
  return true;
}

bool FaceRenderer::compose(const emulator::PanelHost& host, std::vector<std::uint8_t>& rgba,
                           int& width, int& height, std::string& error) {
  if (!load_font(error)) {
    return false;
  }
  const std::vector<ELEMENT_HEADER*> elements = host.elements();
  if (elements.empty()) {
    error = "the module has no face";
    return false;
  }
  const ELEMENT_HEADER* root = elements.front();
  width = host.size_of(root).x;
  height = host.size_of(root).y;
  // The root's size from the host sets the canvas; zero, negative or more than 4096 pixels on a
  // side is refused.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
    error = "the face has no usable size";
    return false;
  }
  rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  Canvas canvas{rgba, width, height};

  // Children sit relative to the face; the host draws in element-list order.
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const ELEMENT_HEADER* element = elements[i];
    // The root sits at its own position and children are offset by it: root at (10, 5) and child
    // at (3, 4) draw at (13, 9).
    const PIXPOINT at = i == 0 ? element->position
                               : PIXPOINT{root->position.x + element->position.x,
                                          root->position.y + element->position.y};
    if (element->element_type == ELEMENT_TYPE_STRING) {
      draw_string(canvas, *font_, *reinterpret_cast<const ELEMENT_STRING*>(element), at,
                  i == 0 ? std::string() : host.text(i - 1));
      continue;
    }
    // Only static images and icons are drawn from bitmaps; other element types and negative
    // resource ids are skipped.
    if ((element->element_type != ELEMENT_TYPE_STATIC_IMAGE &&
         element->element_type != ELEMENT_TYPE_ICON) ||
        element->resource_id < 0) {
      continue;
    }
    int id = element->resource_id;
    if (element->element_type == ELEMENT_TYPE_ICON) {
      // An icon's frame n uses resource id + 3n: id 200 at frame 2 loads 206.bmp.
      id += 3 * (i == 0 ? 0 : host.frame_of(i - 1));
    }
    // One unreadable bitmap fails the whole picture, with read_palette_bmp's error.
    const PaletteBitmap* picture = bitmap(id, error);
    if (picture == nullptr) {
      return false;
    }
    canvas.blit(*picture, at, (element->image_flags & IMAGE_USE_TRANSPARENCY) != 0);
  }
  return true;
}

bool FaceRenderer::render(const emulator::PanelHost& host, const std::filesystem::path& png,
                          std::string& error) {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  // The file is only written when compose succeeds, and error then holds the message from
  // whichever step failed.
  return compose(host, rgba, width, height, error) && write_png(png, rgba, width, height, error);
}

}  // namespace kolvex::emulator
