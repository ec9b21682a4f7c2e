#include <fstream>
#include <memory>
#include <string>

#include "GlTestSupport.h"
#include "graphics/ImageManager.h"
#include "graphics/OGLVertexBuffer.h"
#include "ui/UiHost.h"
#include "ui/widgets/SkeletonWidget.h"

namespace {

// A 64 x 32 page: a red square on the left, a green one on the right.
constexpr char kAtlas[] =
    "\npage.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "red\n  rotate: false\n  xy: 0, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n  index: -1\n"
    "green\n  rotate: false\n  xy: 32, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n  index: -1\n";

// The red square (32 x 32) on the root; the green one squeezed to 48 x 16 on "arm", 60 right of
// and 20 above the root (the file's y points up), turned to point up: on screen a bar 16 across
// and 48 down, centred 60 right of and 20 above the root.
constexpr char kSkeleton[] = R"({
"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 60, "y": 20, "rotation": 90}],
"slots": [{"name": "body", "bone": "root", "attachment": "red"},
          {"name": "arm", "bone": "arm", "attachment": "green"}],
"skins": {"default": {"body": {"red": {}}, "arm": {"green": {"width": 48, "height": 16}}}}
})";

void writeTextFile(const std::string& path, const char* text) {
    std::ofstream(path, std::ios::binary) << text;
}

class PageHost : public UiHost, public ResolutionPaths {
  public:
    PageHost() : images(this) {
        images.setResolutionInfo(0, {"set", 1.0f});
        previous_ = setUiHost(this);
    }
    ~PageHost() override { setUiHost(previous_); }
    std::string getResolutionPath(const std::string& name, int) const override {
        return "resolution/set/" + (name.empty() || name[0] != '/' ? name : name.substr(1));
    }
    std::string getResolutionPath(const std::string& name, int level) override {
        return static_cast<const PageHost*>(this)->getResolutionPath(name, level);
    }
    std::string getResourcePath(const std::string& name) const override { return name; }
    ImageManager* getImageManager() const override { return &images; }

    mutable ImageManager images;

  private:
    UiHost* previous_ = nullptr;
};

class GlSkeleton : public SkeletonWidget {
  protected:
    std::unique_ptr<VertexBuffer> createVertexBuffer(int capacity) override {
        return std::make_unique<OGLVertexBuffer>(static_cast<size_t>(capacity));
    }
};

class SkeletonPixelTest : public GlTest {};

// The widget at window (100, 100), one unit a pixel: the red square centred there, the green bar
// standing 60 to the right and 20 up; mirrored across, the bar stands 60 to the left.
TEST_F(SkeletonPixelTest, ThePoseIsInkedWhereTheBonesPutIt) {
    ScratchDir dir;
    writePng("resolution/set/skel/page.png", 64, 32, 32, [](int x, int) {
        return x < 32 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
    });
    writeTextFile("resolution/set/skel/figure.atlas", kAtlas);
    writeTextFile("figure.json", kSkeleton);
    PageHost host;

    struct Case {
        bool flipX;
        int barX;
    };
    const Case cases[] = {{false, 160}, {true, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flipX);
        glClear(GL_COLOR_BUFFER_BIT);
        GlSkeleton widget;
        widget.setPaths("resolution/set/skel/figure.atlas", "figure.json");
        widget.setRect({100, 100, 0, 0});
        widget.refresh();
        ASSERT_NE(widget.getSkeleton(), nullptr);
        widget.setFlipX(c.flipX);
        double dt = 16.0;
        widget.update(dt);
        widget.draw();

        const std::array<int, 3> red{255, 0, 0}, green{0, 255, 0}, black{0, 0, 0};
        // The square: 84..116 both ways.
        EXPECT_TRUE(near(pixel(100, 100), red));
        EXPECT_TRUE(near(pixel(88, 112), red));
        EXPECT_TRUE(near(pixel(100, 120), black));
        // The bar: 16 across, 48 down, centred at (barX, 80).
        EXPECT_TRUE(near(pixel(c.barX, 60), green));
        EXPECT_TRUE(near(pixel(c.barX, 100), green));
        EXPECT_TRUE(near(pixel(c.barX - 5, 80), green));
        EXPECT_TRUE(near(pixel(c.barX - 12, 80), black));
        EXPECT_TRUE(near(pixel(c.barX, 110), black));
        EXPECT_TRUE(near(pixel(200 - c.barX, 80), black));
    }
}

}  // namespace
