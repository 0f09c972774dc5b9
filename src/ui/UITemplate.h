// Copies of a UI subtree authored once as a template (the ball and memory slots): names, active flags,
// transforms, rectangles, pictures, opacity groups and labels. Behaviours are not copied.
#pragma once

namespace engine {
class GameObject;
}

class UITemplate {
public:
    // A copy of templ as the last child of parent; active as the template is.
    static engine::GameObject& Instantiate(const engine::GameObject& templ, engine::GameObject& parent);
};
