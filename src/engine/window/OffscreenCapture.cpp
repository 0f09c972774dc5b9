/*
 * Draws the engine's current scene into an off-screen target on request and saves it as a PNG. The
 * first Save creates the GL context and takes the engine's render system; later ones reuse both.
 */
#include "engine/window/OffscreenCapture.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/render/ImageFile.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"

namespace engine {

OffscreenCapture::OffscreenCapture(Engine& engine, int width, int height) : engine_(engine), width_(width), height_(height) {}

OffscreenCapture::~OffscreenCapture() {
    // Shutdown needs the context current, and context_ is released only after this body. The
    // renderer belongs to the engine and is not deleted here.
    if (renderer_ && context_) {
        context_->MakeCurrent();
        renderer_->Shutdown();
    }
}

bool OffscreenCapture::Save(const std::filesystem::path& file) {
    if (failed_) return false;
    if (!context_) {
        context_ = std::make_unique<OffscreenContext>();
        if (!context_->ok()) {
            spdlog::error("Screenshot {} not written: no off-screen GL ({})", file.string(), context_->error());
            // Remembered because context_ is now set although renderer_ is still null; a later
            // Save would otherwise skip the setup and use that null pointer.
            failed_ = true;
            return false;
        }
        renderer_ = &engine_.Use<RenderSystem>();
        // Keeps ordinary frames of the run from drawing; Save calls DrawFrame itself.
        renderer_->setDrawingEnabled(false);
        renderer_->setScreenTarget(std::make_shared<RenderTarget>(width_, height_));
    }
    context_->MakeCurrent();
    renderer_->DrawFrame();
    auto picture = renderer_->ReadScreen();
    // Opaque like a window's screenshot.
    auto& px = picture->pixels();
    // Alpha is the fourth byte of each RGBA pixel: indices 3, 7, 11 and so on.
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    const bool saved = ImageFile::SavePng(*picture, file);
    if (saved) spdlog::info("Screenshot written to {}", file.string());
    return saved;
}

}  // namespace engine
