/*
 * Draws the enabled cameras in order of depth, each with its meshes first and then its sorted
 * sprites, and lays the systems' overlays on top. With onlyOnChange_ set, OnRender first runs
 * DrawFrame as a recording pass that hashes what would be drawn; the real pass follows only when
 * the hash changed or a redraw was asked for. Both passes share one path and part at recording_,
 * so anything new that affects the picture must be hashed there too. Masked sprites are clipped in
 * the shader when their group has one usable mask, otherwise through the stencil buffer.
 */
#include "engine/render/RenderSystem.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/PictureStreamer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
    vNormal = mat3(uModel) * aNormal;
}
)";

// One light from the viewer's upper left (z towards the viewer is negative).
const char* kMeshFragment = R"(
in vec3 vNormal;
uniform vec4 uColour;
uniform int uLit;
out vec4 fragColour;
void main() {
    vec3 light = normalize(vec3(-0.4, 0.6, -1.0));
    float diffuse = max(dot(normalize(vNormal), light), 0.0);
    float shade = uLit != 0 ? 0.35 + 0.65 * diffuse : 1.0;
    fragColour = vec4(uColour.rgb * shade, uColour.a);
}
)";

// Corners run lower left, lower right, upper right, upper left, in world space; the mask uv in
// DrawSprites follow the same order. The pivot is a fraction of the size: size (2, 4) with pivot
// (0.5, 0) spans x from -1 to 1 and y from 0 to 4.
void QuadCorners(const Sprite& sprite, const glm::mat4& world, bool flipX, glm::vec3 out[4]) {
    const glm::vec2 size = sprite.worldSize();
    const glm::vec2 lo = -sprite.pivot * size;
    const glm::vec2 hi = lo + size;
    glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    // Mirrors about the pivot, not the middle: x from -1 to 3 becomes 1 to -3. The corner order
    // stays, so the picture turns with the quad.
    if (flipX)
        for (auto& p : local) p.x = -p.x;
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(world * glm::vec4(local[i], 0.0f, 1.0f));
}

// Turns the pixel rectangle (x, y, width, height) into left, top, right and bottom fractions of
// the texture: (50, 0, 100, 50) in a 200 x 100 texture gives (0.25, 0, 0.75, 0.5). A sprite
// without a sized texture gets the whole range.
glm::vec4 SpriteUv(const Sprite& sprite) {
    if (!sprite.texture || sprite.texture->width() <= 0) return {0, 0, 1, 1};
    const auto w = float(sprite.texture->width()), h = float(sprite.texture->height());
    return {sprite.rect.x / w, sprite.rect.y / h, (sprite.rect.x + sprite.rect.z) / w, (sprite.rect.y + sprite.rect.w) / h};
}

// Looks at the object and its direct children, no deeper; WriteMasks and ShaderMaskOf gather masks
// by the same rule and must stay in step. A mask without a sprite counts here but adds no shape,
// so a group can exist with nothing to be inside of.
bool HasMask(const GameObject& o) {
    auto own = o.GetComponent<SpriteMask>();
    if (own && own->enabled()) return true;
    for (const auto& c : o.children()) {
        auto m = c->GetComponent<SpriteMask>();
        if (m && m->enabled() && c->activeInHierarchy()) return true;
    }
    return false;
}

// The object whose masks clip this sprite: the nearest ancestor (itself included) holding a mask.
const GameObject* MaskGroup(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent())
        if (HasMask(*g)) return g;
    return nullptr;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The range test comes first because shifting by a negative count or by 32 and more is undefined.
bool LayerVisible(const Camera& camera, const GameObject& o) {
    const int layer = o.layer();
    return layer >= 0 && layer < 32 && (camera.cullingMask() & (1u << layer)) != 0;
}

}  // namespace

struct RenderSystem::SpriteItem {
    SpriteRenderer* renderer;
    const GameObject* group;
    float depth;
    std::size_t sequence;
};

