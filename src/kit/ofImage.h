#pragma once

#include <string>
#include <vector>

#include "kit/ofPixels.h"
#include "kit/ofTexture.h"

// The kit's image interfaces and its image class, as this program uses them: decoding through
// FreeImage with an optional decode-time shrink, a texture made from the pixels, pixels kept or freed
// after the upload, a status code from every load, and recovery when the texture was lost.

class ofBaseDraws {
  public:
    virtual ~ofBaseDraws() = default;
    virtual void draw(float x, float y, float width, float height) = 0;
    virtual void draw(float x, float y) = 0;
    virtual float getHeight() = 0;
    virtual float getWidth() = 0;
    virtual void setAnchorPercent(float x, float y) = 0;
    virtual void setAnchorPoint(float x, float y) = 0;
    virtual void resetAnchor() = 0;
};

class ofBaseHasTexture {
  public:
    virtual ~ofBaseHasTexture() = default;
    virtual ofTexture& getTextureReference() = 0;
    virtual void setUseTexture(bool use) = 0;
};

class ofBaseHasPixels {
  public:
    virtual ~ofBaseHasPixels() = default;
    virtual unsigned char* getPixels() = 0;
};

class ofBaseImage : public ofBaseDraws, public ofBaseHasTexture, public ofBaseHasPixels {};

// Load statuses.
enum ofImageStatus : int {
    OF_IMAGE_LOADED = 0,
    // No such file, or a format FreeImage does not recognise or cannot read.
    OF_IMAGE_NOT_DECODED = 1,
    // The decoder's memory stream was refused, or the texture ran out of memory.
    OF_IMAGE_OUT_OF_MEMORY = 2,
    // OpenGL refused to create the texture.
    OF_IMAGE_TEXTURE_REFUSED = 3,
};

class ofImage : public ofBaseImage {
  public:
    // The first image ever made initialises FreeImage for the process.
    ofImage();
    ~ofImage() override;
    ofImage(const ofImage&) = delete;
    ofImage& operator=(const ofImage&) = delete;

    // Draws through the texture when it is still valid; otherwise reloads it and draws nothing.
    void draw(float x, float y, float width, float height) override;
    void draw(float x, float y) override;
    float getHeight() override;
    float getWidth() override;
    void setAnchorPercent(float x, float y) override;
    void setAnchorPoint(float x, float y) override;
    void resetAnchor() override;

    // Decodes the file (".png" is added when the last part of the name has no dot) unless decoded
    // already, then makes the texture. freePixels drops the pixels after the upload.
    virtual int loadImage(const std::string& fileName, bool freePixels);
    // The same from an encoded file in memory; the name is only remembered.
    virtual int loadImageFromMemory(const std::string& fileName, const std::vector<unsigned char>& bytes,
                                    bool freePixels);
    // Makes the texture again from the pixels still held (no decoding).
    virtual void reload();

    ofTexture& getTextureReference() override;
    void setUseTexture(bool use) override { useTexture = use; }
    // Null once the pixels were freed.
    unsigned char* getPixels() override;
    ofPixels& getPixelsRef() { return pixels; }

    // Decodes into the pixel record without shrinking and without a texture (0 at once when the image
    // was decoded before). Safe off the drawing thread for an image no other thread touches.
    int decodePixels(const std::string& fileName);
    // Decode (from a file), shrink by s when s differs from 1.0, then the texture.
    int loadScaled(const std::string& fileName, float s, bool freePixels);
    int loadScaledFromMemory(const std::string& fileName, const std::vector<unsigned char>& bytes, float s,
                             bool freePixels);

    bool isLoaded() const { return loaded; }
    const std::string& getFileName() const { return fileName; }
    int getBitsPerPixel() const { return bitsPerPixel; }
    int getPixelWidth() const { return width; }
    int getPixelHeight() const { return height; }
    int getImageType() const { return type; }

  protected:
    int decodePixelsFromMemory(const std::vector<unsigned char>& bytes);
    // Resizes the pixels by the shrink factor (factors of 0 or less, or not finite, are ignored).
    void shrinkPixels(float s);
    // Decode and shrink without a texture.
    int decodeScaled(const std::string& fileName, float s);
    void uploadTexture();
    void copySizesFromPixels();

    int bitsPerPixel = 0;
    int width = 0;
    int height = 0;
    int type = OF_IMAGE_UNDEFINED;
    std::string fileName;
    bool freePixels = false;
    bool loaded = false;
    ofPixels pixels;
    bool useTexture = true;
    ofTexture texture;

  private:
    int finishLoad(int decodeStatus);
};
