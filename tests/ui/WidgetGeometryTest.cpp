/*
 * Checks widget geometry by numbers, without drawing: the local matrix and its inverse, rectangle
 * setters, anchored layout, sizing to content and converting points between widgets. A widget's
 * rectangle feeds its transform's position and, unless set explicitly, its centre; the matrix is
 * then built on demand from position, centre, rotation and scale. Size changes only mark the
 * widget for layout, and the next update() moves its anchored children. Tests of the setters
 * therefore run an update first, to start from a settled widget.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/WidgetPath.h"
#include "ui/widgets/Widget.h"
#include "ui/widgets/WidgetTransform.h"

namespace {

using Matrix = WidgetTransform::Matrix;

// Leaves room for the rounding of single-precision sines and cosines. Results that involve no
// rotation are mostly compared exactly further down.
constexpr float kTolerance = 1e-3f;

// Compares x and y only; z is left out because it carries no plane coordinate.
void expectNear(const ofPoint& actual, const ofPoint& expected, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

void expectNear(const ofRectangle& actual, const ofRectangle& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.width, expected.width, kTolerance);
    EXPECT_NEAR(actual.height, expected.height, kTolerance);
}

void expectNear(const Matrix& actual, const Matrix& expected) {
    EXPECT_NEAR(actual.a, expected.a, kTolerance);
    EXPECT_NEAR(actual.b, expected.b, kTolerance);
    EXPECT_NEAR(actual.c, expected.c, kTolerance);
    EXPECT_NEAR(actual.d, expected.d, kTolerance);
    EXPECT_NEAR(actual.tx, expected.tx, kTolerance);
    EXPECT_NEAR(actual.ty, expected.ty, kTolerance);
}

// Counts the size notices it gets from its children.
class ResizeCounter : public Widget {
  public:
    void onChildResized() override { ++notices; }
    int notices = 0;
};

// --- the local matrix -------------------------------------------------------------------------

TEST(WidgetTransform, MatrixMovesRotatesAndScalesAboutTheCentre) {
    struct Case {
        const char* what;
        ofRectangle rect;
        float rotation;
        ofPoint scale;
        bool explicitCentre;
        ofPoint centre;  // when explicit
        ofPoint local;
        ofPoint parent;  // where local lands in the parent's coordinates
    };
    // A point is taken relative to the centre, scaled, turned, then moved by centre plus position.
    // For the turned top left corner, (0, 0) is (-50, -25) from the centre, turns to (25, -50) and
    // lands at (60 + 25, 45 - 50) = (85, -5). For the middle scaled by (2, 3), (-5, -5) becomes
    // (-10, -15), and adding (5, 5) gives (-5, -10).
    const Case cases[] = {
        {"at the origin", {0, 0, 10, 10}, 0, {1, 1}, false, {}, {3, 4}, {3, 4}},
        {"moved", {10, 20, 100, 50}, 0, {1, 1}, false, {}, {3, 4}, {13, 24}},
        // The automatic centre is (50, 25): the widget turns about (60, 45) of its parent.
        {"turned, its centre stays", {10, 20, 100, 50}, 90, {1, 1}, false, {}, {50, 25}, {60, 45}},
        {"turned, top left corner", {10, 20, 100, 50}, 90, {1, 1}, false, {}, {0, 0}, {85, -5}},
        {"turned, bottom right corner", {10, 20, 100, 50}, 90, {1, 1}, false, {}, {100, 50}, {35, 95}},
        {"scaled about the middle", {0, 0, 10, 10}, 0, {2, 3}, false, {}, {0, 0}, {-5, -10}},
        {"scaled about the middle, far corner", {0, 0, 10, 10}, 0, {2, 3}, false, {}, {10, 10}, {15, 20}},
        {"scaled about an explicit origin", {5, 5, 10, 10}, 0, {2, 2}, true, {0, 0}, {3, 4}, {11, 13}},
        {"half turn about an explicit centre", {0, 0, 10, 10}, 180, {1, 1}, true, {0, 10}, {0, 0}, {0, 20}},
        // Scale applies before rotation: (1, 0) stretches to (2, 0), then turns to (0, 2).
        {"scaled then turned", {0, 0, 0, 0}, 90, {2, 1}, false, {}, {1, 0}, {0, 2}},
    };
    for (const Case& c : cases) {
        Widget w;
        w.setRect(c.rect);
        if (c.explicitCentre) w.setCenter(c.centre.x, c.centre.y);
        w.setRotation(c.rotation);
        // Goes through the transform to give the two axes different factors; the widget's own
        // setter is used here with a single factor for both.
        w.getTransform().setScale(c.scale);
        const Matrix& m = w.getTransform().getMatrix();
        expectNear(WidgetTransform::transformPoint(m, c.local), c.parent, c.what);
        // The inverse brings the point back.
        expectNear(WidgetTransform::transformPoint(WidgetTransform::inverse(m), c.parent), c.local, c.what);
    }
}

TEST(WidgetTransform, InverseFollowsTheDeterminantFormula) {
    expectNear(WidgetTransform::inverse({2, 0, 0, 4, 10, 20}), Matrix{0.5f, 0, 0, 0.25f, -5, -5});
    // det = 1 * 4 - 3 * 2 = -2
    const Matrix m{1, 2, 3, 4, 5, 6};
    // The first four entries are d, -b, -c and a, each divided by -2. The translation is the old
    // one sent through them and negated: x is -(-2 * 5 + 1.5 * 6) = 1 and y is -(1 * 5 - 0.5 * 6)
    // = -2.
    expectNear(WidgetTransform::inverse(m), Matrix{-2, 1, 1.5f, -0.5f, 1, -2});
    // Shows the layout of the six numbers: x = 1 * 7 + 3 * -3 + 5 = 3 and y = 2 * 7 + 4 * -3 + 6 =
    // 8, so a and b form the first column.
    expectNear(WidgetTransform::transformPoint(m, {7, -3}), {3, 8});
    expectNear(WidgetTransform::transformPoint(WidgetTransform::inverse(m), {3, 8}), {7, -3});

    // A zero scale leaves nothing finite to map with.
    Widget flat;
    flat.setRect({0, 0, 10, 10});
    flat.setScale(0);
    // The determinant is 0 and the division goes ahead regardless, so a caller gets infinities or
    // NaN instead of an error and has to rule out a zero scale itself.
    const Matrix singular = WidgetTransform::inverse(flat.getTransform().getMatrix());
    EXPECT_FALSE(std::isfinite(singular.a));
    EXPECT_FALSE(std::isfinite(singular.tx));
}

TEST(WidgetTransform, TransformRectTakesTheBoxAroundTheFourCorners) {
    // A quarter turn about the origin: (x, y) goes to (-y, x).
    expectNear(WidgetTransform::transformRect({0, 1, -1, 0, 0, 0}, {0, 0, 10, 20}), {-20, 0, 20, 10});
    expectNear(WidgetTransform::transformRect({2, 0, 0, 3, 5, 5}, {1, 1, 2, 2}), {7, 8, 4, 6});
    // An eighth turn of a 10 x 10 square about its middle spans 10 * sqrt(2) each way.
    Widget w;
    w.setRect({0, 0, 10, 10});
    w.setRotation(45);
    // Half the diagonal of the square, about 7.07, so the box runs from -2.07 to 12.07 on both
    // axes.
    const float half = 5.0f * std::sqrt(2.0f);
    expectNear(WidgetTransform::transformRect(w.getTransform().getMatrix(), w.getBounds()),
               {5 - half, 5 - half, 2 * half, 2 * half});
}

TEST(WidgetTransform, GLMatrixIsColumnMajor) {
    float gl[16];
    // Filled with a value that is not expected anywhere, so that an entry toGLMatrix() leaves
    // unwritten is noticed.
    std::fill(gl, gl + 16, 99.0f);
    WidgetTransform::toGLMatrix({1, 2, 3, 4, 5, 6}, gl);
    // Each group of four is a column: (a, b), (c, d), the untouched z axis, then the translation
    // in entries 12 and 13.
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(gl[i], expected[i]) << "entry " << i;
}

TEST(WidgetTransform, OnlyARealChangeMakesTheMatrixDirty) {
    WidgetTransform t;
    t.setPosition({1, 2, 0});
    // Called for its side effect: building the matrix clears the dirty flag.
    t.getMatrix();
    ASSERT_FALSE(t.isDirty());
    t.setPosition({1, 2, 0});
    // These three repeat the values a new transform starts with: scale (1, 1, 0), centre (0, 0,
    // -1) and rotation 0.
    t.setScale({1, 1, 0});
    t.setCenter({0, 0, -1});
    t.setRotation(0);
    EXPECT_FALSE(t.isDirty());
    t.setScale({1, 1, 5});  // every component counts
    EXPECT_TRUE(t.isDirty());
    t.getMatrix();
    t.setRotation(30);
    EXPECT_TRUE(t.isDirty());
}

TEST(WidgetTransform, GlobalTransformComposesAncestorsOnTheLeft) {
    // parent: at (100, 0), a quarter turn about its origin: (x, y) -> (100 - y, x).
    // child: at (10, 0), doubled about its origin: (x, y) -> (10 + 2x, 2y).
    Widget parent, child;
    parent.setRect({100, 0, 50, 50});
    parent.setCenter(0, 0);
    parent.setRotation(90);
    child.setRect({10, 0, 10, 10});
    child.setCenter(0, 0);
    child.setScale(2);
    // Neither widget is marked owned, as both live on the stack.
    parent.addChild(&child);
    // (1, 1) -> (12, 2) in the parent -> (98, 12) above it.
    expectNear(WidgetTransform::transformPoint(child.getGlobalTransform(), {1, 1}), {98, 12});
}

// --- rectangle setters ------------------------------------------------------------------------

TEST(WidgetRect, OnlyASizeChangeAsksForLayoutAndTellsTheParent) {
    ResizeCounter parent;
    Widget child;
    parent.addChild(&child);
    child.setRect({10, 20, 100, 50});
    double dt = 0;
    // The first rectangle has already asked for layout. The update settles that, and zeroing the
    // count below drops the notices from the setup, so the checks see only what follows.
    child.update(dt);
    parent.notices = 0;

    child.setRect({10, 20, 100, 50});
    EXPECT_FALSE(child.needsLayout());
    EXPECT_EQ(parent.notices, 0);

    child.setRect({30, 40, 100, 50});
    EXPECT_FALSE(child.needsLayout());
    EXPECT_EQ(parent.notices, 0);
    EXPECT_EQ(child.getTransform().getPosition(), ofPoint(30, 40, 0));
    // A z of -1 marks a centre that follows the size, here half of 100 x 50. setCenter() stores 0
    // there instead, which is why the centre at the end of this test no longer moves.
    EXPECT_EQ(child.getTransform().getCenter(), ofPoint(50, 25, -1));

    child.setRect({30, 40, 60, 10});
    EXPECT_TRUE(child.needsLayout());
    EXPECT_EQ(parent.notices, 1);
    EXPECT_EQ(child.getBounds(), ofRectangle(0, 0, 60, 10));
    EXPECT_EQ(child.getTransform().getCenter(), ofPoint(30, 5, -1));

    // An explicit centre stays where it was put.
    child.setCenter(7, 8);
    child.setRect({0, 0, 200, 200});
    EXPECT_EQ(child.getTransform().getCenter(), ofPoint(7, 8, 0));
}

TEST(WidgetRect, SetBoundsChangesTheSizeAlone) {
    ResizeCounter parent;
    Widget child;
    parent.addChild(&child);
    child.setRect({10, 20, 100, 50});
    double dt = 0;
    child.update(dt);
    parent.notices = 0;

    // The origin (99, 99) is ignored: bounds start at (0, 0) by definition, and the widget's place
    // in its parent is not touched.
    child.setBounds({99, 99, 100, 50});
    EXPECT_FALSE(child.needsLayout());
    child.setBounds({99, 99, 60, 30});
    EXPECT_TRUE(child.needsLayout());
    EXPECT_EQ(child.getBounds(), ofRectangle(0, 0, 60, 30));
    EXPECT_EQ(child.getRect(), ofRectangle(10, 20, 60, 30));
    EXPECT_EQ(child.getTransform().getPosition(), ofPoint(10, 20, 0));
    // Still half of the old 100 x 50, not (30, 15). Unlike setRect(), setBounds() neither moves
    // the automatic centre nor tells the parent.
    EXPECT_EQ(child.getTransform().getCenter(), ofPoint(50, 25, -1));
    EXPECT_EQ(parent.notices, 0);
}

// --- anchoring --------------------------------------------------------------------------------

struct AnchoredChild {
    // A name that is not known, such as "bogus", acts like no anchor at all.
    const char* anchor;  // an anchor name; "-" for none
    float width, height;
    ofPoint start{};
    bool visible = true;
};

// One parent of the given size with its children in list order; expected holds the position of the
// child at the same index, so both lists need equal lengths.
struct LayoutCase {
    const char* what;
    float width, height;
    bool horizontalFlow;
    std::vector<AnchoredChild> children;
    std::vector<ofPoint> expected;
};

TEST(WidgetLayout, AnchoredChildrenStackInRowsAndColumns) {
    // Along the flow, children of the same side share a group in list order, and centred ones are
    // placed by their total: 100 + 50 in 300 starts at (300 - 150) / 2 = 75. Across it, each is
    // placed alone. In a column, "W" and "C" are both centred vertically and so share a group of
    // 70, starting at 15. Plain anchors floor the result: 12.5 becomes 12 and -12.5 becomes -13,
    // where truncation would give -12.
    const LayoutCase cases[] = {
        {"row from both edges", 300, 100, true,
         {{"W", 50, 20}, {"W", 60, 20}, {"E", 70, 20}},
         {{0, 40}, {50, 40}, {230, 40}}},
        {"right edge, first one rightmost", 300, 100, true,
         {{"E", 30, 10}, {"E", 40, 10}},
         {{270, 45}, {230, 45}}},
        {"centred group", 300, 100, true,
         {{"C", 100, 20}, {"C", 50, 20}},
         {{75, 40}, {175, 40}}},
        {"top and bottom centred children join one group", 300, 100, true,
         {{"N", 40, 20}, {"S", 60, 20}},
         {{100, 0}, {140, 80}}},
        {"corners", 300, 100, true,
         {{"NE", 40, 20}, {"SW", 40, 20}},
         {{260, 0}, {0, 80}}},
        {"one axis only", 300, 100, true,
         {{"CH", 40, 20, {3, 17}}, {"CV", 40, 20, {3, 17}}},
         {{130, 17}, {3, 40}}},
        {"unanchored children keep their place and take no room", 300, 100, true,
         {{"-", 50, 20, {5, 6}}, {"bogus", 50, 20, {7, 8}}, {"W", 60, 20}},
         {{5, 6}, {7, 8}, {0, 40}}},
        {"hidden children keep their place and take no room", 300, 100, true,
         {{"W", 50, 20, {999, 7}, false}, {"W", 60, 20}, {"C", 40, 20, {1, 1}, false}, {"C", 100, 20}},
         {{999, 7}, {0, 40}, {1, 1}, {100, 40}}},
        {"column from the top", 300, 100, false,
         {{"NW", 30, 40}, {"NW", 30, 20}},
         {{0, 0}, {0, 40}}},
        {"column from the bottom", 300, 100, false,
         {{"SW", 30, 10}, {"SW", 30, 20}},
         {{0, 90}, {0, 70}}},
        {"centred column", 300, 100, false,
         {{"W", 30, 20}, {"W", 30, 30}, {"C", 100, 20}},
         {{0, 15}, {0, 35}, {100, 65}}},
        {"whole units", 125, 100, true, {{"C", 100, 25}}, {{12, 37}}},
        {"fractions kept", 125, 100, true, {{"Cs", 100, 25}}, {{12.5f, 37.5f}}},
        {"whole units round toward minus infinity", 100, 100, true, {{"C", 125, 25}}, {{-13, 37}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        Widget parent;
        parent.setRect({0, 0, c.width, c.height});
        parent.setHorizontalFlow(c.horizontalFlow);
        std::vector<Widget*> children;
        for (const AnchoredChild& spec : c.children) {
            auto* child = new Widget;
            // Heap children are marked owned, as the test never deletes them.
            child->setOwned(true);
            child->setRect({spec.start.x, spec.start.y, spec.width, spec.height});
            child->setAnchor(anchorFromName(spec.anchor));
            child->setVisible(spec.visible);
            parent.addChild(child);
            children.push_back(child);
        }
        double dt = 0;
        parent.update(dt);
        ASSERT_EQ(children.size(), c.expected.size());
        for (size_t i = 0; i < children.size(); ++i) {
            EXPECT_FLOAT_EQ(children[i]->getRect().x, c.expected[i].x) << "child " << i;
            EXPECT_FLOAT_EQ(children[i]->getRect().y, c.expected[i].y) << "child " << i;
            // The position is held by the rectangle and by the transform, so layout has to move
            // both, or drawing and geometry would disagree.
            EXPECT_EQ(children[i]->getTransform().getPosition(), ofPoint(c.expected[i].x, c.expected[i].y, 0))
                << "child " << i;
        }
    }
}

TEST(WidgetLayout, LayoutWaitsForTheNextUpdateAfterAChange) {
    Widget parent;
    parent.setRect({0, 0, 300, 100});
    auto* right = new Widget;
    right->setOwned(true);
    right->setRect({1, 2, 70, 20});
    right->setAnchor(anchorFromName("E"));
    parent.addChild(right);
    // Adding the child does not place it yet.
    EXPECT_EQ(right->getRect().x, 1.0f);

    double dt = 0;
    parent.update(dt);
    EXPECT_EQ(right->getRect().x, 230.0f);
    EXPECT_FALSE(parent.needsLayout());

    parent.setRect({0, 0, 500, 100});
    // The new size has only marked the parent; the child stays where it suited a width of 300
    // until the update puts it at 500 - 70 = 430.
    EXPECT_EQ(right->getRect().x, 230.0f);
    parent.update(dt);
    EXPECT_EQ(right->getRect().x, 430.0f);
}

// --- sizing to content ------------------------------------------------------------------------

TEST(WidgetFit, FitToContentReachesTheRightAndBottomEdges) {
    Widget w;
    w.setRect({7, 8, 1, 1});
    // The result tells whether the size changed. With no children the widget keeps its size
    // instead of shrinking to nothing.
    EXPECT_FALSE(w.fitToContent(false));  // no children
    EXPECT_EQ(w.getRect(), ofRectangle(7, 8, 1, 1));

    Widget a, b, hiddenBig;
    a.setRect({10, 10, 20, 20});
    // Its right edge is at 5 and its bottom at 100, so together with the first child's 30 the
    // content is 30 x 100. The part left of zero adds no width.
    b.setRect({-5, 0, 10, 100});
    w.addChild(&a);
    w.addChild(&b);
    EXPECT_TRUE(w.fitToContent(false));
    EXPECT_EQ(w.getRect(), ofRectangle(7, 8, 30, 100));
    EXPECT_FALSE(w.fitToContent(false));

    hiddenBig.setRect({0, 0, 500, 500});
    hiddenBig.setVisible(false);
    w.addChild(&hiddenBig);
    // With true, invisible children are left out, so the size is still right and nothing changes;
    // with false the hidden child counts.
    EXPECT_FALSE(w.fitToContent(true));
    EXPECT_EQ(w.getRect(), ofRectangle(7, 8, 30, 100));
    EXPECT_TRUE(w.fitToContent(false));
    EXPECT_EQ(w.getRect(), ofRectangle(7, 8, 500, 500));
    // Needed because the same widget is used again below, where a remaining 500 x 500 child would
    // hide the effect of the negative one.
    w.removeAllChildren();

    // Children wholly at negative positions give no size at all.
    Widget left;
    left.setRect({-50, -50, 10, 10});
    w.addChild(&left);
    // The right and bottom edges are at -40, and the size stops at 0 instead of going negative. It
    // was 500 x 500 before, hence the true.
    EXPECT_TRUE(w.fitToContent(false));
    EXPECT_EQ(w.getRect(), ofRectangle(7, 8, 0, 0));
    w.removeAllChildren();
}

TEST(WidgetFit, FitToContentUpwardsStopsAtTheFirstParentThatKeepsItsSize) {
    // outer (1000 x 1000) > root > panel > box > item (40 x 40); root also holds a 200 x 200 child.
    Widget outer, root, panel, box, item, big;
    outer.setRect({0, 0, 1000, 1000});
    root.setRect({0, 0, 200, 200});
    panel.setRect({0, 0, 10, 10});
    box.setRect({0, 0, 10, 10});
    item.setRect({0, 0, 40, 40});
    big.setRect({0, 0, 200, 200});
    outer.addChild(&root);
    root.addChild(&panel);
    root.addChild(&big);
    panel.addChild(&box);
    box.addChild(&item);

    box.fitToContentUpwards();
    EXPECT_EQ(box.getRect(), ofRectangle(0, 0, 40, 40));
    EXPECT_EQ(panel.getRect(), ofRectangle(0, 0, 40, 40));
    // The 200 x 200 sibling already sets this size, so fitting changes nothing and the climb ends
    // here.
    EXPECT_EQ(root.getRect(), ofRectangle(0, 0, 200, 200));
    // Fitted as well, it would have shrunk to 200 x 200.
    EXPECT_EQ(outer.getRect(), ofRectangle(0, 0, 1000, 1000));  // not reached
}

// --- moving points between widgets ------------------------------------------------------------

TEST(WidgetPoints, PointsMoveThroughTheNearestCommonAncestorByOriginsOnly) {
    // root (5, 5) > a (10, 20) > b (1, 2); root > c (100, 200). a is scaled and turned, which the
    // conversion ignores.
    Widget root, a, b, c;
    root.setRect({5, 5, 1000, 1000});
    a.setRect({10, 20, 50, 50});
    a.setScale(2);
    a.setRotation(30);
    b.setRect({1, 2, 10, 10});
    c.setRect({100, 200, 10, 10});
    root.addChild(&a);
    a.addChild(&b);
    root.addChild(&c);

    // The origin of b is (10 + 1, 20 + 2) = (11, 22) in root; taking off c's (100, 200) gives
    // (-89, -178). Root's own (5, 5) plays no part, as it is the common ancestor.
    expectNear(c.pointFromWidget(&b, {0, 0}), {-89, -178});
    expectNear(b.pointToWidget(&c, {0, 0}), {-89, -178});
    expectNear(b.pointFromWidget(&c, {-89, -178}), {0, 0});
    expectNear(a.pointFromWidget(&b, {3, 3}), {4, 5});
    expectNear(b.pointFromWidget(&a, {4, 5}), {3, 3});
    expectNear(root.pointFromWidget(&b, {0, 0}), {11, 22});
    expectNear(b.pointFromWidget(&b, {6, 7}), {6, 7});

    // Without a common ancestor both walks reach their roots.
    Widget otherRoot, d;
    otherRoot.setRect({1000, 1000, 10, 10});
    d.setRect({7, 7, 10, 10});
    otherRoot.addChild(&d);
    // Here the positions of the roots count too: b is at (5 + 11, 5 + 22) = (16, 27) and d at
    // (1007, 1007), as though both trees lay in one plane.
    expectNear(d.pointFromWidget(&b, {0, 0}), {16 - 1007, 27 - 1007});
}

}  // namespace
