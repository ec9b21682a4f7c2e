/*
 * Decodes picture files or encoded bytes with FreeImage into packed, red-first pixels, optionally
 * shrinks them, and makes a texture from them. Control runs from the load calls through decoding
 * and shrinkPixels to finishLoad, which uploads the pixels and may then free them. The steps share
 * the loaded flag: once it is set, further loads skip decoding and go straight to the texture
 * step. decodePixels can therefore run ahead on its own, and a later load call adds the texture.
 * When draw finds the texture no longer valid, it runs the load again instead of drawing.
 */
#include "kit/ofImage.h"

#include <FreeImage.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

#include "kit/ofUtils.h"

namespace {

void initFreeImage() {
    static std::once_flag once;
    // call_once lets images be constructed on several threads at once: one thread runs the
    // initialisation and the others wait until it is done.
    std::call_once(once, [] { FreeImage_Initialise(FALSE); });
}

// FreeImage guesses a type from the name with strtok, and the image loader's thread decodes beside
// the drawing thread: FreeImage reads one picture at a time.
std::mutex& freeImageReading() {
    static std::mutex reading;
    return reading;
}

// Looks for a dot only after the last slash, so dots in folder names do not count:
// "skins/v1.2/logo" becomes "skins/v1.2/logo.png", while "photo.jpg" stays as it is.
std::string withImageExtension(std::string name) {
    size_t slash = name.find_last_of('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (name.find('.', start) == std::string::npos) name += ".png";
    return name;
}

// Converts the bitmap into the pixel record and unloads it. Bitmaps of 8 bits with a palette and of
// depths other than 8, 24 and 32 become 24 bits; images that are not plain bitmaps (16 bits per
// channel, floating point) become 32 bits.
bool fillPixels(FIBITMAP* dib, ofPixels& pixels) {
    // dib is consumed on every path, so a caller must not use or unload it afterwards. A type that
    // the direct conversion refuses is first scaled to a standard bitmap and then converted.
    if (FreeImage_GetImageType(dib) != FIT_BITMAP) {
        FIBITMAP* converted = FreeImage_ConvertTo32Bits(dib);
        if (!converted) {
            if (FIBITMAP* standard = FreeImage_ConvertToStandardType(dib, TRUE)) {
                converted = FreeImage_ConvertTo32Bits(standard);
                FreeImage_Unload(standard);
            }
        }
        FreeImage_Unload(dib);
        dib = converted;
    } else {
        unsigned bpp = FreeImage_GetBPP(dib);
        bool palettised = FreeImage_GetColorType(dib) == FIC_PALETTE;
        // Palette indices are not intensities, so an 8-bit bitmap with a palette must be expanded,
        // while 8-bit grey passes through. A 1-bit or 16-bit bitmap meets the second condition.
        if ((bpp == 8 && palettised) || (bpp != 8 && bpp != 24 && bpp != 32)) {
            FIBITMAP* converted = FreeImage_ConvertTo24Bits(dib);
            FreeImage_Unload(dib);
            dib = converted;
        }
    }
    if (!dib) return false;

    const int w = static_cast<int>(FreeImage_GetWidth(dib));
    const int h = static_cast<int>(FreeImage_GetHeight(dib));
    const int bpp = static_cast<int>(FreeImage_GetBPP(dib));
    if (w <= 0 || h <= 0) {
        FreeImage_Unload(dib);
        return false;
    }
    pixels.allocate(w, h, bpp);
    // The pitch packs the rows without padding: 3 pixels of 24 bits take 9 bytes, where
    // FreeImage's own rows are padded to 12. The final TRUE puts the top row first, since
    // FreeImage stores the bottom row first.
    FreeImage_ConvertToRawBits(pixels.getPixels(), dib, w * (bpp / 8), bpp, FI_RGBA_RED_MASK,
                               FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    FreeImage_Unload(dib);
#if FI_RGBA_RED == 2
    // This build of FreeImage keeps blue first in memory; the record is red first.
    if (bpp >= 24) {
        unsigned char* p = pixels.getPixels();
        const size_t step = static_cast<size_t>(bpp / 8);
        for (size_t i = 0, n = pixels.size(); i + 2 < n; i += step) std::swap(p[i], p[i + 2]);
    }
#endif
    return true;
}

// Divides and rounds up, so a partly covered last pixel is kept: size 5 with s = 2 gives
// floor(2.5) = 2 plus 1 = 3, size 6 gives 3. The result is at least 1, because a bitmap cannot
// have a side of 0.
int shrunkSize(int size, double s) {
    double whole = std::floor(size / s);
    int result = static_cast<int>(whole) + (std::fmod(static_cast<double>(size), s) > 0.0 ? 1 : 0);
    return result < 1 ? 1 : result;
}

}  // namespace

ofImage::ofImage() {
    initFreeImage();
}

ofImage::~ofImage() {
    if (useTexture) texture.clear();
}

void ofImage::draw(float x, float y, float w, float h) {
    if (!useTexture) return;
    if (texture.isValid()) {
        texture.draw(x, y, w, h);
    } else if (loaded) {
        // Nothing is drawn in this call; if the reload makes a valid texture, the next draw uses
        // it.
        reload();
    }
}

void ofImage::draw(float x, float y) {
    draw(x, y, getWidth(), getHeight());
}

float ofImage::getHeight() {
    return static_cast<float>(height);
}
float ofImage::getWidth() {
    return static_cast<float>(width);
}

// Anchors are kept by the texture alone. While useTexture is off, the three anchor calls are
// dropped, and turning it on later does not replay them.
void ofImage::setAnchorPercent(float x, float y) {
    if (useTexture) texture.setAnchorPercent(x, y);
}
void ofImage::setAnchorPoint(float x, float y) {
    if (useTexture) texture.setAnchorPoint(x, y);
}
void ofImage::resetAnchor() {
    if (useTexture) texture.resetAnchor();
}

int ofImage::loadImage(const std::string& name, bool free) {
    return loadScaled(name, 1.0f, free);
}

int ofImage::loadImageFromMemory(const std::string& name, const std::vector<unsigned char>& bytes,
                                 bool free) {
    return loadScaledFromMemory(name, bytes, 1.0f, free);
}

void ofImage::reload() {
    loadImage(fileName, freePixels);
}

ofTexture& ofImage::getTextureReference() {
    if (!texture.bAllocated()) {
        ofLog(OF_LOG_WARNING, "ofImage - getTextureReference - texture is not allocated");
    }
    return texture;
}

unsigned char* ofImage::getPixels() {
    return pixels.allocated ? pixels.getPixels() : nullptr;
}

int ofImage::decodePixels(const std::string& name) {
    if (loaded) return OF_IMAGE_LOADED;
    std::string path = ofToDataPath(withImageExtension(name), false);
    // After loadScaled the name is already set and stays as the caller gave it; a direct call on a
    // new image records the resolved path instead.
    if (fileName.empty()) fileName = path;

    FIBITMAP* dib = nullptr;
    {
        std::lock_guard<std::mutex> reading(freeImageReading());
        FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
        // Some formats carry no signature in their bytes, so the name's extension is the second
        // source for the format.
        if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
        if (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format))
            dib = FreeImage_Load(format, path.c_str(), 0);
    }
    // Runs outside the reading lock: the bitmap belongs to this call alone by now, and other
    // threads can read their pictures during the conversion.
    loaded = dib && fillPixels(dib, pixels);
    if (!loaded) {
        bitsPerPixel = height = width = 0;
        return OF_IMAGE_NOT_DECODED;
    }
    copySizesFromPixels();
    return OF_IMAGE_LOADED;
}

int ofImage::decodePixelsFromMemory(const std::vector<unsigned char>& bytes) {
    if (loaded) return OF_IMAGE_LOADED;
    FIMEMORY* memory =
        FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    if (!memory) {
        ofLog(OF_LOG_ERROR, "Couldn't create memory handle");
        return OF_IMAGE_OUT_OF_MEMORY;
    }
    FIBITMAP* dib = nullptr;
    // Empty input skips the decoder, so dib stays null and the result is OF_IMAGE_NOT_DECODED. The
    // stream reads the caller's bytes in place, so it is closed before this method returns.
    if (!bytes.empty()) {
        std::lock_guard<std::mutex> reading(freeImageReading());
        FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
        if (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format)) {
            dib = FreeImage_LoadFromMemory(format, memory, 0);
        }
    }
    loaded = dib && fillPixels(dib, pixels);
    FreeImage_CloseMemory(memory);
    if (!loaded) {
        bitsPerPixel = height = width = 0;
        return OF_IMAGE_NOT_DECODED;
    }
    copySizesFromPixels();
    return OF_IMAGE_LOADED;
}

