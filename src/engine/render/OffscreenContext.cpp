/*
 * Opens a GL context through EGL with no window system. The constructor goes step by step and
 * stops at the first failure with error_ set and context_ null; the destructor undoes as much as
 * was reached.
 */
#include "engine/render/OffscreenContext.h"

#include <epoxy/egl.h>

namespace engine {

OffscreenContext::OffscreenContext() {
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error_ = "EGL has no surfaceless platform";
        return;
    }
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error_ = "EGL cannot start";
        return;
    }
    // Stored only once EGL has started, and before the context is made, so that the destructor
    // also shuts EGL down when the context fails.
    display_ = display;
    // EGL makes OpenGL ES contexts unless told otherwise, and this must come before
    // eglCreateContext.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // Without a matching config the context is asked for with none, as there is no surface it
    // would have to fit.
    EGLContext context = eglCreateContext(display, count ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error_ = "EGL gives no GL 3.3 core context";
        return;
    }
    context_ = context;
    MakeCurrent();
}

OffscreenContext::~OffscreenContext() {
    if (!display_) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

void OffscreenContext::MakeCurrent() {
    if (context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

}  // namespace engine
