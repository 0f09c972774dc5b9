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
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
flat out int vTexture;
void main() {
    gl_Position = uProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColour = aColour;
    vTexture = int(aTexture + 0.5);
}
)";

// Constant indices only: GLSL ES 3.00 cannot index sampler arrays with a variable. Each extra branch
// costs a texture fetch per fragment on software rasterisers, so there is one program per count.
std::string FragmentSource(int textures) {
    std::string source = "in vec2 vUv;\nin vec4 vColour;\nflat in int vTexture;\nuniform sampler2D uTextures[" +
                         std::to_string(textures) + "];\nuniform float uAlphaTest;\nout vec4 fragColour;\nvec4 Picture() {\n";
    for (int i = 0; i + 1 < textures; ++i)
        source += "    if (vTexture == " + std::to_string(i) + ") return texture(uTextures[" + std::to_string(i) + "], vUv);\n";
    source += "    return texture(uTextures[" + std::to_string(textures - 1) + "], vUv);\n}\n";
    source += "void main() {\n    vec4 c = Picture() * vColour;\n    if (c.a <= uAlphaTest) discard;\n    fragColour = c;\n}\n";
    return source;
}

constexpr std::size_t kMaxQuads = 16384;

}  // namespace

SpriteBatch::SpriteBatch() {
    for (int n = 1, i = 0; n <= kTexturesPerCall; n *= 2, ++i) {
        const std::string fragment = FragmentSource(n);
        shaders_[i] = std::make_unique<GLShader>("sprite" + std::to_string(n), kVertex, fragment.c_str());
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
        if (!shaders_[k]->ok()) continue;
        shaders_[k]->Use();
        for (int i = 0; i < n; ++i) {
            const std::string name = "uTextures[" + std::to_string(i) + "]";
            glUniform1i(shaders_[k]->Uniform(name.c_str()), i);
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

unsigned SpriteBatch::GpuTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
    auto it = gpu_.find(texture.get());
    if (it != gpu_.end() && it->second.texture.expired()) {
        // A new picture at the address of a freed one.
        glDeleteTextures(1, &it->second.handle);
        gpu_.erase(it);
        it = gpu_.end();
    }
    if (it == gpu_.end()) {
        // A picture whose GPU side someone else owns (an off-screen target) is used as it is.
        if (texture->gpuHandle) return texture->gpuHandle;
        GpuEntry entry;
        entry.texture = texture;
        glGenTextures(1, &entry.handle);
        it = gpu_.emplace(texture.get(), entry).first;
        texture->gpuRevision = 0;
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
}

void SpriteBatch::setAlphaTest(float cutoff) {
    if (cutoff == alphaTest_) return;
    Flush();
    alphaTest_ = cutoff;
}

void SpriteBatch::Add(const std::shared_ptr<Texture>& texture, const glm::vec3 corners[4], const glm::vec4& uv,
                      const glm::vec4& colour) {
    // A full buffer flushes before a texture slot is chosen: a flush empties the slots.
    if (vertices_.size() / 4 >= kMaxQuads) Flush();
    const unsigned handle = GpuTexture(texture);
    int slot = -1;
    for (int i = 0; i < boundCount_; ++i)
        if (bound_[i] == handle) slot = i;
    if (slot < 0) {
        if (boundCount_ == texturesPerCall_) Flush();
        slot = boundCount_++;
        bound_[slot] = handle;
    }
    float u0 = uv.x, v0 = uv.y, u1 = uv.z, v1 = uv.w;
    if (texture && texture->gpuRowsFromBottom && texture->gpuHandle && !gpu_.count(texture.get())) {
        v0 = 1.0f - v0;
        v1 = 1.0f - v1;
    }
    const auto t = static_cast<float>(slot);
    vertices_.push_back({corners[0], {u0, v1}, colour, t});
    vertices_.push_back({corners[1], {u1, v1}, colour, t});
    vertices_.push_back({corners[2], {u1, v0}, colour, t});
    vertices_.push_back({corners[3], {u0, v0}, colour, t});
}

void SpriteBatch::Flush() {
    // The smallest program that holds the bound textures.
    int variant = 0;
    while ((1 << variant) < boundCount_) ++variant;
    GLShader& shader = *shaders_[variant];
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
