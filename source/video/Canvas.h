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
// setMatrixMode and resetMatrices, and any change of the view, projection or
// texture matrix, which draws what is queued under the matrices it was queued
// under.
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

class Billboard2D;
class Billboard3D;
class Fog;
class Quad3D;
class Texture;

namespace cloth {
class Cloth;
}
namespace math {
class Box;
class HeightMap;
class Rectangle;
class Spline2D;
class Spline3D;
class Transform;
}  // namespace math
namespace mesh {
class Mesh;
}
namespace shape {
class Shape;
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
class LineStyle;
class Material;
class RenderSettings;
class VertexRenderer;
class View2D;
class WaterSurface;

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
    // A test seam (framework/ProgramEntry.h): while off, what the canvas draws
    // reaches no pixel of the device's buffers, though every call is still
    // made and checked. On at first; a canvas without a device keeps it on.
    virtual void setRasterizing(bool on) {}
    virtual bool isRasterizing() const { return true; }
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
    // The raft game's ships push a depth function for their reflections.
    void pushDepthFunctionOverride(RenderState::CompareFunction function);
    RenderState::CompareFunction popDepthFunctionOverride();
    // Nothing in the game pushes this one; it completes the set.
    void pushBlendStyleOverride(RenderState::BlendStyle style);
    RenderState::BlendStyle popBlendStyleOverride();

    // ---- render-state setters ---------------------------------------------------------------------
    // The render state's cached setters behind the override stacks and the
    // sprite batch: where a state has an override stack that is not empty, its
    // top replaces the argument. The texture and blend styles draw the batch
    // first only when the value differs from what the batch recorded for its
    // sprites; the depth states never do (the batch records them per sprite);
    // the others always do.
    void setTextureStyle(RenderState::TextureStyle style);
    void setBlendStyle(RenderState::BlendStyle style);
    void setDepthWrite(bool on);
    void setDepthTest(bool on);
    void setDepthFunction(RenderState::CompareFunction function);
    void setWireframe(bool on);
    bool isWireframe() const { return renderState().isWireframe(); }
    void setConstantSourceColor(const Color& color);
    Color constantSourceColor() const { return renderState().constantSourceColor(); }
    void setCullFace(RenderState::CullFace face);
    void setAlphaTest(bool on);
    void setAlphaFunction(RenderState::CompareFunction function, float reference);
    void setStencilTest(bool on);
    void setStencilFunction(RenderState::CompareFunction function, std::int32_t reference, std::uint32_t mask);
    void setStencilOperation(RenderState::StencilOperation fail, RenderState::StencilOperation depthFail,
                             RenderState::StencilOperation pass);

    // ---- render settings ------------------------------------------------------------------------------
    // States the whole record: lighting, culling, blending on, texture, alpha
    // test and function, depth test, write and function, texture style, blend
    // style; pushes the record's colour onto the colour stack and sets white as
    // the current colour; with a texture animation, pushes its state onto the
    // texture matrix and switches the texture transform on (off without one).
    void applyRenderSettings(const RenderSettings& settings);
    // Pops what applyRenderSettings pushed and switches the alpha test off; the
    // other states stay for the next drawing to set.
    void unapplyRenderSettings(const RenderSettings& settings);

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
    // Queue a 2D billboard (at its position, z 0), a 3D billboard or a 3D quad
    // in the sprite batch; nothing is drawn at once.
    void drawBillboard2D(const Billboard2D& billboard);
    void drawBillboard3D(const Billboard3D& billboard);
    void drawQuad3D(const Quad3D& quad);
    void resetRenderState();

    // ---- drawing operations (CanvasDrawing.cpp) --------------------------------------------------------
    // Each states the render state it needs before it draws (flushing the
    // sprite batch first), so that what it draws does not depend on what was
    // drawn before. 2D operations work in the current world matrix at z = 0.
    // Where a blend style is given, blending is on when a colour drawn or the
    // colour stack's top is translucent or the blend style in force is not
    // "normal", and off otherwise.

