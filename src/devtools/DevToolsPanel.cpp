/*
 * Builds the developer overlay from scene components and draws it with ImGui. Awake creates the
 * slider objects and their apply components, Update records frame times whether or not the panel
 * is visible, and DrawImGui shows both. Slider edits are stored in the engine's Slider components,
 * and the apply components read the value back from there when their button is pressed.
 */
#include "devtools/DevToolsPanel.h"

#include "devtools/GetAvailableProfilerStats.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Slider.h"

#include <imgui.h>
#include <string>

namespace ka::devtools {

namespace {

engine::Slider* slider(engine::GameObject& parent, const char* name, float min, float max, float value) {
    engine::GameObject* object = engine::GameObject::create(name, &parent.transform());
    engine::Slider* made = object->addComponent<engine::Slider>();
    made->minValue = min;
    made->maxValue = max;
    made->setValueWithoutNotify(value);
    return made;
}

// An ImGui slider that edits the panel's slider, its value shown the way the slider's component
// shows it, and the button that applies it.
void sliderRow(const char* label, RefValueSlide& slide) {
    engine::Slider* control = slide.slide.get();
    if (control == nullptr) {
        return;
    }
    float value = control->value();
    // Format yields only a sign, digits and a point, so ImGui's printf-style format argument
    // prints the text unchanged.
    const std::string shown = RefValueSlide::Format(value, slide.isInt);
    if (ImGui::SliderFloat(label, &value, control->minValue, control->maxValue, shown.c_str())) {
        control->setValue(value);
    }
    ImGui::SameLine();
    // Both rows have a button labelled "Apply", and ImGui identifies widgets by label. Scoping the
    // id by the row's label keeps the two buttons apart.
    ImGui::PushID(label);
    if (ImGui::Button("Apply")) {
        slide.OnButtonClick();
    }
    ImGui::PopID();
}

} // namespace

void DevToolsPanel::Awake() {
    engine::GameObject& root = gameObject();
    root.addComponent<ToolDebug>()->tool = &root;
    m_fps = root.addComponent<FpsShow>();

    engine::Slider* goldSlider = slider(root, "GoldSlider", -1000.0f, 1000.0f, 100.0f);
    m_gold = goldSlider->gameObject().addComponent<GoldDebug>();
    m_gold->slide = goldSlider;
    m_gold->tool = root.getComponent<ToolDebug>();
    engine::Slider* speedSlider = slider(root, "SpeedSlider", 0.0f, 15.0f, 5.0f);
    m_speed = speedSlider->gameObject().addComponent<SpeedDebug>();
    m_speed->slide = speedSlider;
    // Fractions count for speed, so the row shows 2.5 as 2.5 and not as 2.
    m_speed->isInt = false;
    m_speed->tool = root.getComponent<ToolDebug>();

    engine::GameObject::create("Profiler", &root.transform())->addComponent<ProfilerController>();
}

void DevToolsPanel::Update() {
    // The array is a ring: m_next is the slot to overwrite and, once the ring is full, also the
    // oldest sample. After slot 119 it wraps to 0.
    m_frameMilliseconds[m_next] = engine::Time::unscaledDeltaTime() * 1000.0f;
    m_next = (m_next + 1) % kHistory;
}

void DevToolsPanel::DrawImGui() {
    if (!visible) {
        return;
    }
    ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f), ImGuiCond_FirstUseEver);
    // A fixed size: an auto-fitted window stays hidden on its first frame, the only one a screenshot draws.
    ImGui::SetNextWindowSize(ImVec2(440.0f, 340.0f), ImGuiCond_FirstUseEver);
    ImGui::Begin("Developer tools (F1)");
    if (const FpsShow* rate = m_fps.get()) {
        ImGui::TextUnformatted(rate->readout().c_str());
    }
    // Passing m_next as the offset starts the plot at the oldest sample, so time runs from left to
    // right although the array wraps. The scale is fixed at 0 to 50 ms.
    ImGui::PlotLines("##frames", m_frameMilliseconds.data(), static_cast<int>(kHistory),
                     static_cast<int>(m_next), "frame ms", 0.0f, 50.0f, ImVec2(0.0f, 60.0f));
    if (GoldDebug* goldSlide = m_gold.get()) {
        sliderRow("Gold", *goldSlide);
    }
    if (SpeedDebug* speedSlide = m_speed.get()) {
        sliderRow("Speed", *speedSlide);
    }
    // EndTable may be called only when BeginTable returned true, whereas End below must match
    // Begin whatever Begin returned.
    if (ImGui::BeginTable("counters", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
        for (const auto& stat : GetAvailableProfilerStats::Sorted(GetAvailableProfilerStats::Stats())) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(stat.Cat.c_str());
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(stat.Name.c_str());
            ImGui::TableNextColumn();
            ImGui::Text(stat.Unit == "ms" ? "%.2f ms" : "%.0f", stat.Value);
        }
        ImGui::EndTable();
    }
    ImGui::End();
}

} // namespace ka::devtools
