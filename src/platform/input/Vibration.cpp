#include "platform/input/Vibration.h"

#include <algorithm>

namespace engine {

namespace {

VibrationDevice* g_device = nullptr;

} // namespace

void Vibration::setDevice(VibrationDevice* device) {
    g_device = device;
}

VibrationDevice* Vibration::device() {
    return g_device;
}

void Vibration::rumble(float strength, float seconds) {
    // NaN fails both tests and is dropped with the rest.
    if (g_device == nullptr || !(strength > 0.0f) || !(seconds > 0.0f)) {
        return;
    }
    g_device->rumble(std::min(strength, 1.0f), seconds);
}

} // namespace engine