// The GL context has to be current before this runs, as it queries the driver and builds the
// shader. A null string from glGetString is replaced before it reaches the log.
RenderSystem::RenderSystem(Engine& engine) : EngineSystem(engine) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    spdlog::info("Drawing with {} ({})", version ? version : "no GL",
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)) ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : "");
    batch_ = std::make_unique<SpriteBatch>();
    meshShader_ = std::make_unique<GLShader>("mesh", kMeshVertex, kMeshFragment);
    // A software rasteriser fetches from every texture a program can hold, on every fragment: there
    // fewer textures per call cost a few calls and save most of the fill time.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    if (renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos) {
        batch_->setTexturesPerCall(2);
        spdlog::info("Software rasteriser: two textures per sprite batch");
    }
}

RenderSystem::~RenderSystem() { Shutdown(); }

// Has to run while the GL context is still current. batch_ doubles as the sign of being alive, so
// a second call, such as the destructor's after an explicit one, returns at once.
void RenderSystem::Shutdown() {
    if (!batch_) return;
    if (batch_->peakGpuBytes() > 0)
        spdlog::info("Pictures on the GPU: {:.1f} MB at most, {:.1f} MB in {} pictures at the end",
                     double(batch_->peakGpuBytes()) / 1048576.0, double(batch_->gpuBytes()) / 1048576.0, batch_->gpuTextures());
    for (auto& [key, e] : meshes_) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
        if (auto m = e.mesh.lock()) m->gpuHandle = 0;
    }
    meshes_.clear();
    for (auto& weak : targets_)
        if (auto t = weak.lock()) t->ReleaseGpu();
    targets_.clear();
    if (screenTarget_) screenTarget_->ReleaseGpu();
    batch_.reset();
    meshShader_.reset();
}

void RenderSystem::setScreenSize(int width, int height) { screen_ = glm::ivec2(std::max(1, width), std::max(1, height)); }

void RenderSystem::setScreenTarget(std::shared_ptr<RenderTarget> target) {
    screenTarget_ = std::move(target);
    if (screenTarget_) setScreenSize(screenTarget_->width(), screenTarget_->height());
}

// An orthographic projection: orthographicSize is half the visible height, so size 5 at aspect 2
// shows 10 units to each side and 5 up and down. The view is built from position and rotation
// alone, so scaling the camera's object does not zoom.
glm::mat4 RenderSystem::ViewProjection(const Camera& camera, float aspect) {
    const Transform& t = camera.transform();
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    const glm::mat4 view = glm::inverse(world);
    const float size = std::max(1e-4f, camera.orthographicSize());
    // A far plane at or before the near one is moved past it, since f - n divides below. With n =
    // 1 and f = 101, z = 1 lands on -1 and z = 101 on 1.
    const float n = camera.nearClipPlane(), f = std::max(camera.nearClipPlane() + 1e-4f, camera.farClipPlane());
    // Looking along +z: a larger z is farther and gets a larger depth.
    glm::mat4 projection(0.0f);
    projection[0][0] = 1.0f / (size * aspect);
    projection[1][1] = 1.0f / size;
    projection[2][2] = 2.0f / (f - n);
    projection[3][2] = -(f + n) / (f - n);
    projection[3][3] = 1.0f;
    return projection * view;
}

void RenderSystem::OnRender() {
    drewLastFrame_ = false;
    // A panel picture dropped from the streamer's cache frees its GPU copy (some 20 MB) at once,
    // before the next one goes up.
    if (ok()) batch_->CollectGarbage();
    if (!drawing_) return;
    // Comes before the early return below, so pictures also go up on frames that are not redrawn.
    UploadAhead(kUploadAheadBytes);
    if (onlyOnChange_) {
        batch_->setKeepRecord(explainRedraws_);
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t signature = FrameSignature();
        work_.signatureMs += MsSince(start);
        if (signature == lastSignature_ && !redraw_) return;
        lastSignature_ = signature;
        if (explainRedraws_) {
            auto record = batch_->TakeRecord();
            const std::string changed = WhatChanged(lastRecord_, record);
            spdlog::info("Frame {} drawn again: {}", engine().time().frameCount, changed.empty() ? "redraw asked for" : changed);
            lastRecord_ = std::move(record);
        }
    }
    redraw_ = false;
    const auto start = std::chrono::steady_clock::now();
    // What the frame needs goes up before it starts drawing (known from its signature's pass).
    if (onlyOnChange_) batch_->UploadPending();
    DrawFrame();
    work_.drawMs += MsSince(start);
    drewLastFrame_ = true;
}

