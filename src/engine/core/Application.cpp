#include "engine/core/Application.h"

namespace engine {

void Application::SetFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    const auto listeners = focusListeners_;  // a listener may add another
    for (const auto& l : listeners) l(focused);
}

}  // namespace engine
