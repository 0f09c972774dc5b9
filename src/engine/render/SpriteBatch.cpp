#include "engine/render/SpriteBatch.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace engine {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aTexture;
layout(location = 4) in vec2 aMaskUv;
layout(location = 5) in vec4 aMaskRect;
layout(location = 6) in vec3 aMaskInfo;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
flat out int vTexture;
out vec2 vMaskUv;
flat out vec4 vMaskRect;
flat out vec3 vMaskInfo;
void main() {
    gl_Position = uProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColour = aColour;
    vTexture = int(aTexture + 0.5);
    vMaskUv = aMaskUv;
    vMaskRect = aMaskRect;
    vMaskInfo = aMaskInfo;
}
)";

// Constant indices only: GLSL ES 3.00 cannot index sampler arrays with a variable. Each extra branch
// costs a texture fetch per fragment on software rasterisers, so there is one program per count.
std::string FragmentSource(int textures, bool masked) {
    const std::string n = std::to_string(textures);
    std::string source = "in vec2 vUv;\nin vec4 vColour;\nflat in int vTexture;\nin vec2 vMaskUv;\nflat in vec4 vMaskRect;\n"
                         "flat in vec3 vMaskInfo;\nuniform sampler2D uTextures[" + n +
                         "];\nuniform float uAlphaTest;\nout vec4 fragColour;\n";
    const auto fetch = [&](const std::string& name, const std::string& slot, const std::string& uv) {
        std::string f = "vec4 " + name + "() {\n";
        for (int i = 0; i + 1 < textures; ++i)
            f += "    if (" + slot + " == " + std::to_string(i) + ") return texture(uTextures[" + std::to_string(i) + "], " + uv + ");\n";
        return f + "    return texture(uTextures[" + std::to_string(textures - 1) + "], " + uv + ");\n}\n";
    };
    source += fetch("Picture", "vTexture", "vUv");
    if (masked) source += fetch("MaskPicture", "int(vMaskInfo.x + 0.5)", "vMaskUv");
    source += "void main() {\n";
    if (masked)
        source +=
            "    if (vMaskInfo.x >= 0.0) {\n"
            "        bool within = all(greaterThanEqual(vMaskUv, vMaskRect.xy)) && all(lessThanEqual(vMaskUv, vMaskRect.zw));\n"
            "        bool inside = within && MaskPicture().a > vMaskInfo.y;\n"
            "        if (inside == (vMaskInfo.z > 0.5)) discard;\n"
            "    }\n";
    source += "    vec4 c = Picture() * vColour;\n    if (c.a <= uAlphaTest) discard;\n    fragColour = c;\n}\n";
    return source;
}

constexpr std::size_t kMaxQuads = 16384;

// Bytes of levels first..last of a picture of this size.
std::size_t LevelBytes(int width, int height, int first, int last) {
    std::size_t bytes = 0;
    for (int l = first; l <= last; ++l) bytes += std::size_t(std::max(1, width >> l)) * std::size_t(std::max(1, height >> l)) * 4;
    return bytes;
}

// The finest level of a picture of this size that takes no more than `bytes`.
int SmallLevel(int width, int height, std::size_t bytes, int last) {
    int level = 0;
    while (level < last && LevelBytes(width, height, level, level) > bytes) ++level;
    return level;
}

// One mip level down where both sides halve exactly (or stay at one): a rounded mean along x, then
// along y, as GL's own mipmaps are made here (Mesa's software rasteriser gives the same bytes).
// False where a side is odd: GL makes that level and those below it.
bool HalfLevel(const std::uint8_t* src, int width, int height, int bytesPerPixel, std::vector<std::uint8_t>& out) {
    if ((width > 1 && width % 2 != 0) || (height > 1 && height % 2 != 0)) return false;
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    const std::size_t stepX = width > 1 ? std::size_t(bytesPerPixel) : 0;
    const std::size_t rowBytes = std::size_t(width) * std::size_t(bytesPerPixel);
    const std::size_t stepY = height > 1 ? rowBytes : 0;
    out.resize(std::size_t(w) * std::size_t(h) * std::size_t(bytesPerPixel));
    std::uint8_t* to = out.data();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* top = src + std::size_t(y) * (rowBytes + stepY);
        const std::uint8_t* bottom = top + stepY;
        for (int x = 0; x < w; ++x, top += 2 * stepX, bottom += 2 * stepX)
            for (int c = 0; c < bytesPerPixel; ++c) {
                const int upper = (top[c] + top[c + stepX] + 1) >> 1, lower = (bottom[c] + bottom[c + stepX] + 1) >> 1;
                *to++ = static_cast<std::uint8_t>((upper + lower + 1) >> 1);
            }
    }
    return true;
}

}  // namespace

