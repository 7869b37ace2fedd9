#pragma once
// video::Canvas: the one drawing interface of the game program. Everything that
// is drawn receives the canvas and draws through it.
//
// The canvas owns the drawing state that does not depend on the device:
// - four matrix stacks (0 world, 1 view, 2 projection, 3 texture) with a current
//   matrix mode and a changed flag per stack. Matrices are stored row by row and
//   act on column vectors; every operation multiplies the current top on the
//   right (top := top x M), so the operation issued last acts first on the
//   vertices. Angles are degrees. Handing out or changing a stack sets its
//   changed flag; only the device implementation clears it, when it loads the
//   top into the device;
// - a colour stack of multiplicative tints and the current colour, and the clear
//   colour;
// - five override stacks (depth test, depth write, depth function, texture
//   style, blend style): while one is not empty its top replaces the value any
//   caller passes to the matching setter;
// - the camera, and the view camera through which sizes on screen are measured;
// - the deferred list, objects drawn after the scene graph in ascending draw
//   order (equal orders in the order they were added), and the debug draw queue;
// - the sprite batch, drawn whenever the device state is about to change.
//
// Matrix and colour operations never draw and never flush the batch, except
// setMatrixMode and resetMatrices.
//
// After setupProjection2D (width, height) one unit is one pixel with the origin
// at the lower-left corner of the target, x to the right, y up, and depth from
// -10000 (far) to +10000 (near).
//
// The device-dependent operations are pure here; DirectXCanvas implements them.
// Pops and reads of a top need a non-empty stack: callers keep pushes and pops
// balanced (an unbalanced pop is logged and ignored).

#include <cstdint>

#include "container/Vector.h"
#include "math/Color.h"
#include "math/Matrix.h"
#include "math/MatrixStack.h"
#include "math/Size.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/DebugDrawQueue.h"
#include "video/RenderState.h"
#include "video/VertexBatch.h"

class Fog;

namespace math {
class Rectangle;
class Transform;
}  // namespace math
namespace mesh {
class Mesh;
}
namespace surface {
class Surface;
}
namespace terrain {
class Decoration;
class Grid;
}  // namespace terrain
namespace water {
class Waves;
}

namespace video {

class Camera;
class Canvas;
class DirectXCanvas;
class Light;
class Material;
class VertexRenderer;

// What the canvas needs of an object on its deferred list: its draw order and
// its deferred drawing. The scene objects provide it.
class DeferredRenderable {
public:
    virtual ~DeferredRenderable() = default;
    virtual float depth() const = 0;
    virtual void renderDeferred(Canvas& canvas) = 0;
};

// What the canvas needs of a clip-plane object: which device clip plane it
// uses and its plane equation a x + b y + c z + d = 0.
class UserClipPlane {
public:
    virtual ~UserClipPlane() = default;
    virtual std::uint32_t clipPlaneIndex() const = 0;
    virtual void plane(float& a, float& b, float& c, float& d) const = 0;
};

class Canvas {
public:
    enum MatrixMode { WORLD = 0, VIEW = 1, PROJECTION = 2, TEXTURE = 3 };
    // Clear flags.
    static constexpr unsigned CLEAR_COLOR = 1;
    static constexpr unsigned CLEAR_DEPTH = 2;
    static constexpr unsigned CLEAR_STENCIL = 4;
    // The number of stock meshes and how they are released: the code that makes
    // them (with their mesh data) installs the release.
    static constexpr unsigned STOCK_MESH_COUNT = 6;
    using StockMeshRelease = void (*)(mesh::Mesh* mesh);

