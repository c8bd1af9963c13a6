#pragma once

#include "devtools/FpsShow.h"
#include "devtools/GoldDebug.h"
#include "devtools/ProfilerController.h"
#include "devtools/SpeedDebug.h"
#include "devtools/ToolDebug.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <array>
#include <cstddef>

namespace ka::devtools {

// The developer overlay's panel: the frame rate, the gold and speed sliders with their apply
// buttons, the profiler's counters as a table and a graph of the last frames' real durations. Its
// parts are the developer components on objects below it; creating it writes the available-stats
// file (its ProfilerController). Drawn with Dear ImGui by DrawImGui while `visible`.
class DevToolsPanel final : public engine::Component {
    KA_COMPONENT(DevToolsPanel)
public:
    // Frames of the frame-time graph.
    static constexpr std::size_t kHistory = 120;

    bool visible = false;

    // Builds the parts below its object.
    void Awake() override;
    // Records this frame's real duration for the graph.
    void Update() override;
    // The panel's ImGui calls; inside an ImGui frame only.
    void DrawImGui();

    FpsShow* fps() const { return m_fps.get(); }
    GoldDebug* gold() const { return m_gold.get(); }
    SpeedDebug* speed() const { return m_speed.get(); }

private:
    engine::Ref<FpsShow> m_fps;
    engine::Ref<GoldDebug> m_gold;
    engine::Ref<SpeedDebug> m_speed;
    std::array<float, kHistory> m_frameMilliseconds{};
    std::size_t m_next = 0;
};

} // namespace ka::devtools