void ofImage::shrinkPixels(float s) {
    // The negated comparison also catches NaN, which a plain s <= 0 test would let through. If a
    // later step fails, the method returns before allocate, so the pixels stay at full size and
    // the load still counts as successful.
    if (!(s > 0.0f) || !std::isfinite(s) || s == 1.0f || !pixels.allocated) return;
    const int bpp = pixels.bitsPerPixel;
    const int newWidth = shrunkSize(pixels.width, s);
    const int newHeight = shrunkSize(pixels.height, s);
    FIBITMAP* source = FreeImage_ConvertFromRawBits(pixels.getPixels(), pixels.width, pixels.height,
                                                    pixels.width * (bpp / 8), bpp, FI_RGBA_RED_MASK,
                                                    FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    if (!source) return;
    if (bpp == 8) {
        // A grey ramp maps index i to grey i, so the rescale can treat the bytes as intensities
        // and keep 8 bits per pixel.
        if (RGBQUAD* palette = FreeImage_GetPalette(source)) {
            for (int i = 0; i < 256; ++i) {
                palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
            }
        }
    }
    FIBITMAP* scaled = FreeImage_Rescale(source, newWidth, newHeight, FILTER_BICUBIC);
    FreeImage_Unload(source);
    if (!scaled) return;
    // Channel order passes through untouched: the rescale treats each byte of a pixel alike.
    pixels.allocate(newWidth, newHeight, bpp);
    FreeImage_ConvertToRawBits(pixels.getPixels(), scaled, newWidth * (bpp / 8), bpp, FI_RGBA_RED_MASK,
                               FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    FreeImage_Unload(scaled);
    copySizesFromPixels();
}

int ofImage::decodeScaled(const std::string& name, float s) {
    // Pixels that were decoded before may have been shrunk already; returning here keeps them from
    // being shrunk twice.
    if (loaded) return OF_IMAGE_LOADED;
    int status = decodePixels(name);
    if (status == OF_IMAGE_LOADED) shrinkPixels(s);
    return status;
}

// For an image already loaded, the new name and flag are stored but s has no effect: the pixels on
// hand are not decoded or shrunk again.
int ofImage::loadScaled(const std::string& name, float s, bool free) {
    fileName = name;
    freePixels = free;
    int status = loaded ? OF_IMAGE_LOADED : decodeScaled(name, s);
    return finishLoad(status);
}

int ofImage::loadScaledFromMemory(const std::string& name, const std::vector<unsigned char>& bytes, float s,
                                  bool free) {
    fileName = name;
    freePixels = free;
    int status = OF_IMAGE_LOADED;
    if (!loaded) {
        status = decodePixelsFromMemory(bytes);
        if (status == OF_IMAGE_LOADED) shrinkPixels(s);
    }
    return finishLoad(status);
}

int ofImage::finishLoad(int status) {
    if (!loaded) return status;
    if (pixels.allocated && useTexture) {
        int textureStatus = texture.allocate(pixels.width, pixels.height, pixels.glFormat);
        // A texture that could not be made keeps the pixels, so that a later try can upload them.
        if (textureStatus != ofTexture::kAllocated) return textureStatus;
        uploadTexture();
        // Freeing comes after the upload, which reads these bytes. The record keeps its sizes, so
        // width and height remain valid for drawing.
        if (freePixels) pixels.freeData();
        return OF_IMAGE_LOADED;
    }
    return status;
}

void ofImage::uploadTexture() {
    if (pixels.allocated && useTexture) {
        texture.loadData(pixels.getPixels(), pixels.width, pixels.height,
                         static_cast<GLenum>(pixels.glFormat));
    }
    copySizesFromPixels();
}

void ofImage::copySizesFromPixels() {
    width = pixels.width;
    height = pixels.height;
    bitsPerPixel = pixels.bitsPerPixel;
    type = pixels.imageType;
}
