/*
 * Runs Dear ImGui on a window's OpenGL context: create() starts the context and both back ends,
 * the window's event hook feeds them, and each draw() makes one complete frame. ImGui's state is
 * global, so the destructor has to undo all of it before another overlay is made. The window must
 * outlive the overlay, which holds a reference to it.
 */
#include "platform/devui/DevOverlay.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

namespace engine {

DevOverlay::DevOverlay(Window& window) : m_window(window) {}

std::unique_ptr<DevOverlay> DevOverlay::create(Window& window, std::string* error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the developer panels' layout is worth a file in the working folder.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    // The shader version line has to match the kind of context the window has.
    const char* glsl = window.gles() ? "#version 300 es" : "#version 330 core";
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext())) {
        ImGui::DestroyContext();
        if (error != nullptr) {
            *error = "ImGui's SDL back end did not start";
        }
        return nullptr;
    }
    // A failure here undoes what has already started, last first.
    if (!ImGui_ImplOpenGL3_Init(glsl)) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        if (error != nullptr) {
            *error = "ImGui's OpenGL back end did not start";
        }
        return nullptr;
    }
    std::unique_ptr<DevOverlay> overlay(new DevOverlay(window));
    // Hooked up last, once both back ends can take events.
    window.onSdlEvent = [](const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); };
    return overlay;
}

DevOverlay::~DevOverlay() {
    // Unhooked first, so that no event reaches a back end that has shut down.
    m_window.onSdlEvent = nullptr;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DevOverlay::draw(int width, int height, const std::function<void()>& panels) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // A screenshot's picture need not be the window's size.
    ImGuiIO& io = ImGui::GetIO();
    // The SDL back end's new frame sets the size from the window, so this must come after it and
    // before ImGui::NewFrame(), which reads it.
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    ImGui::NewFrame();
    panels();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace engine