SpriteBatch::SpriteBatch() {
    for (int n = 1, i = 0; n <= kTexturesPerCall; n *= 2, ++i) {
        shaders_[i] = std::make_unique<GLShader>("sprite" + std::to_string(n), kVertex, FragmentSource(n, false).c_str());
        maskedShaders_[i] =
            std::make_unique<GLShader>("masked sprite" + std::to_string(n), kVertex, FragmentSource(n, true).c_str());
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, texture)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, maskUv)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, maskRect)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, maskInfo)));
    std::vector<std::uint32_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (std::uint32_t q = 0; q < kMaxQuads; ++q)
        indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    indexCapacity_ = indices.size();
    glBindVertexArray(0);

    textureStorage_ = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
    copyImage_ = copyImageAvailable_ = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
    // GL makes the mip levels of plain pictures for now: with the batch making them (and their
    // storage in one piece), a walk in a window showed a few frames of some 100-300 ms of the main
    // thread's own CPU inside the draw soon after the start, not yet understood.
    mipsHere_ = false;
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    for (int n = 1, k = 0; n <= kTexturesPerCall; n *= 2, ++k) {
        for (GLShader* shader : {shaders_[k].get(), maskedShaders_[k].get()}) {
            if (!shader->ok()) continue;
            shader->Use();
            for (int i = 0; i < n; ++i) {
                const std::string name = "uTextures[" + std::to_string(i) + "]";
                glUniform1i(shader->Uniform(name.c_str()), i);
            }
        }
    }
}

