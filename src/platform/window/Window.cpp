/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into WindowEvent values.
 * create does the steps that can fail and returns a Window only once both the window and its
 * context exist, so the other methods use them unchecked. From then on the destructor gives back
 * what create took, including the SDL subsystems. pollEvents drains the queue, lets onSdlEvent see
 * each raw event, and remembers whether the player asked to quit.
 */
#include "platform/window/Window.h"

#include "platform/log/Log.h"
#include "platform/window/SdlEvents.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>
#include <vector>

namespace engine {
namespace {

// SDL counts the starts of each subsystem, so every successful init with this mask needs one quit
// with the same mask.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// SDL reads these attributes while it creates the window and the context, so this has to run
// before SDL_CreateWindow. One sample or fewer asks for no multisampling: both multisample
// attributes become 0.
void requestContext(bool gles, int samples) {
    // Clears whatever an earlier attempt or other code set, so that each attempt starts from SDL's
    // defaults.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

} // namespace

Window::Window(SDL_Window* window, void* context, bool gles)
    : m_window(window), m_context(context), m_gles(gles) {}

Window::~Window() {
    // The context goes before the window it was made for, and both go before the video subsystem
    // shuts down.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    SDL_DestroyWindow(m_window);
    // Only a start that succeeded may be undone, or SDL's count for the subsystem would be off.
    if (m_gamepads) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_QuitSubSystem(kSubsystems);
}

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    };
    // SDL picks its video driver while the video subsystem starts, so the hint comes before
    // SDL_InitSubSystem.
    if (options.offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        return fail(std::string("no video: ") + SDL_GetError());
    }
    // Without pads the game still runs: keep the window, log why.
    const bool gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!gamepads) {
        Log::info(fmt::format("Window: no gamepad support ({})", SDL_GetError()));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.resizable ? Uint32{SDL_WINDOW_RESIZABLE} : 0u;
    flags |= options.fullscreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0u;
    flags |= options.hidden ? Uint32{SDL_WINDOW_HIDDEN} : 0u;

    std::string why;
    // Multisampling first, then without it: some drivers offer no multisampled formats.
    const std::vector<int> attempts =
        options.samples > 1 ? std::vector<int>{options.samples, 0} : std::vector<int>{0};
    // With samples at 4 the attempts are 4 and then 0; with samples at 1 there is the single
    // attempt 0. When all of them fail, the caller gets the reason of the last one.
    for (const int samples : attempts) {
        requestContext(options.gles, samples);
        // A width or height below 1 is raised to 1.
        SDL_Window* window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options.width), std::max(1, options.height), flags);
        if (window == nullptr) {
            why = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context == nullptr) {
            // The error text is taken before SDL_DestroyWindow, which could replace it.
            why = std::string("no OpenGL ") + (options.gles ? "ES 3.0" : "3.3 core") +
                  " context: " + SDL_GetError();
            // The pixel format belongs to the window, so the next attempt needs a new window and
            // not just another context.
            SDL_DestroyWindow(window);
            continue;
        }
        // The Window owns both handles from here on, and its destructor also quits the subsystems;
        // m_gamepads tells it whether the gamepad one is among them.
        std::unique_ptr<Window> made(new Window(window, context, options.gles));
        made->m_gamepads = gamepads;
        // The swap interval applies to the current context, which SDL_GL_CreateContext has just
        // made this one. A refusal does not fail create: the window is kept and vsync() reads
        // false.
        made->setVsync(options.vsync);
        return made;
    }
    // No Window was made whose destructor could do this, so the subsystems are given back here.
    if (gamepads) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_QuitSubSystem(kSubsystems);
    return fail(why);
}

void Window::pollEvents(std::vector<WindowEvent>& events) {
    if (!m_sizeReported) {
        m_sizeReported = true;
        events.emplace_back(SdlEvents::sizeOf(m_window));
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (onSdlEvent) {
            onSdlEvent(event);
        }
        // Comparing sizes keeps a QuitEvent that was already in the caller's list from counting as
        // new when translate appends nothing.
        const std::size_t before = events.size();
        SdlEvents::translate(event, m_window, events);
        if (events.size() > before && std::holds_alternative<QuitEvent>(events.back())) {
            m_closeRequested = true;
        }
    }
}

void Window::swapBuffers() {
    SDL_GL_SwapWindow(m_window);
}

void Window::makeCurrent() {
    SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
}

int Window::width() const {
    int w = 0;
    SDL_GetWindowSize(m_window, &w, nullptr);
    return w;
}

int Window::height() const {
    int h = 0;
    SDL_GetWindowSize(m_window, nullptr, &h);
    return h;
}

int Window::pixelWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(m_window, &w, nullptr);
    return w;
}

int Window::pixelHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(m_window, nullptr, &h);
    return h;
}

bool Window::fullscreen() const {
    // SDL's desktop fullscreen flag contains the plain fullscreen bit, so this is true in either
    // fullscreen mode.
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::setFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0u) != 0) {
        Log::error(fmt::format("Window: cannot switch fullscreen {}: {}", fullscreen ? "on" : "off",
                               SDL_GetError()));
    }
}

bool Window::setVsync(bool vsync) {
    const bool ok = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
    m_vsync = ok ? vsync : false;
    return ok;
}

void Window::setTitle(const std::string& title) {
    SDL_SetWindowTitle(m_window, title.c_str());
}

} // namespace engine
