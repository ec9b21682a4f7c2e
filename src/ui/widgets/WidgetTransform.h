#pragma once

#include "kit/ofPoint.h"
#include "kit/ofRectangle.h"

// A widget's local transform: translation to its position, rotation (degrees) and scale about a
// centre, as the affine matrix M = T(position) * T(centre) * R(rotation) * S(scale) * T(-centre).
// A centre whose z is -1 is automatic: it follows the middle of the widget.
class WidgetTransform {
  public:
    // The 2 x 3 affine matrix: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
    struct Matrix {
        float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;
        bool operator==(const Matrix&) const = default;
    };

    virtual ~WidgetTransform() = default;

    // Each setter marks the matrix dirty only when a component changes.
    void setPosition(const ofPoint& p);
    void setScale(const ofPoint& s);
    void setCenter(const ofPoint& c);
    void setRotation(float degrees);

    const ofPoint& getPosition() const { return position_; }
    const ofPoint& getScale() const { return scale_; }
    const ofPoint& getCenter() const { return center_; }
    float getRotation() const { return rotation_; }
    bool hasAutomaticCenter() const { return center_.z == -1.0f; }
    bool isDirty() const { return dirty_; }

    // The local matrix, rebuilt when dirty.
    const Matrix& getMatrix();

    static Matrix multiply(const Matrix& left, const Matrix& right);
    // Column-major 4 x 4 for the drawing interface.
    static void toGLMatrix(const Matrix& m, float out[16]);
    static ofPoint transformPoint(const Matrix& m, const ofPoint& p);
    // The axis-aligned box around the four transformed corners.
    static ofRectangle transformRect(const Matrix& m, const ofRectangle& r);
    // A singular matrix gives non-finite entries, so nothing maps inside anything.
    static Matrix inverse(const Matrix& m);

  private:
    ofPoint position_{0.0f, 0.0f, 0.0f};
    ofPoint scale_{1.0f, 1.0f, 0.0f};
    float rotation_ = 0.0f;
    ofPoint center_{0.0f, 0.0f, -1.0f};
    Matrix matrix_;
    bool dirty_ = true;
};