SpriteBatch::~SpriteBatch() {
    for (auto& [key, entry] : gpu_) {
        DeleteEntry(entry);
        if (auto t = entry.texture.lock()) t->gpuHandle = 0;
    }
    for (const Spare& spare : spares_) glDeleteTextures(1, &spare.id);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

SpriteBatch::UploadScope::~UploadScope() {
    if (batch.uploaded_ == before) return;
    const std::size_t sent = batch.uploaded_ - before;
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    bytes += sent;
    ms += took;
    if (took > kSlowUploadMs)
        spdlog::debug("Upload {} of {} ({}x{}): {} kB in {:.2f} ms", what, texture.name().empty() ? "a picture" : texture.name(),
                      texture.width(), texture.height(), sent / 1024, took);
}

SpriteBatch::GpuEntry* SpriteBatch::Entry(const std::shared_ptr<Texture>& texture) {
    auto it = gpu_.find(texture.get());
    if (it != gpu_.end() && it->second.texture.expired()) {
        // A new picture at the address of a freed one.
        DeleteEntry(it->second);
        gpu_.erase(it);
        it = gpu_.end();
    }
    if (it == gpu_.end()) {
        // A picture whose GPU side someone else owns (an off-screen target) is used as it is.
        if (texture->gpuHandle) return nullptr;
        GpuEntry entry;
        entry.texture = texture;
        glGenTextures(1, &entry.handle);
        it = gpu_.emplace(texture.get(), entry).first;
        texture->gpuRevision = 0;
    }
    return &it->second;
}

void SpriteBatch::SetBytes(GpuEntry& e, std::size_t bytes) {
    gpuBytes_ = gpuBytes_ - e.bytes + bytes;
    e.bytes = bytes;
    peakGpuBytes_ = std::max(peakGpuBytes_, gpuBytes_);
}

void SpriteBatch::DeleteEntry(GpuEntry& e) {
    if (e.handle) {
        if (e.levels) LetGoLevels(e.handle, e.width, e.height, e.base, e.lastLevel);
        else glDeleteTextures(1, &e.handle);
    }
    if (e.target && e.target != e.handle) {
        // A copy going up: every row of it is written again before a next one draws from it.
        if (e.partial) LetGoLevels(e.target, e.width, e.height, e.targetBase, e.targetLast);
        else glDeleteTextures(1, &e.target);
    }
    e.handle = e.target = 0;
    SetBytes(e, 0);
}

void SpriteBatch::LetGoLevels(unsigned id, int width, int height, int first, int last) {
    const std::size_t bytes = LevelBytes(width, height, first, last);
    if (bytes > spareLimit_) {
        glDeleteTextures(1, &id);
        return;
    }
    spares_.push_back({id, width, height, first, last, bytes, 0});
    spareBytes_ += bytes;
    while (spareBytes_ > spareLimit_) {
        glDeleteTextures(1, &spares_.front().id);
        spareBytes_ -= spares_.front().bytes;
        spares_.erase(spares_.begin());
    }
}

unsigned SpriteBatch::NewLevelsTexture(int width, int height, int first, int last) {
    for (auto it = spares_.begin(); it != spares_.end(); ++it) {
        // One let go in this frame may still be drawn from in it: writing to it would wait for that.
        if (it->width != width || it->height != height || it->first != first || it->last != last || it->age < 1) continue;
        const unsigned id = it->id;
        spareBytes_ -= it->bytes;
        spares_.erase(it);
        return id;
    }
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const int count = last - first + 1;
    if (textureStorage_) {
        glTexStorage2D(GL_TEXTURE_2D, count, GL_RGBA8, std::max(1, width >> first), std::max(1, height >> first));
    } else {
        for (int l = 0; l < count; ++l)
            glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, std::max(1, width >> (first + l)), std::max(1, height >> (first + l)), 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, count - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

bool SpriteBatch::UploadLevels(GpuEntry& e, Texture& t, std::size_t& budget) {
    const auto& levels = std::as_const(t).mipLevels();
    const int last = int(levels.size());
    if (!e.partial) {
        // Storage for the levels wanted first; the rows follow as the budget allows.
        // Never finer than the levels in memory (a picture asked for small made only its coarse ones).
        e.targetBase = std::clamp(e.targetBase, std::min(t.levelsFrom(), last), last);
        e.target = NewLevelsTexture(t.width(), t.height(), e.targetBase, last);
        e.targetLast = last;
        e.width = t.width();
        e.height = t.height();
        e.partial = true;
        e.level = e.targetBase;
        e.row = 0;
    }
    glBindTexture(GL_TEXTURE_2D, e.target);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    while (e.level <= last && budget > 0) {
        const int w = std::max(1, t.width() >> e.level), h = std::max(1, t.height() >> e.level);
        const std::uint8_t* data = e.level == 0 ? std::as_const(t).pixels().data() : levels[std::size_t(e.level - 1)].data();
        const std::size_t rowBytes = std::size_t(w) * 4;
        const int rows = int(std::min<std::size_t>(std::size_t(h - e.row), std::max<std::size_t>(1, budget / rowBytes)));
        glTexSubImage2D(GL_TEXTURE_2D, e.level - e.targetBase, 0, e.row, w, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        data + std::size_t(e.row) * rowBytes);
        uploaded_ += std::size_t(rows) * rowBytes;
        budget -= std::min(budget, std::size_t(rows) * rowBytes);
        e.row += rows;
        if (e.row == h) {
            ++e.level;
            e.row = 0;
        }
    }
    if (e.level <= last) return false;
    // The new copy replaces the old one (the first time: the empty name the entry began with).
    if (e.handle && e.levels) LetGoLevels(e.handle, t.width(), t.height(), e.base, e.lastLevel);
    else if (e.handle) glDeleteTextures(1, &e.handle);
    e.handle = std::exchange(e.target, 0u);
    e.partial = false;
    e.rebasing = false;
    e.levels = true;
    e.filled = true;
    e.base = e.targetBase;
    e.lastLevel = last;
    e.width = t.width();
    e.height = t.height();
    SetBytes(e, LevelBytes(t.width(), t.height(), e.base, last));
    t.clearDirty();
    t.gpuHandle = e.handle;
    t.gpuRevision = t.revision();
    t.ReleasePixels();
    return true;
}

void SpriteBatch::CutDown(GpuEntry& e, Texture& t, int base) {
    if (base <= e.base || base > e.lastLevel) return;
    const auto start = std::chrono::steady_clock::now();
    const unsigned id = NewLevelsTexture(t.width(), t.height(), base, e.lastLevel);
    if (copyImage_) {
        // Level to level on the GPU's side: nothing read back, nothing waited for.
        for (int l = base; l <= e.lastLevel; ++l)
            glCopyImageSubData(e.handle, GL_TEXTURE_2D, l - e.base, 0, 0, 0, id, GL_TEXTURE_2D, l - base, 0, 0, 0,
                               std::max(1, t.width() >> l), std::max(1, t.height() >> l), 1);
    } else {
        std::vector<std::uint8_t> rows;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int l = base; l <= e.lastLevel; ++l) {
            const int w = std::max(1, t.width() >> l), h = std::max(1, t.height() >> l);
            rows.resize(std::size_t(w) * std::size_t(h) * 4);
            glBindTexture(GL_TEXTURE_2D, e.handle);
            glGetTexImage(GL_TEXTURE_2D, l - e.base, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
            glBindTexture(GL_TEXTURE_2D, id);
            glTexSubImage2D(GL_TEXTURE_2D, l - base, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        }
    }
    LetGoLevels(e.handle, t.width(), t.height(), e.base, e.lastLevel);
    e.handle = id;
    e.base = e.targetBase = base;
    t.gpuHandle = id;
    SetBytes(e, LevelBytes(t.width(), t.height(), base, e.lastLevel));
    ++work_.cutDowns;
    work_.cutDownMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int SpriteBatch::DrawnLevel(const std::shared_ptr<Texture>& texture, const glm::vec3 corners[4], const glm::vec4& uv) const {
    if (viewport_.x <= 0 || viewport_.y <= 0 || !texture || !texture->remakeable()) return -1;
    glm::vec2 at[4];
    for (int i : {0, 1, 3}) {
        const glm::vec4 clip = projection_ * glm::vec4(corners[i], 1.0f);
        const glm::vec2 ndc = std::abs(clip.w) > 1e-12f ? glm::vec2(clip) / clip.w : glm::vec2(clip);
        at[i] = (ndc * 0.5f + 0.5f) * glm::vec2(viewport_);
    }
    // Texels per pixel along each side, as GL picks the mip level: by the larger.
    const float alongU = std::abs(uv.z - uv.x) * float(texture->width()) / std::max(1e-6f, glm::distance(at[0], at[1]));
    const float alongV = std::abs(uv.w - uv.y) * float(texture->height()) / std::max(1e-6f, glm::distance(at[0], at[3]));
    const float ratio = std::max(alongU, alongV);
    return ratio > 1.0f ? int(std::floor(std::log2(ratio))) : 0;
}

void SpriteBatch::NoteDrawnSize(const std::shared_ptr<Texture>& texture, int level) {
    if (level < 0) return;
    auto it = gpu_.find(texture.get());
    if (it == gpu_.end() || !it->second.levels) return;
    it->second.drawnLevel = std::min(it->second.drawnLevel, level);
}

void SpriteBatch::EndFrame() {
    for (Spare& spare : spares_) ++spare.age;
    while (!spares_.empty() && spares_.front().age > kSpareFrames) {
        glDeleteTextures(1, &spares_.front().id);
        spareBytes_ -= spares_.front().bytes;
        spares_.erase(spares_.begin());
    }
    for (auto& [key, e] : gpu_) {
        const int drawn = std::exchange(e.drawnLevel, kNotDrawn);
        if (drawn == kNotDrawn || !e.levels || e.rebasing || e.partial) continue;
        auto t = e.texture.lock();
        if (!t || !t->remakeable()) continue;
        // One level finer than it showed: it may grow twice as large before a finer copy is up.
        const int want = std::clamp(drawn - 1, 0, e.lastLevel);
        const int keep = std::min(want, SmallLevel(t->width(), t->height(), smallCopyBytes_, e.lastLevel));
        if (e.base > want) {
            e.rebasing = true;
            e.targetBase = keep;
            ++work_.regrowths;
            // Without a worker to make the pixels again, they are made here and go up at once.
            if (!t->RequestPixels(keep)) {
                UploadScope timed(*this, *t, "made again on the main thread", work_.drawMs, work_.drawBytes);
                std::size_t all = SIZE_MAX;
                if (!std::as_const(*t).mipLevels().empty()) UploadLevels(e, *t, all);
                e.rebasing = false;
            }
        } else if (e.base < keep - 1) {
            // Much smaller than its copy: keep only the levels it can show.
            CutDown(e, *t, keep);
        }
    }
}

int SpriteBatch::gpuBaseLevel(const Texture& texture) const {
    auto it = gpu_.find(&texture);
    return it == gpu_.end() || !it->second.filled ? -1 : it->second.base;
}

bool SpriteBatch::UploadAhead(const std::shared_ptr<Texture>& texture, std::size_t& budget) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return true;
    UploadScope timed(*this, *texture, "ahead", work_.aheadMs, work_.aheadBytes);
    auto it = gpu_.find(texture.get());
    const bool known = it != gpu_.end() && !it->second.texture.expired();
    if (known && it->second.rebasing) {
        // A finer copy of a picture on the GPU: once its pixels are made again.
        if (!texture->pixelsReady() || budget == 0) return false;
        if (std::as_const(*texture).mipLevels().empty()) {
            it->second.rebasing = it->second.partial = false;  // its file failed: keep the copy there is
            texture->ReleasePixels();
            return true;
        }
        return UploadLevels(it->second, *texture, budget);
    }
    const bool current = known && !it->second.partial && texture->gpuRevision == texture->revision();
    if (current) return true;
    // Not decoded yet: nothing to wait for here.
    if (!texture->pixelsReady() || budget == 0) return false;
    if (!texture->mipmapped || std::as_const(*texture).mipLevels().empty()) return false;
    GpuEntry* e = Entry(texture);
    if (!e) return true;
    if (!e->filled && !e->partial && texture->coarseAhead)
        e->targetBase = SmallLevel(texture->width(), texture->height(), smallCopyBytes_,
                                   int(std::as_const(*texture).mipLevels().size()));
    return UploadLevels(*e, *texture, budget);
}

unsigned SpriteBatch::GpuTexture(const std::shared_ptr<Texture>& texture, int drawnLevel) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
    GpuEntry* entry = Entry(texture);
    if (!entry) return texture->gpuHandle;
    auto it = gpu_.find(texture.get());
    // A picture with its own mip levels, or one partly uploaded ahead: the rest now.
    if (texture->gpuRevision != texture->revision() &&
        (entry->partial || (texture->mipmapped && !std::as_const(*texture).mipLevels().empty()))) {
        // Drawn before it went up ahead: from the level this quad needs (as EndFrame would keep it).
        if (!entry->partial && !entry->filled && drawnLevel >= 0) {
            const int last = int(std::as_const(*texture).mipLevels().size());
            entry->targetBase = std::min(std::clamp(drawnLevel - 1, 0, last),
                                         SmallLevel(texture->width(), texture->height(), smallCopyBytes_, last));
        }
        UploadScope timed(*this, *texture, "of the rest of its levels in the draw", work_.drawMs, work_.drawBytes);
        std::size_t all = SIZE_MAX;
        UploadLevels(*entry, *texture, all);
        return entry->handle;
    }
    if (texture->gpuRevision != texture->revision()) {
        UploadScope timed(*this, *texture, "in the draw", work_.drawMs, work_.drawBytes);
        Texture& t = *texture;
        if (entry->levels || entry->target) {
            // Written to since it went up by levels: a plain picture from now on, in a texture of its own.
            DeleteEntry(*entry);
            glGenTextures(1, &entry->handle);
            *entry = GpuEntry{entry->texture, entry->handle};
        }
        const std::vector<std::uint8_t>& pixels = std::as_const(t).pixels();  // reading must not mark it changed
        glBindTexture(GL_TEXTURE_2D, it->second.handle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool fresh = t.gpuRevision == 0 || it->second.width != t.width() || it->second.height != t.height();
        const bool alpha = t.format() == Texture::Format::Alpha;
        const GLenum format = alpha ? GL_RED : GL_RGBA;
        const bool storage = fresh && t.mipmapped && textureStorage_ && mipsHere_;
        if (storage) {
            // Every level in one allocation: levels specified one by one are gathered again at the
            // first draw. Such storage keeps its size, so a picture grown or shrunk gets a new name.
            if (t.gpuRevision != 0) {
                glDeleteTextures(1, &it->second.handle);
                glGenTextures(1, &it->second.handle);
                glBindTexture(GL_TEXTURE_2D, it->second.handle);
            }
            int levels = 1;
            for (int side = std::max(t.width(), t.height()); side > 1; side >>= 1) ++levels;
            glTexStorage2D(GL_TEXTURE_2D, levels, alpha ? GL_R8 : GL_RGBA8, t.width(), t.height());
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), format, GL_UNSIGNED_BYTE, pixels.data());
            uploaded_ += pixels.size();
        } else if (fresh) {
            glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t.width(), t.height(), 0, format, GL_UNSIGNED_BYTE,
                         pixels.data());
            uploaded_ += pixels.size();
            // One channel read as white with that channel's alpha: the shaders see RGBA either way.
            const GLint swizzle[4] = {alpha ? GL_ONE : GL_RED, alpha ? GL_ONE : GL_GREEN, alpha ? GL_ONE : GL_BLUE,
                                      alpha ? GL_RED : GL_ALPHA};
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            it->second.width = t.width();
            it->second.height = t.height();
            it->second.filled = true;
            const std::size_t bytes = t.mipmapped ? LevelBytes(t.width(), t.height(), 0, int(std::log2(std::max(1, std::max(t.width(), t.height())))))
                                                  : LevelBytes(t.width(), t.height(), 0, 0);
            SetBytes(it->second, bytes / 4 * t.bytesPerPixel());
        } else if (t.dirtyFrom() < t.dirtyTo()) {
            // Only the rows that changed (new glyphs, say).
            const int from = t.dirtyFrom(), to = std::min(t.dirtyTo(), t.height());
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, t.width(), to - from, format, GL_UNSIGNED_BYTE,
                            pixels.data() + std::size_t(from) * std::size_t(t.width()) * t.bytesPerPixel());
            uploaded_ += std::size_t(to - from) * std::size_t(t.width()) * t.bytesPerPixel();
        }
        if (t.mipmapped) MakeMipLevels(t, fresh && !storage);
        t.clearDirty();
        texture->gpuHandle = it->second.handle;
        texture->gpuRevision = t.revision();
        // A picture its file can make again need not stay in memory beside its GPU copy.
        t.ReleasePixels();
    }
    return it->second.handle;
}

