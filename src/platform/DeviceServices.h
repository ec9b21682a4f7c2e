#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// What the device needs of the rest of the program. Each is a narrow view of a subsystem that owns
// the real object (configuration store, window, Application, graphics, social networks, web store);
// the owner hands an implementation to the device when it creates it. Every pointer may be null: the
// device then answers as if the facility were absent.

class ofImage;
class OGLVertexBuffer;
class SocialLoginHandler;

// A product of the store: its id and, once the store knows it, its display price.
struct InAppStoreRecord {
    std::string id;
    std::string price;
};

// A purchase the store holds for the player.
struct StorePurchase {
    std::string name;
    std::string receipt;
};

// Values of the configuration store.
class DeviceSettings {
  public:
    virtual ~DeviceSettings() = default;
    // The stored text of a key; `fallback` when the key holds no value.
    virtual std::string getString(const std::string& key, const std::string& fallback) const = 0;
    virtual bool getBool(const std::string& key, bool fallback) const = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
};

// The game window of the windowing kit.
class DeviceWindow {
  public:
    virtual ~DeviceWindow() = default;
    virtual void setWindowTitle(const std::string& title) = 0;
    virtual void minimizeWindow() = 0;
    virtual void restoreWindow() = 0;
    virtual void leaveMainLoop() = 0;
    virtual void toggleFullscreen() = 0;
    // True while the window covers the screen.
    virtual bool isFullscreenWindow() const = 0;
};

// The Application's focus handling.
class DeviceFocusHandler {
  public:
    virtual ~DeviceFocusHandler() = default;
    virtual void onFocusLost() = 0;
    virtual void onFocusGained() = 0;
};

// Boxes the game shows the player on the device's behalf.
class DeviceNotices {
  public:
    virtual ~DeviceNotices() = default;
    // A box with the localised text of the key and one button that closes it.
    virtual void tell(const std::string& textKey) = 0;
};

// Pictures, vertex buffers and the screen size of the graphics subsystem.
class DeviceGraphics {
  public:
    virtual ~DeviceGraphics() = default;
    // A new vertex buffer of that many vertices, owned by the caller.
    virtual OGLVertexBuffer* newVertexBuffer(int capacity) = 0;
    // The status of the image's own loading.
    virtual int loadImage(ofImage& image, const std::string& fileName, bool freePixels) = 0;
    // Screen size in pixels as the screen scaler holds it.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
};

// Social networks of the online services.
class DeviceSocial {
  public:
    virtual ~DeviceSocial() = default;
    // Whether a fresh handler of that network ("facebook", "twitter", "googleplus") is logged in.
    virtual bool isLoggedIn(const std::string& network) = 0;
    // Opens a browser login window on the address; the window tells the handler the outcome.
    virtual void openLoginWindow(const std::string& title, const std::string& address,
                                 SocialLoginHandler* handler) = 0;
};

// Social network request handler as the device sees it.
class SocialLoginHandler {
  public:
    virtual ~SocialLoginHandler() = default;
    virtual std::string getNetworkName() const = 0;
    // A request parameter ("url" holds the microblog's authorisation address).
    virtual std::string getParameter(const std::string& name) const = 0;
};

// Told the result of a remote-image request.
class RemoteImageListener {
  public:
    virtual ~RemoteImageListener() = default;
    virtual int onRemoteImage(const std::string& name, bool available) = 0;
};

// The web-store worker and its receipt checker.
class DeviceWebStore {
  public:
    virtual ~DeviceWebStore() = default;
    virtual bool holdsProductData() const = 0;
    // Answered at once when product data is held, else queued; `done` runs after the prices are set.
    virtual void requestProducts(std::vector<InAppStoreRecord>& products, std::recursive_mutex& lock,
                                 std::function<void()> done) = 0;
    // Starts a purchase; the outcome comes back through the device's purchase answer callback.
    virtual void buyProduct(const std::string& productId) = 0;
    // Queues the receipt for the server check; answers come through the store-answer callbacks.
    virtual void addReceipt(const std::string& productId, const std::string& receipt) = 0;
    // The callbacks the store's reports go to, (receipt, product id, ok, error); any thread.
    virtual void setAnswers(std::function<void(const std::string&, const std::string&, bool, const std::string&)> purchase,
                            std::function<void(const std::string&, const std::string&, bool, const std::string&)> consume) {
        (void)purchase;
        (void)consume;
    }
};

// The set handed to a device at construction.
struct DeviceServices {
    DeviceSettings* settings = nullptr;
    DeviceWindow* window = nullptr;
    DeviceFocusHandler* focus = nullptr;
    DeviceGraphics* graphics = nullptr;
    DeviceSocial* social = nullptr;
    DeviceWebStore* webStore = nullptr;
    DeviceNotices* notices = nullptr;
};
