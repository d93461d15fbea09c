/*
 * Draws a scene in two stages. Recording picks the main camera, sorts sprites and emitters with
 * live puffs back to front, and writes them and the canvases into three draw lists: the world, the
 * interface under the blur and the interface over it. Rendering replays those lists, relying on
 * the recording just before it for camera, clear colour and blur level. The per-frame entry point
 * records and, given something to draw on, renders; the immediate capture calls do both on demand.
 */
#include "platform/scene2d/RenderSystem.h"

#include <algorithm>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene2d/BlurEffect.h"
#include "platform/scene2d/Camera.h"
#include "platform/scene2d/ParticleEmitter.h"
#include "platform/scene2d/Screen.h"
#include "platform/scene2d/SpriteRenderer.h"
#include "platform/scene2d/Transform2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextMeasurer.h"

namespace dr {

namespace t2 = transform2d;

namespace {
// Holds plain pointers, added by the constructor and removed by the destructor. The function-local
// static is made on first use, so it is ready whatever the order of static initialisation.
std::vector<std::pair<const Engine*, RenderSystem*>>& Systems() {
    static std::vector<std::pair<const Engine*, RenderSystem*>> systems;
    return systems;
}

bool Drawable(const Component& c, const Engine& engine) {
    if (!c.IsAlive() || &c.engine() != &engine) return false;
    const SceneObject& o = c.object();
    return o.IsAlive() && o.activeInHierarchy();
}

/// Whether the sprite's bounds, placed by `toWorld`, reach into the camera's view.
bool InView(const VectorSprite& sprite, const Affine2& toWorld, Vec2 viewMin, Vec2 viewMax) {
    // With no bounds there is nothing to test, so the sprite is drawn.
    if (!sprite.HasBounds()) return true;
    const Vec2 lo = sprite.boundsMin, hi = sprite.boundsMin + sprite.boundsSize;
    // All four corners are needed because a rotated sprite can reach furthest at any of them. The
    // box around them can be larger than the sprite, so one just outside the view may still be
    // drawn.
    const Vec2 corners[4] = {toWorld.Apply(lo), toWorld.Apply({hi.x, lo.y}), toWorld.Apply(hi), toWorld.Apply({lo.x, hi.y})};
    Vec2 a = corners[0], b = corners[0];
    for (const Vec2& c : corners) {
        a = {std::min(a.x, c.x), std::min(a.y, c.y)};
        b = {std::max(b.x, c.x), std::max(b.y, c.y)};
    }
    return b.x >= viewMin.x && a.x <= viewMax.x && b.y >= viewMin.y && a.y <= viewMax.y;
}
}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
    items_.reserve(256);
    canvases_.reserve(16);
    Systems().emplace_back(&engine, this);
}

RenderSystem::~RenderSystem() {
    auto& s = Systems();
    s.erase(std::remove_if(s.begin(), s.end(), [this](const auto& entry) { return entry.second == this; }), s.end());
}

RenderSystem* RenderSystem::Of(const Engine& engine) {
    for (const auto& [e, system] : Systems())
        if (e == &engine) return system;
    return nullptr;
}

// The renderer is not owned: it must stay alive until another one or null is set. With null,
// screenshots use the offscreen renderer.
void RenderSystem::SetRenderer(Renderer* renderer) { renderer_ = renderer; }

void RenderSystem::RequestScreenshot(std::filesystem::path path, std::function<void(bool)> done) {
    screenshots_.push_back({std::move(path), std::move(done)});
}