void SpriteBatch::UploadPending() {
    for (const auto& [texture, level] : pending_) GpuTexture(texture, level);
    pending_.clear();
}

void SpriteBatch::MakeMipLevels(const Texture& t, bool fresh) {
    // glGenerateMipmap on a software rasteriser draws each level and waits for it before the next:
    // a few milliseconds of the main thread even for a small picture, far more on a busy machine.
    // The levels that halve exactly are made here and sent with the picture instead.
    const bool alpha = t.format() == Texture::Format::Alpha;
    const GLenum format = alpha ? GL_RED : GL_RGBA;
    const int bpp = int(t.bytesPerPixel());
    const std::uint8_t* from = std::as_const(t).pixels().data();
    std::vector<std::uint8_t> made[2];  // each level from the one before
    int w = t.width(), h = t.height(), level = 0;
    while (mipsHere_ && (w > 1 || h > 1) && HalfLevel(from, w, h, bpp, made[level % 2])) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        ++level;
        const std::vector<std::uint8_t>& pixels = made[(level - 1) % 2];
        if (fresh)
            glTexImage2D(GL_TEXTURE_2D, level, alpha ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, pixels.data());
        else
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, format, GL_UNSIGNED_BYTE, pixels.data());
        uploaded_ += pixels.size();
        from = pixels.data();
    }
    if (w == 1 && h == 1) return;
    // An odd side: GL makes the rest from the last level made here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
}