    // ---- the instance ----------------------------------------------------------------
    // Null before the window shell has made the canvas.
    static Canvas* instance();
    static void setInstance(Canvas* canvas);
    static bool hasInstance();
    static void destroyInstance();

    Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // ---- virtual operations, in slot order ------------------------------------------------
    virtual ~Canvas();
    virtual Canvas* asOtherCanvas() { return nullptr; }
    virtual DirectXCanvas* asDirectXCanvas() { return nullptr; }
    // A new scene: the sprite batch starts empty. False: draw nothing this frame.
    virtual bool beginScene();
    // Draws what the sprite batch holds.
    virtual void endScene();
    // Copies pixels unscaled to the back buffer, their top-left corner at (x, y)
    // in back-buffer pixels (origin top-left).
    virtual void drawPixels(std::int32_t x, std::int32_t y, const surface::Surface& pixels) = 0;
    virtual void setupProjection2D(std::int32_t width, std::int32_t height);
    virtual void setCamera(Camera* camera);
    // Bits CLEAR_COLOR, CLEAR_DEPTH, CLEAR_STENCIL.
    virtual void clearBuffers(unsigned flags) = 0;
    virtual std::int32_t swapBackBuffer() = 0;
    // The colour times the colour stack's top, each component clamped to 0..1.
    virtual void setColor(const Color& color);
    virtual void applyLight(Light& light);
    virtual void unapplyLight(Light& light);
    virtual void applyMaterial(const Material& material) = 0;
    virtual void applyFog(Fog& fog) = 0;
    virtual void unapplyFog(Fog& fog) = 0;
    virtual void enableClipPlane(std::uint32_t index, const float plane[4]) = 0;
    virtual void disableClipPlane(std::uint32_t index) = 0;
    virtual void applyClipPlane(const UserClipPlane& clipPlane);
    virtual void unapplyClipPlane(const UserClipPlane& clipPlane);
    virtual void renderTerrainGrid(terrain::Grid& grid, bool aboveWater) = 0;
    virtual void renderSurfLine(terrain::Grid& grid) = 0;
    virtual void renderDecoration(terrain::Decoration& decoration, unsigned index) = 0;
    virtual void renderMesh(mesh::Mesh& mesh) = 0;
    virtual void renderWaves(water::Waves& waves) = 0;
    virtual void renderPointSprites() = 0;
    // Reads a rectangle of the back buffer (measured from the bottom-left corner).
    virtual bool screenshot(const math::Rectangle& rectangle, surface::Surface& target) = 0;
    virtual void renderVertexBatch(VertexBatch& batch) = 0;
    virtual void renderVertexRenderer(VertexRenderer& renderer) = 0;
    virtual VertexRenderer& vertexRenderer() = 0;
    // Loads every stack whose changed flag is set into the device and clears the flag.
    virtual void applyAllTransforms() = 0;
    virtual void clearColorChanged() {}
    virtual const RenderState& renderState() const = 0;
    virtual RenderState& renderState() = 0;

    // ---- matrix stacks ----------------------------------------------------------------------
    void setMatrixMode(int mode);
    int matrixMode() const { return m_matrixMode; }
    // The current stack for changing (sets its changed flag).
    math::MatrixStack& currentMatrixStack();
    // A stack for reading; the changed flag is not touched.
    const math::MatrixStack& matrixStack(int mode) const { return m_stacks[mode]; }
    void pushMatrix();
    void popMatrix();
    void loadIdentity();
    void translateVector2D(const math::Vector2D& v);
    void translateVector3D(const math::Vector3D& v);
    void translateXY(float x, float y);
    void translate(float x, float y, float z);
    // An angle of exactly 0 changes nothing (the changed flag is still set). The
    // axis is used as given.
    void rotate(float angle, float x, float y, float z);
    void rotateAxis(float angle, const math::Vector3D& axis);
    void scaleXY(float x, float y);
    void scale(float x, float y, float z);
    void scaleVector2D(const math::Vector2D& v);
    void scaleVector3D(const math::Vector3D& v);
    const math::Matrix& topMatrix(int mode) const;
    void loadMatrix(const math::Matrix& matrix, int mode);
    void multiplyMatrix(const math::Matrix& matrix, int mode);
    // Every stack back to one identity matrix.
    void resetMatrices();
    // The world top's translation rounded to whole numbers.
    void snapTranslation();
    // view top := view top x translation, leaving the view's changed flag as it is.
    void translateView(float x, float y, float z);
    // Flushes the batch and loads the changed matrices.
    void commitTransforms();
    bool isMatrixChanged(int mode) const { return m_changed[mode]; }
    // For the device implementation, once it has loaded the stack's top.
    void clearMatrixChanged(int mode) { m_changed[mode] = false; }

    // ---- transforms on the current stack -------------------------------------------------------
    void applyTransform(const math::Transform& transform);
    void applyInverseTransform(const math::Transform& transform);
    // An animation state's colour, scale, translation and rotation (degrees;
    // positive turns clockwise in the 2D set-up). A neutral part pushes nothing;
    // the same values must be passed to the pop.
    void pushAnimationState(const Color& color, const math::Vector2D& scale, const math::Vector2D& translation,
                            float rotation);
    void popAnimationState(const Color& color, const math::Vector2D& scale, const math::Vector2D& translation,
                           float rotation);

