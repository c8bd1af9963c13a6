#include "platform/render/GlTestContext.h"

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <set>
#include <string>

namespace engine::test {
namespace {

// Mesa unloads its driver at exit, after which the leak checker finds the driver's own
// process-lifetime allocations without the globals that held them and reports them as leaks.
// Keeping every library loaded keeps those globals visible, so only real leaks are reported.
void keepLoadedLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> libraries;
    for (std::string line; std::getline(maps, line);) {
        const auto path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos) {
            libraries.insert(line.substr(path));
        }
    }
    for (const std::string& library : libraries) {
        dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

} // namespace

bool glRequired() {
    return std::getenv("CI") != nullptr;
}

bool GlTestContext::open(std::string& error) {
    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.offscreen = true;
    options.samples = 0;
    options.vsync = false;
    m_window = Window::create(options, &error);
    if (m_window) {
        m_renderer = Renderer::create(&error);
    }
    if (!m_renderer) {
        m_window.reset();
        return false;
    }
    keepLoadedLibraries();
    return true;
}

} // namespace engine::test