void RenderSystem::Record(Renderer* measuringWith) {
    const Vec2 screen = Screen::size();
    const ui::TextMeasurer measure(measuringWith);
    world_.Clear();
    underBlur_.Clear();
    overBlur_.Clear();
    spritesDrawn_ = spritesCulled_ = 0;

    // The camera.
    const Camera* camera = Camera::Main(engine_);
    hasCamera_ = camera != nullptr;
    clearColor_ = camera ? camera->backgroundColor : Color::Black();
    blurLevel_ = 0;
    if (camera) {
        camera_ = camera->ToCamera2D();
        if (const BlurEffect* blur = camera->GetComponent<BlurEffect>()) blurLevel_ = blur->EffectiveLevel();
    }

    // The world, back to front.
    if (camera) {
        world_.SetPixelsPerUnit(camera_.PixelsPerUnit(screen));
        const Vec2 half = camera_.HalfExtents(screen);
        const Vec2 viewMin = camera_.position - half, viewMax = camera_.position + half;

        items_.clear();
        for (SpriteRenderer* s : ComponentRegistry<SpriteRenderer>::All()) {
            if (!s->enabled || !s->sprite || !s->sprite->draw || !Drawable(*s, engine_)) continue;
            items_.push_back({s->sortingOrder, s->object().position().z, s->serial(), s, nullptr});
        }
        for (ParticleEmitter* p : ComponentRegistry<ParticleEmitter>::All()) {
            if (p->particleCount() == 0 || !Drawable(*p, engine_) || !p->enabled()) continue;
            items_.push_back({p->sortingOrder, p->object().position().z, p->serial(), nullptr, p});
        }
        // sortingOrder wins over depth: order 0 at z 1 is drawn before order 1 at z 9. Within one
        // order, z 9 is drawn before z 1, which then covers it.
        std::sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.depth != b.depth) return a.depth > b.depth;   // further away first
            return a.serial < b.serial;
        });
        for (const WorldItem& item : items_) {
            if (item.emitter) {
                // Puffs are kept in world coordinates, so they need no transform; they are not
                // tested against the view.
                item.emitter->Record(world_);
                continue;
            }
            const SpriteRenderer& s = *item.sprite;
            const Affine2 toWorld = t2::LocalToWorld(s.object());
            if (!InView(*s.sprite, toWorld, viewMin, viewMax)) {
                ++spritesCulled_;
                continue;
            }
            // Each push has its pop, so a sprite's placement and tint do not carry over to the
            // next item.
            world_.PushTransform();
            world_.SetTransform(toWorld);
            world_.PushTint(s.color);
            s.sprite->draw(world_);
            world_.PopTint();
            world_.PopTransform();
            ++spritesDrawn_;
        }
    }

    // The interface.
    ui::Canvas::CollectRoots(engine_, canvases_);
    const double time = engine_.clock().realTime;
    for (ui::Canvas* c : canvases_) {
        if (c->renderMode == ui::CanvasRenderMode::WorldSpace) {
            if (!camera) continue;
            c->Layout(screen, &camera_);
            // Recorded into the same list after the sprites, so world-space canvases are drawn
            // over all of them.
            c->Record(world_, measure, time);
        } else {
            c->Layout(screen, nullptr);
            c->Record(c->blurredWithScene ? underBlur_ : overBlur_, measure, time);
        }
    }
}

// The order makes the layers: the blur is set after the world and the first interface list, which
// it softens, and before the second list, which stays sharp.
bool RenderSystem::Render(Renderer& renderer) {
    renderer.BeginFrame(clearColor_);
    if (hasCamera_) renderer.DrawWorld(world_, camera_);
    renderer.DrawScreen(underBlur_);
    if (blurLevel_ > 0) renderer.SetBlur(blurLevel_);
    renderer.DrawScreen(overBlur_);
    renderer.EndFrame();
    ++framesRendered_;
    return true;
}

Renderer* RenderSystem::RendererForCapture() {
    if (renderer_) return renderer_;
    const Vec2 screen = Screen::size();
    if (offscreen_) {
        const Vec2 size = offscreen_->OutputSize();
        // The screen size has changed since the last capture, so the old picture goes and one that
        // fits is made below.
        if (size.x != screen.x || size.y != screen.y) offscreen_.reset();
    }
    if (!offscreen_) {
        std::string whyNot;
        offscreen_ = SdlRenderer::CreateOffscreen(Screen::width(), Screen::height(), &whyNot);
        if (!offscreen_) {
            Log::Errorf("no offscreen renderer for a screenshot: {}", whyNot);
            return nullptr;
        }
    }
    return offscreen_.get();
}

void RenderSystem::Draw(Engine&) {
    if (renderer_) {
        // Taken before recording, so a resized output is laid out and projected at its new size in
        // this same frame.
        const Vec2 out = renderer_->OutputSize();
        Screen::SetSize(static_cast<int>(out.x), static_cast<int>(out.y));
    }
    const bool capture = !screenshots_.empty();
    if (!recording && !capture && !renderer_) return;

    // The offscreen renderer is made only for a pending screenshot; recording alone leaves this
    // null and still fills the lists.
    Renderer* drawWith = renderer_ ? renderer_ : capture ? RendererForCapture() : nullptr;
    Record(drawWith);
    if (!drawWith) {
        // Asked for a picture that cannot be drawn: say so rather than wait forever.
        for (Screenshot& s : screenshots_)
            if (s.done) s.done(false);
        screenshots_.clear();
        return;
    }
    Render(*drawWith);
    if (capture) {
        // Handlers may ask for more screenshots: take the list first.
        std::vector<Screenshot> taken;
        taken.swap(screenshots_);
        for (Screenshot& s : taken) {
            // The frame was drawn once above, so all requests in this batch save the same picture.
            const bool ok = drawWith->Screenshot(s.path);
            if (!ok) Log::Errorf("screenshot {} could not be written", s.path.string());
            if (s.done) s.done(ok);
        }
    }
}

// Records and draws a frame of its own at once; the queue of requested screenshots is left for
// Draw.
bool RenderSystem::ScreenshotNow(const std::filesystem::path& path) {
    Renderer* r = RendererForCapture();
    if (!r) return false;
    Record(r);
    Render(*r);
    return r->Screenshot(path);
}

bool RenderSystem::RenderNow(RgbaImage& out) {
    Renderer* r = RendererForCapture();
    if (!r) return false;
    Record(r);
    Render(*r);
    return r->ReadPixels(out);
}

}  // namespace dr