    // An untextured rectangle, (x, y) its lower-left corner; depth test and
    // depth writes off.
    void fillRectangle(float x, float y, float width, float height, const Color& color,
                       RenderState::BlendStyle blendStyle = RenderState::BLEND_NORMAL);
    void fillRectangle(const math::Rectangle& rectangle, const Color& color,
                       RenderState::BlendStyle blendStyle = RenderState::BLEND_NORMAL);
    // An untextured 2D triangle (z 0); depth test and depth writes off.
    void fillTriangle(const math::Vector2D& a, const math::Vector2D& b, const math::Vector2D& c, const Color& color,
                      RenderState::BlendStyle blendStyle = RenderState::BLEND_NORMAL);
    // fillRectangle over the whole window, (0, 0) to its size in pixels, in the
    // current transform; the normal blend style.
    void fillScreen(const Color& color);
    // The same with a colour per corner: upper left, lower left, upper right,
    // lower right; smoothly shaded between them.
    void fillRectangleGradient(float x, float y, float width, float height, const Color& upperLeft,
                               const Color& lowerLeft, const Color& upperRight, const Color& lowerRight,
                               RenderState::BlendStyle blendStyle = RenderState::BLEND_NORMAL);
    void fillRectangleGradient(const math::Rectangle& rectangle, const Color& upperLeft, const Color& lowerLeft,
                               const Color& upperRight, const Color& lowerRight,
                               RenderState::BlendStyle blendStyle = RenderState::BLEND_NORMAL);
    // Four drawLine edges of width `thickness` along the rectangle's sides moved
    // outward by half the thickness and lengthened by as much at each end.
    void drawRectangleOutline(float x, float y, float width, float height, float thickness, const Color& color);
    void drawRectangleOutline(const math::Rectangle& rectangle, float thickness, const Color& color);
    // fillRectangle in `fill` (normal blending), then drawRectangleOutline in
    // `outline`, as one draw: the fill takes the opaque middle of the line
    // texture, so that the box and its edges share one texture and one state.
    void fillRectangleOutlined(float x, float y, float width, float height, const Color& fill, float thickness,
                               const Color& outline);
    // A quad with the line texture ("korveldCanvasLine") along the segment,
    // reaching `width` to either side of it (2 x width across): u runs across,
    // v from 1 at `from` to 0 at `to`. Drawn with the alpha test (greater than
    // 0), which is off again afterwards; `depth` sets depth test and writes.
    void drawLine(const math::Vector2D& from, const math::Vector2D& to, const Color& color, float width,
                  bool depth = false, RenderState::BlendStyle blendStyle = RenderState::BLEND_NORMAL);
    // 48 drawLine segments around the current origin, 7.5 degrees each, from
    // and back to (0, radius).
    void drawCircleOutline(float radius, const Color& color, float width);
    // A textured strip of the style along the points (fewer than two: nothing).
    // With toScreen the edge points and lengths are mapped from world to screen
    // through the engine view (engineView; points as given when there is none).
    void drawLineStrip2D(const container::Vector<math::Vector2D>& points, const LineStyle& style, bool toScreen);
    // The same along a spline of at least four control points and a length
    // above 0, each segment sampled in the style's steps.
    void drawSpline2D(const math::Spline2D& spline, const LineStyle& style, bool toScreen);

    // An untextured, unlit triangle with depth test and writes on.
    void fillTriangle3D(const math::Vector3D& a, const math::Vector3D& b, const math::Vector3D& c,
                        const Color& color);
    // drawPolyline of the two points with a line style of the width, colour and
    // blend style: the line texture, alpha test (greater than 0), facing the
    // camera when the canvas has one and in the x-y plane otherwise.
    void drawStyledLine(const math::Vector3D& from, const math::Vector3D& to, const Color& color, float width,
                        bool depth = false, RenderState::BlendStyle blendStyle = RenderState::BLEND_NORMAL);
    // The style's strip through the points (video::LineStripBuilder), in the
    // canvas's current colour; fewer than two points draw nothing.
    void drawPolyline(const container::Vector<math::Vector3D>& points, const LineStyle& style);
    // The style's strip along the spline, each segment in the style's steps.
    // Nothing for fewer than four control points, a fully transparent style
    // colour or a length that is not above 0.
    void drawCurve(const math::Spline3D& spline, const LineStyle& style);
    // The box's 12 edges as drawStyledLine.
    void drawBox3DOutline(const math::Box& box, float width, const Color& color, bool depth);
    // The box's six faces (+z, -z, -x, +x, +y, -y), each a strip of four corners
    // turning counter-clockwise seen from outside, culled from inside; flat
    // shaded, lit with face normals when withNormals is true.
    void fillBox3D(const math::Box& box, const Color& color, bool withNormals, bool depth);
    // Every edge between neighbouring samples of the height map as a
    // drawStyledLine of width 1: in one colour, or coloured by its two ends'
    // heights (after the world matrix) against the level: blue both below,
    // magenta one below, red otherwise.
    void drawHeightMapGrid(const math::HeightMap& heightMap);
    void drawHeightMapGridAgainstLevel(const math::HeightMap& heightMap, float level);

    // ---- backdrop (CanvasBackdrop.cpp) -------------------------------------------------------------
    // The six faces of a cube centred on the camera, its half size the mean of
    // the camera's near and far clip distances, drawn without lighting,
    // culling, depth test or depth writes, one strip per face in the order 2,
    // 1, 3, 0, 4, 5. faces: 0 x = -s, 1 x = +s, 2 z = +s, 3 z = -s, 4 y = +s,
    // 5 y = -s; a null face is skipped. Nothing at all without a camera or
    // with an orthographic one.
    void renderSkyBox(Texture* const faces[6]);
    // The sea: each layer of the water as one strip over a square grid
    // reaching 15,000 units from the current origin in x and z (the camera's
    // far clip is 10,000 while it is drawn and goes back to its value
    // afterwards), then the water's quads and its ribbons. Flat shaded; the
    // world matrix is left as it was found.
    void renderWater(const WaterSurface& water);

    // Drawn with the shape's and the cloth's own data; defined with them (in the
    // shapes layer), not in this library.
    void renderShape(shape::Shape& shape);
    void renderCloth(cloth::Cloth& cloth);

    // The 2D view of the current game engine, which drawLineStrip2D and
    // drawSpline2D map through when asked to draw on screen; whoever makes an
    // engine current installs its view (null: none). Not owned.
    static void setEngineView(const View2D* view);
    static const View2D* engineView();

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