RenderSystem::Work RenderSystem::TakeWork() {
    Work work = std::exchange(work_, {});
    if (batch_) work.batch = batch_->TakeWork();
    return work;
}

void RenderSystem::UploadAhead(std::size_t budget) {
    auto* streamer = engine().Find<PictureStreamer>();
    if (!streamer || !ok()) return;
    for (const auto& texture : streamer->CachedTextures()) {
        if (budget == 0) break;
        batch_->UploadAhead(texture, budget);
    }
}

// Compares the two records position by position, so one item inserted early can make those after
// it count as changed as well. Six differing items give four named ones and "and 2 more"; a
// difference in length is added at the end.
std::string RenderSystem::WhatChanged(const std::vector<SpriteBatch::RecordedItem>& before,
                                      const std::vector<SpriteBatch::RecordedItem>& after) {
    constexpr int kNamed = 4;
    std::string out;
    int changed = 0;
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (before[i].hash == after[i].hash) continue;
        if (++changed <= kNamed) {
            const std::string& picture = after[i].picture.empty() ? before[i].picture : after[i].picture;
            out += fmt::format("{}#{} {}", out.empty() ? "" : ", ", i, picture.empty() ? "state" : "quad of " + picture);
        }
    }
    if (changed > kNamed) out += fmt::format(" and {} more", changed - kNamed);
    if (before.size() != after.size())
        out += fmt::format("{}{} items instead of {}", out.empty() ? "" : "; ", after.size(), before.size());
    return out;
}

// Runs DrawFrame with drawing replaced by hashing. DrawFrame starts by clearing stats_, so the
// numbers of the last drawn frame are put back afterwards. The two recording flags, here and in
// the batch, have to go on and off together.
std::uint64_t RenderSystem::FrameSignature() {
    if (!ok()) return 0;
    const Stats kept = stats_;
    recording_ = true;
    batch_->setRecording(true);
    batch_->resetHash();
    DrawFrame();
    batch_->setRecording(false);
    recording_ = false;
    stats_ = kept;
    return batch_->hash();
}

void RenderSystem::DrawFrame() {
    if (!ok()) return;
    stats_ = {};
    batch_->resetDrawCalls();
    // The screen size goes into the hash, so a resize counts as a change. In the real pass a
    // screen target that cannot be set up ends the frame here.
    if (recording_) batch_->HashBytes(&screen_, sizeof screen_);
    else if (screenTarget_ && !screenTarget_->Ensure()) return;

    std::vector<Camera*> cameras;
    for (const auto& root : engine().scene().roots()) root->GetComponentsInChildren<Camera>(cameras);
    std::erase_if(cameras, [](Camera* c) { return !c->enabled(); });
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });

    // The screen starts black so that nothing of the last frame shows where no camera clears.
    if (!recording_) {
        if (screenTarget_) screenTarget_->Bind();
        else glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screen_.x, screen_.y);
        glClearColor(0, 0, 0, 1);
        glStencilMask(0xff);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    for (Camera* camera : cameras) DrawCamera(*camera);

    // The last camera may have left its own target and viewport in place; overlays need the
    // screen, no depth or stencil test, and plain blending.
    if (!recording_) {
        if (screenTarget_) screenTarget_->Bind();
        else glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screen_.x, screen_.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    const glm::vec2 screen(screen_);
    // Maps pixels with the origin at the lower left to clip space: on a screen 800 wide, x = 0
    // goes to -1, 400 to 0 and 800 to 1.
    batch_->Begin(glm::mat4{{2.0f / screen.x, 0, 0, 0}, {0, 2.0f / screen.y, 0, 0}, {0, 0, 1, 0}, {-1, -1, 0, 1}}, screen_);
    batch_->setAlphaTest(-1.0f);
    // Overlays are asked in the recording pass as well, so DrawOverlay can run twice for one frame
    // and should not advance any state of its own.
    engine().ForEachSystem([&](EngineSystem& s) {
        if (auto* overlay = dynamic_cast<OverlayDrawer*>(&s)) overlay->DrawOverlay(*batch_, screen);
    });
    batch_->Flush();
    stats_.drawCalls += batch_->drawCalls();
    if (!recording_) {
        batch_->CollectGarbage();
        batch_->EndFrame();
    }
}

