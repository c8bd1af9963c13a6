/*
 * Writes the profiler counter list each time the component is enabled, and blanks its label, if
 * set, every frame.
 */
#include "devtools/ProfilerController.h"

#include "devtools/GetAvailableProfilerStats.h"

namespace ka::devtools {

void ProfilerController::OnEnable() {
    GetAvailableProfilerStats::EnumerateProfilerStats();
}

void ProfilerController::Update() {
    if (engine::Text* label = text.get()) {
        label->setText("");
    }
}

} // namespace ka::devtools