void SpriteBatch::CollectGarbage() {
    for (auto it = gpu_.begin(); it != gpu_.end();) {
        if (it->second.texture.expired()) {
            DeleteEntry(it->second);
            it = gpu_.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteBatch::Begin(const glm::mat4& projection, glm::ivec2 viewport) {
    Flush();
    projection_ = projection;
    viewport_ = viewport;
    if (recording_) HashBytes(&projection, sizeof projection);
}

void SpriteBatch::setAlphaTest(float cutoff) {
    if (cutoff == alphaTest_) return;
    Flush();
    alphaTest_ = cutoff;
    if (recording_) HashBytes(&cutoff, sizeof cutoff);
}

namespace {
// FNV-1a: cheap, and a frame only needs to tell itself from the last one.
std::uint64_t Fnv(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}
}  // namespace

void SpriteBatch::HashBytes(const void* data, std::size_t size) {
    hash_ = Fnv(hash_, data, size);
    if (keepRecord_) record_.push_back({Fnv(kHashSeed, data, size), {}});
}

void SpriteBatch::HashQuad(const std::shared_ptr<Texture>& texture, const glm::vec3 corners[4], const glm::vec4& uv,
                           const glm::vec4& colour) {
    if (texture && texture->gpuRevision != texture->revision() && texture->width() > 0 && texture->height() > 0) {
        const int level = DrawnLevel(texture, corners, uv);
        auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == texture; });
        if (it == pending_.end()) pending_.emplace_back(texture, level);
        else if (level >= 0 && (it->second < 0 || level < it->second)) it->second = level;
    }
    const Texture* t = texture.get();
    const std::uint64_t revision = t ? t->revision() : 0;
    std::uint64_t h = kHashSeed;
    h = Fnv(h, &t, sizeof t);
    h = Fnv(h, &revision, sizeof revision);
    h = Fnv(h, corners, sizeof(glm::vec3) * 4);
    h = Fnv(h, &uv, sizeof uv);
    h = Fnv(h, &colour, sizeof colour);
    hash_ = Fnv(hash_, &h, sizeof h);
    if (keepRecord_) record_.push_back({h, t ? (t->name().empty() ? "unnamed picture" : t->name()) : "plain colour"});
}

int SpriteBatch::Slot(unsigned handle) const {
    for (int i = 0; i < boundCount_; ++i)
        if (bound_[i] == handle) return i;
    return -1;
}

void SpriteBatch::Add(const std::shared_ptr<Texture>& texture, const glm::vec3 corners[4], const glm::vec4& uv,
                      const glm::vec4& colour) {
    if (recording_) {
        HashQuad(texture, corners, uv, colour);
        return;
    }
    // A full buffer flushes before a texture slot is chosen: a flush empties the slots.
    if (vertices_.size() / 4 >= kMaxQuads) Flush();
    const int level = DrawnLevel(texture, corners, uv);
    const unsigned handle = GpuTexture(texture, level);
    NoteDrawnSize(texture, level);
    int slot = Slot(handle);
    if (slot < 0) {
        if (boundCount_ == texturesPerCall_) Flush();
        slot = boundCount_++;
        bound_[slot] = handle;
    }
    Push(texture, corners, uv, colour, slot, nullptr, -1);
}

void SpriteBatch::AddMasked(const std::shared_ptr<Texture>& texture, const glm::vec3 corners[4], const glm::vec4& uv,
                            const glm::vec4& colour, const Mask& mask) {
    if (recording_) {
        HashQuad(texture, corners, uv, colour);
        HashQuad(mask.texture, corners, mask.rect, glm::vec4(mask.uv[0], mask.uv[2]));
        HashBytes(&mask.cutoff, sizeof mask.cutoff);
        HashBytes(&mask.outside, sizeof mask.outside);
        return;
    }
    if (texturesPerCall_ < 2) {
        // One texture per call leaves no slot for the mask: such a batch cannot clip.
        Add(texture, corners, uv, colour);
        return;
    }
    if (vertices_.size() / 4 >= kMaxQuads) Flush();
    const int level = DrawnLevel(texture, corners, uv);
    const unsigned handle = GpuTexture(texture, level);
    NoteDrawnSize(texture, level);
    const unsigned maskHandle = GpuTexture(mask.texture);
    int slot = Slot(handle);
    int maskSlot = Slot(maskHandle);
    const int wanted = (slot < 0 ? 1 : 0) + (maskSlot < 0 && maskHandle != handle ? 1 : 0);
    if (boundCount_ + wanted > texturesPerCall_) {
        Flush();
        slot = maskSlot = -1;
    }
    if (slot < 0) {
        slot = boundCount_++;
        bound_[slot] = handle;
    }
    if (maskSlot < 0) maskSlot = Slot(maskHandle);
    if (maskSlot < 0) {
        maskSlot = boundCount_++;
        bound_[maskSlot] = maskHandle;
    }
    masked_ = true;
    Push(texture, corners, uv, colour, slot, &mask, maskSlot);
}

void SpriteBatch::Push(const std::shared_ptr<Texture>& texture, const glm::vec3 corners[4], const glm::vec4& uv,
                       const glm::vec4& colour, int slot, const Mask* mask, int maskSlot) {
    float u0 = uv.x, v0 = uv.y, u1 = uv.z, v1 = uv.w;
    if (texture && texture->gpuRowsFromBottom && texture->gpuHandle && !gpu_.count(texture.get())) {
        v0 = 1.0f - v0;
        v1 = 1.0f - v1;
    }
    glm::vec2 maskUv[4] = {};
    glm::vec4 maskRect(0.0f);
    glm::vec3 maskInfo(-1.0f, 0.0f, 0.0f);
    if (mask) {
        maskRect = mask->rect;
        for (int i = 0; i < 4; ++i) maskUv[i] = mask->uv[i];
        const Texture* m = mask->texture.get();
        if (m && m->gpuRowsFromBottom && m->gpuHandle && !gpu_.count(m)) {
            for (auto& p : maskUv) p.y = 1.0f - p.y;
            maskRect = {maskRect.x, 1.0f - maskRect.w, maskRect.z, 1.0f - maskRect.y};
        }
        maskInfo = {float(maskSlot), mask->cutoff, mask->outside ? 1.0f : 0.0f};
    }
    const auto t = static_cast<float>(slot);
    vertices_.push_back({corners[0], {u0, v1}, colour, t, maskUv[0], maskRect, maskInfo});
    vertices_.push_back({corners[1], {u1, v1}, colour, t, maskUv[1], maskRect, maskInfo});
    vertices_.push_back({corners[2], {u1, v0}, colour, t, maskUv[2], maskRect, maskInfo});
    vertices_.push_back({corners[3], {u0, v0}, colour, t, maskUv[3], maskRect, maskInfo});
}

void SpriteBatch::Flush() {
    // The smallest program that holds the bound textures; the masked one only when a quad needs it.
    int variant = 0;
    while ((1 << variant) < boundCount_) ++variant;
    GLShader& shader = masked_ ? *maskedShaders_[variant] : *shaders_[variant];
    masked_ = false;
    if (vertices_.empty() || !shader.ok()) {
        vertices_.clear();
        boundCount_ = 0;
        return;
    }
    shader.Use();
    glUniformMatrix4fv(shader.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection_));
    glUniform1f(shader.Uniform("uAlphaTest"), alphaTest_);
    for (int i = 0; i < (1 << variant); ++i) {
        glActiveTexture(GL_TEXTURE0 + GLenum(i));
        glBindTexture(GL_TEXTURE_2D, i < boundCount_ ? bound_[i] : white_);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(vertices_.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
    boundCount_ = 0;
}

}  // namespace engine