// Draws one camera into its target texture, else the screen target, else the window, or only
// hashes it while recording. Capture calls it outside a frame too, so it binds its own framebuffer
// and sets its own viewport.
void RenderSystem::DrawCamera(Camera& camera) {
    if (!camera.gameObject().activeInHierarchy()) return;
    const auto& target = camera.targetTexture();
    glm::ivec2 size = screen_;
    if (recording_) {
        if (target) size = {target->width(), target->height()};
        const RenderTarget* t = target.get();
        const struct {
            const RenderTarget* target;
            glm::ivec2 size;
            glm::vec4 background;
            bool clears;
        } seen{t, size, camera.backgroundColor(), camera.clearsColor()};
        // Hashed field by field, since the struct's padding bytes have no defined value and could
        // make equal frames look different.
        batch_->HashBytes(&seen.target, sizeof seen.target);
        batch_->HashBytes(&seen.size, sizeof seen.size);
        batch_->HashBytes(&seen.background, sizeof seen.background);
        batch_->HashBytes(&seen.clears, sizeof seen.clears);
    } else if (target) {
        if (std::none_of(targets_.begin(), targets_.end(), [&](const auto& w) { return w.lock() == target; })) {
            std::erase_if(targets_, [](const auto& w) { return w.expired(); });
            targets_.push_back(target);
        }
        if (!target->Ensure()) return;
        target->Bind();
        size = {target->width(), target->height()};
    } else if (screenTarget_) {
        screenTarget_->Bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ++stats_.cameras;
    if (!recording_) {
        glViewport(0, 0, size.x, size.y);
        const glm::vec4 bg = camera.backgroundColor();
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glStencilMask(0xff);
        glDepthMask(GL_TRUE);
        // Depth and stencil are cleared even when the colour is kept, so a later camera draws over
        // the earlier ones whatever their depths.
        glClear((camera.clearsColor() ? GL_COLOR_BUFFER_BIT : 0u) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    viewProjection_ = ViewProjection(camera, float(size.x) / float(size.y));
    viewport_ = size;
    viewDirection_ = glm::normalize(camera.transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f));

    const glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.0f), camera.transform().position()) *
                                        glm::mat4_cast(camera.transform().rotation()));
    std::vector<SpriteRenderer*> sprites;
    std::vector<MeshRenderer*> meshes;
    for (const auto& root : engine().scene().roots()) {
        root->GetComponentsInChildren<SpriteRenderer>(sprites);
        root->GetComponentsInChildren<MeshRenderer>(meshes);
    }
    std::erase_if(meshes, [&](MeshRenderer* m) { return !m->enabled() || !m->mesh() || !LayerVisible(camera, m->gameObject()); });
    DrawMeshes(meshes, viewProjection_);

    std::vector<SpriteItem> items;
    items.reserve(sprites.size());
    std::unordered_map<const GameObject*, const GameObject*> groups;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        SpriteRenderer* r = sprites[i];
        if (!r->enabled() || !r->sprite() || !LayerVisible(camera, r->gameObject())) continue;
        const GameObject* group = nullptr;
        // A sprite to be shown outside a mask but with no group goes on with a null group, and
        // DrawSprites then draws it unclipped.
        if (r->maskInteraction() != MaskInteraction::None) {
            const GameObject* owner = &r->gameObject();
            auto it = groups.find(owner);
            group = it != groups.end() ? it->second : (groups[owner] = MaskGroup(*owner));
            // Inside a mask that does not exist: nothing shows.
            if (!group && r->maskInteraction() == MaskInteraction::VisibleInsideMask) continue;
        }
        const float depth = (view * glm::vec4(r->transform().position(), 1.0f)).z;
        items.push_back({r, group, depth, i});
    }
    // Sorting layer decides first, then sorting order, and depth only between equals: order 1 at
    // depth 3 is drawn before order 2 at depth 50, and so lies under it although it is nearer.
    std::stable_sort(items.begin(), items.end(), [](const SpriteItem& a, const SpriteItem& b) {
        if (a.renderer->sortingLayer() != b.renderer->sortingLayer()) return a.renderer->sortingLayer() < b.renderer->sortingLayer();
        if (a.renderer->sortingOrder() != b.renderer->sortingOrder()) return a.renderer->sortingOrder() < b.renderer->sortingOrder();
        if (a.depth != b.depth) return a.depth > b.depth;  // farther first
        return a.sequence < b.sequence;
    });
    DrawSprites(items);
    // Moves the batch's count into stats_ and zeroes it, so DrawFrame's last addition counts the
    // overlays alone.
    stats_.drawCalls += batch_->drawCalls();
    batch_->resetDrawCalls();
}

