/*
 * Takes its enabled state from the panel's root, then points the sliders it finds back to itself,
 * even without a root.
 */
#include "devtools/ToolDebug.h"

#include "devtools/RefValueSlide.h"

namespace ka::devtools {

void ToolDebug::Awake() {
    const engine::GameObject* root = tool.get();
    setEnabled(root != nullptr && root->activeSelf());
    for (RefValueSlide* slide : gameObject().getComponentsInChildren<RefValueSlide>()) {
        slide->tool = this;
    }
}

} // namespace ka::devtools
