/*
 * Reads and writes PNG files through libpng's simplified API, with pixels held as 8-bit RGBA, four
 * bytes each. The two readers differ only in where the header comes from: each zeroes a png_image,
 * starts the read and hands it to FinishRead, which checks the size before allocating and then
 * decodes. The writer checks its buffer first and repacks it when alpha is not wanted. Failures
 * come back as text, either libpng's message or one made here.
 */
#include "engine/render/Png.hpp"

#include <png.h>

#include <cstring>

#include <fmt/format.h>

namespace pc {

namespace {

// Reads an image whose header `img` has been read; frees it on every path.
PngRead FinishRead(png_image& img) {
  PngRead r;
  if (img.width == 0 || img.height == 0 || img.width > kMaxImageSide ||
      img.height > kMaxImageSide) {
    r.error = fmt::format("the image is {} x {} pixels; at most {} x {} are read", img.width,
                          img.height, kMaxImageSide, kMaxImageSide);
    png_image_free(&img);
    return r;
  }
  img.format = PNG_FORMAT_RGBA;
  Image out;
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  // PNG_IMAGE_SIZE works from width, height and format, so the format must be set first. With RGBA
  // a 100 x 50 image takes 100 * 50 * 4 = 20000 bytes.
  out.rgba.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    r.error = img.message;
    png_image_free(&img);
    return r;
  }
  // png_image_finish_read has already released libpng's state by now, so success needs no free.
  r.image = std::move(out);
  return r;
}

}  // namespace

PngRead ReadPng(const std::filesystem::path& file) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, file.c_str())) {
    PngRead r;
    r.error = img.message;
    png_image_free(&img);
    return r;
  }
  return FinishRead(img);
}

PngRead ReadPngFromMemory(std::string_view bytes) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    PngRead r;
    r.error = img.message;
    png_image_free(&img);
    return r;
  }
  return FinishRead(img);
}

std::string WritePng(const std::filesystem::path& file, const Image& image, bool withAlpha) {
  // libpng is given only a pointer, so a buffer shorter than the size implies would be read past
  // its end. The cast makes the product std::size_t, not int.
  if (image.empty() ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    return "the image is empty or incomplete";
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(image.width);
  img.height = static_cast<png_uint_32>(image.height);
  img.format = PNG_FORMAT_RGBA;
  const void* pixels = image.rgba.data();
  std::vector<uint8_t> rgb;
  if (!withAlpha) {
    img.format = PNG_FORMAT_RGB;
    rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    for (std::size_t i = 0, n = rgb.size() / 3; i < n; ++i)
      std::memcpy(&rgb[i * 3], &image.rgba[i * 4], 3);
    pixels = rgb.data();
  }
  if (!png_image_write_to_file(&img, file.c_str(), 0, pixels, 0, nullptr)) {
    std::string why = img.message;
    png_image_free(&img);
    return why.empty() ? "libpng could not write the file" : why;
  }
  return {};
}

}  // namespace pc