// Returns the mesh's vertex array, uploading it on first use. Entries are keyed by address, which
// a new mesh can inherit from a dead one; the expired weak pointer shows this and the old buffers
// go. Vertices and indices are copied once, so later edits to a Mesh do not show.
unsigned RenderSystem::GpuMesh(const std::shared_ptr<Mesh>& mesh, int& indexCount) {
    for (auto it = meshes_.begin(); it != meshes_.end(); ++it) {
        if (it->first != mesh.get()) continue;
        if (!it->second.mesh.expired()) {
            indexCount = it->second.indexCount;
            return it->second.vao;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
        break;
    }
    GpuMeshEntry e;
    e.mesh = mesh;
    e.indexCount = int(mesh->indices.size());
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(Mesh::Vertex)), mesh->vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex), reinterpret_cast<void*>(offsetof(Mesh::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex), reinterpret_cast<void*>(offsetof(Mesh::Vertex, normal)));
    // The index buffer binding is stored in the bound vertex array, so it has to be made before
    // the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    mesh->gpuHandle = e.vao;
    indexCount = e.indexCount;
    meshes_.emplace_back(mesh.get(), e);
    return e.vao;
}

void RenderSystem::DrawMeshes(const std::vector<MeshRenderer*>& meshes, const glm::mat4& viewProjection) {
    if (meshes.empty()) return;
    // Meshes enter the hash by address and not by content. Whatever the drawing below reads, such
    // as a new material field, needs a line here, or a change of it would not cause a redraw.
    if (recording_) {
        batch_->HashBytes(&viewProjection, sizeof viewProjection);
        for (MeshRenderer* m : meshes) {
            const Mesh* mesh = m->mesh().get();
            const glm::mat4 model = m->transform().localToWorldMatrix();
            const Material& material = m->material();
            batch_->HashBytes(&mesh, sizeof mesh);
            batch_->HashBytes(&model, sizeof model);
            batch_->HashBytes(&material.color, sizeof material.color);
            batch_->HashBytes(&material.lit, sizeof material.lit);
        }
        return;
    }
    // Models write depth, so they hide each other and the sprites drawn later behind them; with
    // culling off both faces show.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    meshShader_->Use();
    glUniformMatrix4fv(meshShader_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    for (MeshRenderer* m : meshes) {
        const Material& material = m->material();
        // Translucent models blend over what is behind them.
        if (material.color.a < 1.0f) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        int count = 0;
        const unsigned vao = GpuMesh(m->mesh(), count);
        const glm::mat4 model = m->transform().localToWorldMatrix();
        glUniformMatrix4fv(meshShader_->Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniform4fv(meshShader_->Uniform("uColour"), 1, glm::value_ptr(material.color));
        glUniform1i(meshShader_->Uniform("uLit"), material.lit ? 1 : 0);
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        ++stats_.meshes;
    }
    glBindVertexArray(0);
}

// Puts 1 into the stencil wherever a mask of the group covers the screen, so several masks act as
// their union. The clear removes the previous group's shape. Depth testing stays on and a failed
// test keeps the old value, so a mask leaves no mark where a nearer model hides it. While
// recording, the masks' quads still go through the batch and so reach the hash.
void RenderSystem::WriteMasks(const GameObject* group) {
    if (!recording_) {
        glClear(GL_STENCIL_BUFFER_BIT);
        glStencilFunc(GL_ALWAYS, 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    }
    std::vector<SpriteMask*> masks;
    if (auto own = group->GetComponent<SpriteMask>()) masks.push_back(own);
    for (const auto& c : group->children())
        if (c->activeInHierarchy())
            if (auto m = c->GetComponent<SpriteMask>()) masks.push_back(m);
    for (SpriteMask* m : masks) {
        if (!m->enabled() || !m->sprite()) continue;
        glm::vec3 corners[4];
        QuadCorners(*m->sprite(), m->transform().localToWorldMatrix(), false, corners);
        batch_->setAlphaTest(m->alphaCutoff());
        batch_->Add(m->sprite()->texture, corners, SpriteUv(*m->sprite()), glm::vec4(1.0f));
    }
    batch_->Flush();
    batch_->setAlphaTest(-1.0f);
    if (!recording_) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
}

// Works out, once per group and camera, whether the group can be clipped in the shader, and
// returns null when the stencil must do it: with several masks, no textured mask, or a plane seen
// edge-on. A refusal is remembered too, as the entry stays with usable false.
const RenderSystem::ShaderMask* RenderSystem::ShaderMaskOf(const GameObject* group) {
    auto [it, fresh] = shaderMasks_.try_emplace(group);
    ShaderMask& m = it->second;
    if (!fresh) return m.usable ? &m : nullptr;
    std::vector<const SpriteMask*> masks;
    auto consider = [&](const SpriteMask* mask) {
        if (mask && mask->enabled() && mask->sprite()) masks.push_back(mask);
    };
    consider(group->GetComponent<SpriteMask>());
    for (const auto& c : group->children())
        if (c->activeInHierarchy()) consider(c->GetComponent<SpriteMask>());
    if (masks.size() != 1 || !masks[0]->sprite()->texture) return nullptr;
    // A screen point lies in the mask where its line of sight meets the mask's plane: solve
    // p + t * view = origin + a * x + b * y for (a, b, t) once per group.
    const glm::mat4 world = masks[0]->transform().localToWorldMatrix();
    m.origin = glm::vec3(world[3]);
    // The equation rearranged: p - origin = a * x + b * y - t * view, hence the minus. One
    // direction serves the whole picture because the projection is orthographic. A determinant
    // near zero means the line of sight runs along the plane or the mask has no area.
    const glm::mat3 axes{glm::vec3(world[0]), glm::vec3(world[1]), -viewDirection_};
    if (std::abs(glm::determinant(axes)) < 1e-12f) return nullptr;
    m.toMask = glm::inverse(axes);
    m.mask = masks[0];
    m.usable = true;
    return &m;
}

void RenderSystem::DrawSprites(std::vector<SpriteItem>& items) {
    if (!recording_) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Sprites are tested against the models' depth but write none, so among themselves the
        // sort order alone decides.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xff);
    }
    batch_->Begin(viewProjection_, viewport_);
    batch_->setAlphaTest(-1.0f);
    // The entries depend on the view direction and on where the masks are now, so they cannot
    // serve another call.
    shaderMasks_.clear();
    const GameObject* inStencil = nullptr;
    const GameObject* stateGroup = nullptr;
    MaskInteraction stateInteraction = MaskInteraction::None;
    for (const SpriteItem& item : items) {
        SpriteRenderer& r = *item.renderer;
        MaskInteraction interaction = item.group ? r.maskInteraction() : MaskInteraction::None;
        const ShaderMask* shaderMask = interaction != MaskInteraction::None ? ShaderMaskOf(item.group) : nullptr;
        // A sprite the shader clips needs no stencil state.
        if (shaderMask) interaction = MaskInteraction::None;
        // Quads wait in the batch, so they are flushed before the stencil state they rely on
        // changes. The group matters only while the stencil is used.
        if (interaction != stateInteraction || (interaction != MaskInteraction::None && item.group != stateGroup)) {
            batch_->Flush();
            if (interaction == MaskInteraction::None) {
                if (!recording_) glDisable(GL_STENCIL_TEST);
            } else {
                if (!recording_) glEnable(GL_STENCIL_TEST);
                // The masks stay in the stencil across unmasked sprites: A inside, no mask, A
                // outside writes A once, while going from A to B and back writes A twice.
                if (item.group != inStencil) {
                    WriteMasks(item.group);
                    inStencil = item.group;
                }
                // Set after WriteMasks, which uses a stencil function of its own. When recording,
                // the choice is hashed instead, because the quads alone do not show it.
                if (!recording_) glStencilFunc(interaction == MaskInteraction::VisibleInsideMask ? GL_EQUAL : GL_NOTEQUAL, 1, 0xff);
                else batch_->HashBytes(&interaction, sizeof interaction);
            }
            stateInteraction = interaction;
            stateGroup = item.group;
        }
        glm::vec3 corners[4];
        QuadCorners(*r.sprite(), r.transform().localToWorldMatrix(), r.flipX(), corners);
        const glm::vec4 colour = r.color() * r.material().color;
        if (shaderMask) {
            const Sprite& maskSprite = *shaderMask->mask->sprite();
            const glm::vec2 size = maskSprite.worldSize();
            const glm::vec2 lo = -maskSprite.pivot * size;
            const glm::vec4 rect = SpriteUv(maskSprite);
            SpriteBatch::Mask mask;
            mask.texture = maskSprite.texture;
            mask.rect = rect;
            mask.cutoff = shaderMask->mask->alphaCutoff();
            mask.outside = r.maskInteraction() == MaskInteraction::VisibleOutsideMask;
            for (int i = 0; i < 4; ++i) {
                const glm::vec3 local = shaderMask->toMask * (corners[i] - shaderMask->origin);
                // The place within the mask's quad as a fraction: width 2 with pivot 0.5 gives lo
                // = -1, so x = 0.5 becomes 0.75. Corners beyond the mask fall outside 0 to 1, and
                // the lower bound avoids dividing by a zero size.
                const glm::vec2 f = (glm::vec2(local) - lo) / glm::max(size, glm::vec2(1e-6f));
                // v runs from the picture's upper edge, as the batch's uv do.
                mask.uv[i] = {rect.x + f.x * (rect.z - rect.x), rect.w - f.y * (rect.w - rect.y)};
            }
            batch_->AddMasked(r.sprite()->texture, corners, SpriteUv(*r.sprite()), colour, mask);
        } else {
            batch_->Add(r.sprite()->texture, corners, SpriteUv(*r.sprite()), colour);
        }
        ++stats_.sprites;
    }
    batch_->Flush();
    if (!recording_) {
        glDisable(GL_STENCIL_TEST);
        glDepthMask(GL_TRUE);
    }
}

// Borrows the camera for one picture: its target is swapped for a temporary one and put back.
// Overlays are not part of it. Without usable GL the result is an undrawn picture of the same
// size.
std::shared_ptr<Texture> RenderSystem::Capture(Camera& camera, int width, int height) {
    auto target = std::make_shared<RenderTarget>(width, height);
    if (!ok() || !target->Ensure()) return std::make_shared<Texture>(target->width(), target->height());
    auto previous = camera.targetTexture();
    camera.setTargetTexture(target);
    DrawCamera(camera);
    camera.setTargetTexture(previous);
    auto picture = target->ReadPixels();
    target->ReleaseGpu();
    return picture;
}

// Usable without a renderer, as in headless runs: the caller then gets an opaque picture of at
// least 1 x 1.
std::shared_ptr<Texture> RenderSystem::CaptureCamera(Engine& engine, Camera& camera, int width, int height) {
    if (RenderSystem* r = engine.Find<RenderSystem>(); r && r->ok()) return r->Capture(camera, width, height);
    auto blank = std::make_shared<Texture>(std::max(1, width), std::max(1, height));
    auto& px = blank->pixels();
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return blank;
}

std::shared_ptr<Texture> RenderSystem::ReadScreen() {
    if (!batch_) return std::make_shared<Texture>();
    if (screenTarget_) return screenTarget_->ReadPixels();
    auto out = std::make_shared<Texture>(screen_.x, screen_.y);
    std::vector<std::uint8_t> rows(std::size_t(screen_.x) * screen_.y * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screen_.x, screen_.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    auto& px = out->pixels();
    const std::size_t stride = std::size_t(screen_.x) * 4;
    // glReadPixels gives the lowest row first and the Texture is filled top row first, so rows are
    // copied in reverse: of 3 rows, row 0 comes from row 2.
    for (int y = 0; y < screen_.y; ++y)
        std::memcpy(px.data() + std::size_t(y) * stride, rows.data() + std::size_t(screen_.y - 1 - y) * stride, stride);
    // The window's alpha means nothing; a screenshot is opaque.
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return out;
}

}  // namespace engine
