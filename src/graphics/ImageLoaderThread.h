#pragma once

#include <string>
#include <vector>

#include "kit/ofxThread.h"

class ImageManager;

struct LoadRequest {
    std::string name;
    bool keepPixels = false;
    bool fullPath = false;
    int key = 0;
};

// Decodes requested images off the drawing thread, newest request first, with a pause of 5 ms
// between passes. Started by its constructor; its destructor finishes the queue, then joins.
class ImageLoaderThread : public ofxThread {
  public:
    explicit ImageLoaderThread(ImageManager* manager);
    ~ImageLoaderThread() override;

    // Queues the name and returns at once. Every background load starts at resolution key 0.
    void requestLoad(const std::string& name, int key = 0);
    size_t pendingRequests();
    // No request waits and none is being served.
    bool isIdle();

  protected:
    void threadedFunction() override;

  private:
    void servePending();

    std::vector<LoadRequest> requests_;
    bool serving_ = false;
    ImageManager* manager_;
};