    // ---- colours -----------------------------------------------------------------------------
    // Pushes a copy of the top, or opaque white on an empty stack.
    void pushColor();
    // Removes the top; the current colour becomes the new top (or white).
    void popColor();
    // top := top x colour, component by component.
    void multiplyColor(const Color& color);
    Color topColor() const;
    // top := opaque white.
    void resetColor();
    // The stack is empty or its top's alpha is exactly 1.
    bool isColorOpaque() const;
    unsigned colorStackSize() const { return m_colors.size(); }
    const Color& color() const { return m_color; }
    void setClearColor(const Color& color);
    const Color& clearColor() const { return m_clearColor; }

    // ---- override stacks ------------------------------------------------------------------------
    void pushFirstStateFlag(bool on);
    bool popFirstStateFlag();
    bool hasDepthTestOverride() const { return !m_depthTestOverrides.isEmpty(); }
    bool depthTestOverride() const;
    void pushSecondStateFlag(bool on);
    bool popSecondStateFlag();
    bool hasDepthWriteOverride() const { return !m_depthWriteOverrides.isEmpty(); }
    bool depthWriteOverride() const;
    bool hasDepthFunctionOverride() const { return !m_depthFunctionOverrides.isEmpty(); }
    RenderState::CompareFunction depthFunctionOverride() const;
    void pushTextureStyleOverride(RenderState::TextureStyle style);
    RenderState::TextureStyle popTextureStyleOverride();
    bool hasTextureStyleOverride() const { return !m_textureStyleOverrides.isEmpty(); }
    RenderState::TextureStyle textureStyleOverride() const;
    bool hasBlendStyleOverride() const { return !m_blendStyleOverrides.isEmpty(); }
    RenderState::BlendStyle blendStyleOverride() const;

    // ---- cameras and projection ------------------------------------------------------------------
    void setupProjection2DForSize(const Size2D& size);
    Camera* camera() const { return m_camera; }
    // Flushes, resets the matrices and forgets the camera.
    void clearCamera();
    // A stale camera is brought up to date.
    void setViewCamera(Camera* camera);
    void clearViewCamera() { m_viewCamera = nullptr; }
    Camera* viewCamera() const { return m_viewCamera; }
    // The on-screen radius of a sphere of radius 1 at the point, as the view
    // camera projects it (0 without a view camera).
    float projectedRadius(const math::Vector3D& point);

    // ---- deferred renderables ----------------------------------------------------------------------
    void addDeferred(DeferredRenderable* object);
    void renderDeferred();
    void clearDeferred();
    unsigned deferredCount() const;
    DebugDrawQueue& debugDrawQueue() { return m_debugDrawQueue; }

    // ---- batch and state ----------------------------------------------------------------------------
    void flushBatch();
    VertexBatch& vertexBatch() { return m_vertexBatch; }
    void resetRenderState();

    // ---- stock meshes -------------------------------------------------------------------------------
    mesh::Mesh*& stockMesh(unsigned index) { return m_stockMeshes[index]; }
    static void setStockMeshRelease(StockMeshRelease release);

private:
    struct DeferredLink {
        DeferredRenderable* object;
        DeferredLink* previous;
        DeferredLink* next;
    };

    math::MatrixStack& stack(int mode) { return m_stacks[mode]; }

    int m_matrixMode = WORLD;
    math::MatrixStack m_stacks[4];
    bool m_changed[4] = {true, true, true, true};
    container::Vector<Color> m_colors;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    container::Vector<bool> m_depthWriteOverrides;
    container::Vector<bool> m_depthTestOverrides;
    container::Vector<RenderState::CompareFunction> m_depthFunctionOverrides;
    container::Vector<RenderState::TextureStyle> m_textureStyleOverrides;
    container::Vector<RenderState::BlendStyle> m_blendStyleOverrides;
    Camera* m_camera = nullptr;
    Camera* m_viewCamera = nullptr;
    DebugDrawQueue m_debugDrawQueue;
    DeferredLink* m_deferred = nullptr;
    VertexBatch m_vertexBatch;
    mesh::Mesh* m_stockMeshes[STOCK_MESH_COUNT] = {};
};

}  // namespace video
