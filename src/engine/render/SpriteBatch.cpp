#include "engine/render/SpriteBatch.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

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
        glDeleteTextures(1, &entry.handle);
        if (auto t = entry.texture.lock()) t->gpuHandle = 0;
    }
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

SpriteBatch::GpuEntry* SpriteBatch::Entry(const std::shared_ptr<Texture>& texture) {
    auto it = gpu_.find(texture.get());
    if (it != gpu_.end() && it->second.texture.expired()) {
        // A new picture at the address of a freed one.
        glDeleteTextures(1, &it->second.handle);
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

bool SpriteBatch::UploadLevels(GpuEntry& e, Texture& t, std::size_t& budget) {
    const auto& levels = std::as_const(t).mipLevels();
    const int last = int(levels.size());
    glBindTexture(GL_TEXTURE_2D, e.handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!e.partial) {
        // Storage for every level first; the rows follow as the budget allows.
        for (int l = 0; l <= last; ++l)
            glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, std::max(1, t.width() >> l), std::max(1, t.height() >> l), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, last);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.partial = true;
        e.level = e.row = 0;
        e.width = t.width();
        e.height = t.height();
    }
    while (e.level <= last && budget > 0) {
        const int w = std::max(1, t.width() >> e.level), h = std::max(1, t.height() >> e.level);
        const std::uint8_t* data = e.level == 0 ? std::as_const(t).pixels().data() : levels[std::size_t(e.level - 1)].data();
        const std::size_t rowBytes = std::size_t(w) * 4;
        const int rows = int(std::min<std::size_t>(std::size_t(h - e.row), std::max<std::size_t>(1, budget / rowBytes)));
        glTexSubImage2D(GL_TEXTURE_2D, e.level, 0, e.row, w, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        data + std::size_t(e.row) * rowBytes);
        budget -= std::min(budget, std::size_t(rows) * rowBytes);
        e.row += rows;
        if (e.row == h) {
            ++e.level;
            e.row = 0;
        }
    }
    if (e.level <= last) return false;
    e.partial = false;
    t.clearDirty();
    t.gpuHandle = e.handle;
    t.gpuRevision = t.revision();
    t.ReleasePixels();
    return true;
}

bool SpriteBatch::UploadAhead(const std::shared_ptr<Texture>& texture, std::size_t& budget) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return true;
    auto it = gpu_.find(texture.get());
    const bool current = it != gpu_.end() && !it->second.texture.expired() && !it->second.partial &&
                         texture->gpuRevision == texture->revision();
    if (current) return true;
    // Not decoded yet: nothing to wait for here.
    if (!texture->pixelsReady() || budget == 0) return false;
    if (!texture->mipmapped || std::as_const(*texture).mipLevels().empty()) return false;
    GpuEntry* e = Entry(texture);
    return !e || UploadLevels(*e, *texture, budget);
}

unsigned SpriteBatch::GpuTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
    GpuEntry* entry = Entry(texture);
    if (!entry) return texture->gpuHandle;
    auto it = gpu_.find(texture.get());
    // A picture with its own mip levels, or one partly uploaded ahead: the rest now.
    if (texture->gpuRevision != texture->revision() &&
        (entry->partial || (texture->mipmapped && !std::as_const(*texture).mipLevels().empty()))) {
        std::size_t all = SIZE_MAX;
        UploadLevels(*entry, *texture, all);
        return entry->handle;
    }
    if (texture->gpuRevision != texture->revision()) {
        Texture& t = *texture;
        const std::vector<std::uint8_t>& pixels = std::as_const(t).pixels();  // reading must not mark it changed
        glBindTexture(GL_TEXTURE_2D, it->second.handle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool fresh = t.gpuRevision == 0 || it->second.width != t.width() || it->second.height != t.height();
        if (fresh) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            it->second.width = t.width();
            it->second.height = t.height();
        } else if (t.dirtyFrom() < t.dirtyTo()) {
            // Only the rows that changed (new glyphs, say).
            const int from = t.dirtyFrom(), to = std::min(t.dirtyTo(), t.height());
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, t.width(), to - from, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels.data() + std::size_t(from) * std::size_t(t.width()) * 4);
        }
        if (t.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
        t.clearDirty();
        texture->gpuHandle = it->second.handle;
        texture->gpuRevision = t.revision();
        // A picture its file can make again need not stay in memory beside its GPU copy.
        t.ReleasePixels();
    }
    return it->second.handle;
}

void SpriteBatch::CollectGarbage() {
    for (auto it = gpu_.begin(); it != gpu_.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.handle);
            it = gpu_.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteBatch::Begin(const glm::mat4& projection) {
    Flush();
    projection_ = projection;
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
    const unsigned handle = GpuTexture(texture);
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
    const unsigned handle = GpuTexture(texture);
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
