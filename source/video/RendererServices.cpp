/*
 * Implements the framework's video services on top of process-wide singletons: the Canvas, the
 * Window, the KorveldD3DX device context, the layer manager and the render-group table. Most calls
 * look up the current singleton and do nothing, or answer false or an empty size, when it is
 * absent, so they can be made before a window opens or after it closes. openWindow installs the
 * canvas and then the window, so it must come before any drawing. Render groups made here are
 * owned by a private list kept beside the shared table, and the loading texture and picture come
 * from the default database.
 */
#include "video/RendererServices.h"

#include <algorithm>

#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "container/Vector.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/DirectXCanvas.h"
#include "video/DirectXWindow.h"
#include "video/KorveldD3DX.h"
#include "video/Layer.h"
#include "video/LayerManager.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"
#include "video/SplitImage.h"
#include "video/VertexBuffer.h"

namespace video {

namespace {

// The groups made for the framework and the game engines through
// registerRenderGroup, reached by name. Kept apart from the table, so that
// unregistering a name never deletes a group that belongs to a layer.
container::Vector<RenderGroup*>& ownedGroups() {
    // A function-local static, so the list exists on first use whatever the order of static
    // initialisation; in the code shown, only unregisterRenderGroup deletes the groups in it.
    static container::Vector<RenderGroup*> groups;
    return groups;
}

// The most recently made of those groups named `name`, or -1.
int ownedGroupIndex(Symbol name) {
    const container::Vector<RenderGroup*>& groups = ownedGroups();
    // Searches from the end, so when a name was registered twice the newest group answers; for
    // example, groups named [a, b, a] give index 2 for a.
    for (unsigned i = groups.size(); i > 0; --i)
        if (groups.get(i - 1)->name() == name) return static_cast<int>(i - 1);
    return -1;
}

RenderGroup* ownedGroup(Symbol name) {
    const int index = ownedGroupIndex(name);
    // Null when no owned group has the name, so the update, render and clear calls below do
    // nothing for unknown names.
    return index < 0 ? nullptr : ownedGroups().get(static_cast<unsigned>(index));
}

// The texture manager of an asset database; null for any other database.
TextureManager* textureManagerOf(Database* database) {
    KorveldDatabase* assets = database ? database->asKorveldDatabase() : nullptr;
    return assets ? assets->textureManager() : nullptr;
}

}  // namespace

RendererServices::RendererServices() = default;
RendererServices::~RendererServices() = default;

// ---- the window object ---------------------------------------------------------------------

void RendererServices::openWindow(platform::Window*, const Size2D& size, bool fullScreen, bool depthBuffer,
                                  bool stencilBuffer) {
    // The canvas comes first: the device context resets its render state once
    // the device exists.
    if (!Canvas::hasInstance()) {
        Canvas::setInstance(new DirectXCanvas());
        // A clear colour set before any canvas existed is applied here, so setClearColor may be
        // called before openWindow.
        if (m_hasClearColor) Canvas::instance()->setClearColor(m_clearColor);
    }
    // Any earlier window object is destroyed before the new one is made, so opening again replaces
    // it.
    Window::destroyInstance();
    DirectXWindow* window = new DirectXWindow();
    Window::setInstance(window);
    // The window is installed as the instance before open is called, so Window::instance already
    // answers this window during the open.
    window->open(size, fullScreen, depthBuffer, stencilBuffer);
}

void RendererServices::closeWindow() {
    Window::destroyInstance();
    KorveldD3DX::destroyInstance();
}

bool RendererServices::hasWindow() { return Window::instance() != nullptr; }

bool RendererServices::isWindowActive() { return Window::instance() && Window::instance()->isActive(); }

void RendererServices::setWindowActive(bool active) {
    if (Window* window = Window::instance()) window->setActive(active);
}

bool RendererServices::isFullScreen() { return Window::instance() && Window::instance()->isFullscreen(); }

void RendererServices::setFullScreen(bool fullScreen) {
    if (Window* window = Window::instance()) window->setFullscreen(fullScreen);
}

// Without a window this is an empty Size2D, and setUp2DProjection and the loading pictures then
// work with that size.
Size2D RendererServices::windowSize() { return Window::instance() ? Window::instance()->pixelSize() : Size2D(); }

void RendererServices::changeResolution(const Size2D& size) {
    if (Window* window = Window::instance()) window->changeResolution(size);
}

// ---- the device context -------------------------------------------------------------------------

bool RendererServices::deviceReady() { return KorveldD3DX::exists() && KorveldD3DX::instance().ready(); }

// Like deviceReady, but it asks isReady instead of ready; both answer false when no device context
// exists.
bool RendererServices::deviceHasDevice() { return KorveldD3DX::exists() && KorveldD3DX::instance().isReady(); }

// A result of zero or more counts as success, the same test swapBackBuffer applies to the canvas.
bool RendererServices::present() { return KorveldD3DX::exists() && KorveldD3DX::instance().present() >= 0; }

void RendererServices::flipToDesktop() {
    if (KorveldD3DX::exists()) KorveldD3DX::instance().flipToGDI(true);
}

void RendererServices::deleteDeviceContext() { KorveldD3DX::destroyInstance(); }

String RendererServices::errorName(std::int32_t result) { return KorveldD3DX::errorName(result); }

// ---- the canvas -----------------------------------------------------------------------------------

Canvas* RendererServices::canvas() { return Canvas::instance(); }

bool RendererServices::beginScene() {
    if (Canvas* canvas = Canvas::instance()) return canvas->beginScene();
    // Without a canvas the answer falls back to whether the device context is ready.
    return deviceReady();
}

void RendererServices::clear(unsigned mask) {
    if (Canvas* canvas = Canvas::instance()) canvas->clearBuffers(mask);
}

void RendererServices::resetMatrices() {
    if (Canvas* canvas = Canvas::instance()) canvas->resetMatrices();
}

void RendererServices::setUp2DProjection() {
    if (Canvas* canvas = Canvas::instance()) canvas->setupProjection2DForSize(windowSize());
}

void RendererServices::pushColor() {
    if (Canvas* canvas = Canvas::instance()) canvas->pushColor();
}

void RendererServices::multiplyColor(const Color& color) {
    if (Canvas* canvas = Canvas::instance()) canvas->multiplyColor(color);
}

void RendererServices::popColor() {
    if (Canvas* canvas = Canvas::instance()) canvas->popColor();
}

void RendererServices::endScene() {
    if (Canvas* canvas = Canvas::instance()) canvas->endScene();
}

bool RendererServices::swapBackBuffer() {
    if (Canvas* canvas = Canvas::instance()) return canvas->swapBackBuffer() >= 0;
    // Without a canvas the frame is presented straight through the device context.
    return present();
}

void RendererServices::setClearColor(const Color& color) {
    m_clearColor = color;
    // The flag tells openWindow that a colour was chosen, since m_clearColor alone cannot tell a
    // chosen colour from its default.
    m_hasClearColor = true;
    if (Canvas* canvas = Canvas::instance()) canvas->setClearColor(color);
}

void RendererServices::setEngineView(const View2D* view) { Canvas::setEngineView(view); }

// ---- layers and render groups ------------------------------------------------------------------

void RendererServices::renderLayers() {
    if (Canvas* canvas = Canvas::instance()) LayerManager::instance().render(*canvas);
}

void RendererServices::addLayer(Symbol name) { LayerManager::instance().addLayer(new Layer(name)); }

bool RendererServices::routeEventToLayers(const framework::Event& event) {
    return LayerManager::instance().handleEvent(event);
}

void RendererServices::updateLayers(float step) { LayerManager::instance().update(step); }

RenderGroup* RendererServices::registerRenderGroup(Symbol name) {
    // The group goes into the private list, which owns it, and into the shared table, where other
    // code finds it by name; the caller must not delete the returned pointer.
    RenderGroup* group = new RenderGroup(name);
    ownedGroups().put(group);
    RenderGroupTable::instance().add(group);
    return group;
}

void RendererServices::unregisterRenderGroup(Symbol name) {
    const int index = ownedGroupIndex(name);
    if (index < 0) return;
    // removeAt takes this group out of the owned list and returns it; older groups with the same
    // name stay in place.
    RenderGroup* group = ownedGroups().removeAt(static_cast<unsigned>(index));
    // The entry goes only when it is still this group's.
    if (RenderGroupTable::exists() && RenderGroupTable::instance().group(name) == group)
        RenderGroupTable::instance().remove(group);
    // The group is deleted in any case; if its table entry had been replaced by a later group of
    // the same name, that later entry stays.
    delete group;
}

void RendererServices::updateRenderGroup(Symbol name, float step) {
    if (RenderGroup* group = ownedGroup(name)) group->update(step);
}

void RendererServices::renderRenderGroup(Symbol name, Canvas* canvas) {
    RenderGroup* group = ownedGroup(name);
    // Both the group and the given canvas must exist; a null canvas draws nothing.
    if (group && canvas) group->render(*canvas);
}

void RendererServices::clearRenderGroup(Symbol name) {
    // The group itself stays registered and can be filled again; only its renderables are handed
    // to deleteRenderables.
    if (RenderGroup* group = ownedGroup(name)) group->deleteRenderables();
}

void RendererServices::destroyRenderGroupTable() { RenderGroupTable::destroyInstance(); }

// ---- frame capture and the frame-rate meter -----------------------------------------------------

void RendererServices::readCaptureSettings(const bang::Dictionary& settings) { m_capture.read(settings); }

void RendererServices::captureFrameRendered() { m_capture.frameRendered(); }

void RendererServices::setRasterizing(bool on) {
    if (Canvas* canvas = Canvas::instance()) canvas->setRasterizing(on);
}

void RendererServices::toggleVideoCapture() { m_capture.setEnabled(!m_capture.isEnabled()); }

void RendererServices::showFrameRateMeter(bool show) { m_frameRateMeter.setVisible(show); }

// ---- textures and the loading picture ----------------------------------------------------------

void RendererServices::releaseVertexBuffers() { VertexBufferRegistry::releaseAll(); }

void RendererServices::unloadTexturesExcept(Database* database, const container::HashTable<Symbol, bool>& names) {
    TextureManager* manager = textureManagerOf(database);
    // Nothing happens for a null database or one that has no texture manager.
    if (!manager) return;
    // Each texture whose name is not a key of names is unloaded, whatever bool the key maps to;
    // the textures that are kept are left as they are.
    for (Symbol name : manager->textureNames())
        if (!names.containsKey(name)) manager->texture(name)->unload();
}

void RendererServices::releaseTextureDeviceObjects(Database* database) {
    if (TextureManager* manager = textureManagerOf(database)) manager->unloadAll();
}

void RendererServices::loadLoadingTexture(Symbol name, const String& file, unsigned flags) {
    Database* database = Database::defaultDatabase();
    TextureManager* manager = textureManagerOf(database);
    if (!manager) return;
    // A texture names its file relative to the data folder.
    const String folder = database->path() + u"/";
    // The folder prefix is stripped when the file lies inside it: with folder "data/", the file
    // "data/ui/load.png" becomes "ui/load.png", while a file elsewhere is passed on unchanged.
    const String relative = file.startsWith(folder.text()) ? String(file.substring(folder.numChars())) : file;
    manager->add(new TextureSimple(database, name, relative, 512, false, Texture::WRAP_REPEAT, flags,
                                   Texture::IPHONE_PVR_PERCEPTUAL));
}

void RendererServices::drawLoadingTexture(Symbol name) {
    Canvas* canvas = Canvas::instance();
    TextureManager* manager = textureManagerOf(Database::defaultDatabase());
    if (!canvas || !manager || !manager->exists(name)) return;
    // The window's size in the texture's pixels from its top-left corner: the
    // picture is drawn at its own scale, not stretched. Its pixels are loaded
    // first: the size listed for it gives way to the picture's own.
    const Size2D window = windowSize();
    Texture* texture = manager->texture(name);
    if (TextureSimple* image = texture->simpleTexture()) image->pixelBuffer();
    Billboard2D picture(texture);
    // Size, position and sub-rectangle all come from the window's pixel size: a 1280 by 720 window
    // gives a 1280 by 720 billboard centred at (640, 360) that takes the texture's 0 to 1280
    // across and 0 to 720 down.
    picture.setSize(math::Vector2D(static_cast<float>(window.w), static_cast<float>(window.h)));
    picture.setPosition(static_cast<float>(window.w) / 2.0f, static_cast<float>(window.h) / 2.0f);
    picture.setSubRect(0, static_cast<int>(window.w), 0, static_cast<int>(window.h));
    canvas->drawBillboard2D(picture);
    // The batch is flushed before returning, so the picture is submitted while the local billboard
    // still exists.
    canvas->flushBatch();
}

void RendererServices::releaseLoadingTexture(Symbol name) {
    TextureManager* manager = textureManagerOf(Database::defaultDatabase());
    if (manager && manager->exists(name)) manager->texture(name)->unload();
}

bool RendererServices::loadLoadingImage(const String& file) {
    // The old image is released before the new one is built, so the two are never held at the same
    // time.
    m_loadingImage.reset();
    m_loadingImage = std::make_unique<SplitImage>(file, String(u"loadingScreen"), 256);
    // An image with no tiles is dropped, and the call then answers false.
    if (m_loadingImage->tileCount() == 0) m_loadingImage.reset();
    return m_loadingImage != nullptr;
}

void RendererServices::drawLoadingImage() {
    Canvas* canvas = Canvas::instance();
    if (!canvas || !m_loadingImage) return;
    const Size2D window = windowSize();
    // Taking the larger ratio makes the image cover the window and overflow on one axis: a 1024 by
    // 768 image on a 1280 by 720 window gives max(1.25, 0.9375) = 1.25, so the image is 960 pixels
    // high and 240 are cut.
    const float scale = std::max(static_cast<float>(window.w) / m_loadingImage->width(),
                                 static_cast<float>(window.h) / m_loadingImage->height());
    canvas->pushMatrix();
    // The translation comes before the scale, so the scale works about the window centre; the push
    // and pop keep the caller's matrix.
    canvas->translateXY(static_cast<float>(window.w) / 2.0f, static_cast<float>(window.h) / 2.0f);
    canvas->scaleXY(scale, scale);
    m_loadingImage->render(*canvas);
    canvas->popMatrix();
}

void RendererServices::releaseLoadingImage() { m_loadingImage.reset(); }

}  // namespace video
